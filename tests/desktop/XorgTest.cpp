#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameTest.h"
#include "ServerProcess.h"
#include "XDisplay.h"
#include "app/Startup.h"

// The game on a real Xorg server, as a player's desktop runs one: the dummy video driver
// with a 1920x1080 screen whose mode list holds 1024x768 (tests/desktop/xorg-dummy.conf),
// and no window manager.

namespace {

const int kScreenWidth = 1920;   // pixels: the configured screen
const int kScreenHeight = 1080;  // pixels
const int kWindowedWidth = 1024;  // pixels: the window F11 leaves full screen for
const int kWindowedHeight = 768;  // pixels
const double kServerSeconds = 20.0;  // for Xorg to start and name its display
const double kWindowSeconds = 15.0;  // for the game's window to appear
const double kSettleSeconds = 5.0;   // for a drawing or a window's change to show
const double kExitSeconds = 10.0;    // for the game to end once asked to

// The title GLUT's game mode gives the window it covers the screen with.
const char kGameModeTitle[] = "FREEGLUT";

// The mode in use as xrandr reports it: the screen's current size and the line of the
// mode marked "*".
std::string CurrentMode() {
  int status = -1;
  const std::string report = RunCommand("xrandr --current 2>&1", &status);
  if (status != 0) return "xrandr failed: " + report;
  std::string mode;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Screen 0:", 0) == 0 || line.find('*') != std::string::npos) mode += line + "\n";
  }
  return mode;
}

// The game's windows under either title.
std::vector<WindowInfo> GameWindows() {
  std::vector<WindowInfo> windows = FindWindows(kGameTitle);
  for (const WindowInfo& w : FindWindows(kGameModeTitle)) windows.push_back(w);
  return windows;
}

bool Covers(const WindowInfo& window, int x, int y, int width, int height) {
  return window.x == x && window.y == y && window.width == width && window.height == height;
}

std::string Describe(const std::vector<WindowInfo>& windows) {
  std::string text = std::to_string(windows.size()) + " window(s)";
  for (const WindowInfo& w : windows) {
    text += " " + std::to_string(w.width) + "x" + std::to_string(w.height) + "+" + std::to_string(w.x) + "+" +
            std::to_string(w.y);
  }
  return text;
}

// The stage's cursor glow near its centre: bright grey to white, where the red refugee
// marker beside the field's corner shows no green or blue.
bool CursorWhite(int r, int g, int b) { return r > 100 && g > 100 && b > 100; }

class XorgDesktop : public ::testing::Test {
 protected:
  // Starts Xorg, points DISPLAY at it, and notes the desktop's mode and input as they
  // are before any game.
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display) outerDisplay = display;
    const std::string folder = MakeTempDir();
    const std::string configDir = folder + "/xorg.conf.d";
    ASSERT_EQ(mkdir(configDir.c_str(), 0755), 0);

    ServerProcess::Options options;
    options.argv = {"Xorg", "-noreset",
                    "-config", std::string(TETHERMOON_SOURCE_DIR) + "/tests/desktop/xorg-dummy.conf",
                    // An empty folder instead of the machine's own xorg.conf.d.
                    "-configdir", configDir,
                    "-logfile", folder + "/Xorg.log",
                    // No virtual terminal is switched to or taken from the console: a
                    // machine may have none (a container), or a desktop on the current one.
                    "-sharevts", "-novtswitch", "-keeptty",
                    // A private server for the test's own clients: no authority file.
                    "-ac", "-nolisten", "tcp"};
    options.workingDirectory = folder;
    options.passDisplayFd = true;
    server = std::make_unique<ServerProcess>(options);
    const std::string name = server->WaitForDisplay(kServerSeconds);
    ASSERT_FALSE(name.empty()) << "Xorg did not start:\n" << server->Log() << RunCommand("cat " + folder + "/Xorg.log");
    ApplyEnvironment({{"DISPLAY", name}});

    modeBefore = CurrentMode();
    ASSERT_NE(modeBefore.find("current 1920 x 1080"), std::string::npos) << modeBefore;
    ASSERT_NE(RunCommand("xrandr --current").find(" 1024x768 "), std::string::npos) << "1024x768 among the modes";
    ASSERT_TRUE(PointerIsFree());
  }

  void TearDown() override {
    game.reset();
    server.reset();
    ApplyEnvironment({{"DISPLAY", outerDisplay}});
  }

  // Starts the game as a desktop menu does, with no option, and waits until its window
  // covers the screen.
  void StartGame() {
    GameProcess::Options options = QuietGame({});
    // Without a session bus address a D-Bus client of the game may launch a bus of its
    // own, which outlives the game.
    options.env.push_back({"DBUS_SESSION_BUS_ADDRESS", "disabled:"});
    game = std::make_unique<GameProcess>(options);
    std::vector<WindowInfo> windows;
    ASSERT_TRUE(Eventually(kWindowSeconds, [&] {
      windows = GameWindows();
      return windows.size() == 1 && Covers(windows[0], 0, 0, kScreenWidth, kScreenHeight);
    })) << "the game's windows: " << Describe(windows) << "\n" << game->Stderr();
    EXPECT_TRUE(FindWindows(kGameModeTitle).empty()) << "the window of GLUT's game mode covers the screen";
    EXPECT_EQ(FindWindows(kGameTitle).size(), 1u);
    screen.window = windows[0];
    screen.fullScreen = true;
  }

  // Polls the screen until `seen` holds for a grab of it, and returns "" once it does.
  // Otherwise keeps the last grab as `name`.png in a folder of the test's own, outside
  // the source tree, and returns the file's path.
  std::string Unseen(const std::string& name, const std::function<bool(const Image&)>& seen) {
    Image image;
    if (Eventually(kSettleSeconds, [&] {
          image = GrabScreen();
          return image.width > 0 && seen(image);
        }))
      return std::string();
    if (shots.empty()) shots = MakeTempDir();
    const std::string path = shots + "/" + name + ".png";
    SavePng(image, path);
    return path;
  }

  // Nothing drawn left or right of the 4:3 field, and the title logo inside it where a
  // 1024x768 screen has it, scaled.
  bool TitleInFieldBetweenBlackBars(const Image& image) const {
    return screen.ShowsLogo(image) && screen.LitOutsideView(image) == 0;
  }

  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<GameProcess> game;
  GameScreen screen;
  std::string modeBefore;
  std::string shots;  // the folder of Unseen's screenshots, once one is kept

 private:
  std::string outerDisplay;
};

TEST_F(XorgDesktop, DefaultStartShowsTheFieldBetweenBlackBarsAndTakesNoInput) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(Unseen("title", [&](const Image& image) { return TitleInFieldBetweenBlackBars(image); }), "");
  EXPECT_EQ(CurrentInputFocus(), "PointerRoot") << "the focus still follows the pointer";
  EXPECT_TRUE(PointerIsFree()) << "the pointer is grabbed";
  EXPECT_EQ(CurrentMode(), modeBefore);
}

// START GAME clicked where the field shows it; then the pointer in the screen's corner,
// in the black bar, holds the cursor in the field's corner.
TEST_F(XorgDesktop, ClickOnStartGameBeginsStage1AndTheCursorStaysInTheField) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_EQ(Unseen("title", [&](const Image& image) { return screen.ShowsLogo(image); }), "");
  screen.MoveToMiddleOf(screen.StartButton());
  ASSERT_TRUE(ClickButton(1));
  EXPECT_EQ(Unseen("stage1", [&](const Image& image) {
    return !screen.ShowsLogo(image) && screen.StageMarkers(image).Total() == 1;
  }), "") << "stage 1, with its one refugee's marker";

  ASSERT_TRUE(MovePointer(kScreenWidth - 1, kScreenHeight - 1));
  const Field field = screen.View();
  const int right = field.x + field.width, bottom = field.y + field.height;
  // Pixels: the square at the field's corner that the glow's centre lights, at least an
  // eighth of it; a star lights a few pixels.
  const int kCorner = 8;
  EXPECT_EQ(Unseen("corner", [&](const Image& image) {
    return image.Count(right - kCorner, bottom - kCorner, right, bottom, CursorWhite) >= kCorner * kCorner / 8 &&
           screen.LitOutsideView(image) == 0;
  }), "") << "the cursor in the field's corner, the bar beside it black";
}

TEST_F(XorgDesktop, F11SwitchesToA1024By768WindowAndBack) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_EQ(Unseen("title", [&](const Image& image) { return screen.ShowsLogo(image); }), "");
  // With no window manager the focus follows the pointer: the keys go to the window only
  // with the focus set on it.
  ASSERT_TRUE(FocusWindow(screen.window));
  ASSERT_TRUE(TapKey("F11"));
  std::vector<WindowInfo> windows;
  ASSERT_TRUE(Eventually(kSettleSeconds, [&] {
    windows = FindWindows(kGameTitle);
    return windows.size() == 1 && Covers(windows[0], 0, 0, kWindowedWidth, kWindowedHeight);
  })) << Describe(windows);
  const GameScreen windowed{windows[0]};
  EXPECT_EQ(Unseen("windowed", [&](const Image& image) { return windowed.ShowsLogo(image); }), "")
      << "the title where a 1024x768 window has it";
  EXPECT_EQ(CurrentMode(), modeBefore);

  ASSERT_TRUE(FocusWindow(windows[0]));
  ASSERT_TRUE(TapKey("F11"));
  ASSERT_TRUE(Eventually(kSettleSeconds, [&] {
    windows = FindWindows(kGameTitle);
    return windows.size() == 1 && Covers(windows[0], 0, 0, kScreenWidth, kScreenHeight);
  })) << Describe(windows);
  EXPECT_EQ(Unseen("full-screen-again", [&](const Image& image) { return TitleInFieldBetweenBlackBars(image); }), "");
}

// However the game ends, the desktop is as it was: the focus is not None (no window
// would get a key), the screen's mode is the same and the pointer is free. The test
// sets no focus itself here, so that where the focus is afterwards is the game's
// doing: Escape reaches the full-screen window because the focus follows the pointer.
enum class Ending { kEscape, kWindowManagerClose, kSignal };
struct EndingCase {
  const char* name;
  Ending ending;
  int signal;      // with kSignal
  int exitStatus;  // -1: ended by the signal
};
const EndingCase kEndings[] = {
    {"Escape on the title screen", Ending::kEscape, 0, 0},
    // What a window manager's close button sends; GLUT's answer is to end the program.
    {"WM_DELETE_WINDOW", Ending::kWindowManagerClose, 0, 0},
    {"SIGTERM", Ending::kSignal, SIGTERM, -1},
    {"SIGINT", Ending::kSignal, SIGINT, -1},
    {"SIGKILL", Ending::kSignal, SIGKILL, -1},
};

TEST_F(XorgDesktop, HoweverTheGameEndsTheDesktopIsLeftAsItWas) {
  for (const EndingCase& c : kEndings) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Drawing: the game is past its start and takes input.
    EXPECT_EQ(Unseen("title", [&](const Image& image) { return screen.ShowsLogo(image); }), "");
    switch (c.ending) {
      case Ending::kEscape:
        ASSERT_TRUE(TapKey("Escape"));
        break;
      case Ending::kWindowManagerClose:
        ASSERT_TRUE(SendWindowManagerClose(screen.window));
        break;
      case Ending::kSignal:
        game->Signal(c.signal);
        break;
    }
    ASSERT_TRUE(game->WaitForExit(kExitSeconds));
    EXPECT_EQ(game->ExitStatus(), c.exitStatus) << game->Stderr();
    if (c.exitStatus < 0) {
      EXPECT_EQ(game->TermSignal(), c.signal);
    }
    // The server moves the focus from a window only once it has seen the client leave.
    EXPECT_TRUE(Eventually(kSettleSeconds, [] { return GameWindows().empty(); }));
    const std::string focus = CurrentInputFocus();
    EXPECT_NE(focus, "None");
    EXPECT_NE(focus, "") << "no connection to the server";
    EXPECT_EQ(CurrentMode(), modeBefore);
    EXPECT_TRUE(PointerIsFree());
  }
}

}  // namespace
