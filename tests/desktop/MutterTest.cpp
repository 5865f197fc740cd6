#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Compositor.h"
#include "GameProcess.h"
#include "GameTest.h"
#include "ServerProcess.h"
#include "XDisplay.h"
#include "app/GameWindow.h"

namespace {

const double kStartSeconds = 30;  // Mutter with its session bus and Xwayland
const double kScreenSeconds = 5;  // for the title screen to show

struct Monitor {
  int x, y, width, height;
};

// The X server's monitors as xrandr lists them: " 0: +*NAME 1920/508x1080/286+0+0  NAME".
std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  std::istringstream lines(RunCommand("xrandr --listmonitors 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const size_t geometry = line.find(' ', colon + 2);  // after the name
    Monitor m;
    if (geometry != std::string::npos &&
        std::sscanf(line.c_str() + geometry, " %d/%*dx%d/%*d+%d+%d", &m.width, &m.height, &m.x, &m.y) == 4)
      monitors.push_back(m);
  }
  return monitors;
}

// The field the game must draw in on each of the monitors, in window pixels.
struct FieldCase {
  int monitorWidth, monitorHeight;
  Field field;
};
const FieldCase kFields[] = {
    {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
    {1280, 1024, {0, 32, 1280, 960}},    // bars above and below
};

// GNOME's compositor with two monitors of different shapes. Its Xwayland reads no root
// window, so the game is seen in its window's own picture.
TEST(OnMutter, TheDefaultStartCoversOneMonitorWithTheFieldBetweenBlackBars) {
  Compositor mutter(Compositor::Mutter());
  ASSERT_TRUE(mutter.WaitForX(kStartSeconds)) << "Mutter did not start\n" << mutter.Log();
  const std::vector<Monitor> monitors = Monitors();
  ASSERT_EQ(monitors.size(), 2u) << RunCommand("xrandr --listmonitors 2>&1");

  GameProcess* started = nullptr;
  GameScreen screen;
  const bool shown = StartGame(mutter.Game(), &started, &screen);
  std::unique_ptr<GameProcess> game(started);
  ASSERT_TRUE(shown) << game->Stderr() << mutter.Log();
  ASSERT_TRUE(screen.fullScreen);

  const FieldCase* expected = nullptr;
  int covered = 0;
  for (const Monitor& m : monitors) {
    if (screen.window.x != m.x || screen.window.y != m.y || screen.window.width != m.width ||
        screen.window.height != m.height)
      continue;
    ++covered;
    for (const FieldCase& c : kFields) {
      if (c.monitorWidth == m.width && c.monitorHeight == m.height) expected = &c;
    }
  }
  ASSERT_EQ(covered, 1) << "the window " << screen.window.width << "x" << screen.window.height << "+"
                        << screen.window.x << "+" << screen.window.y << " covers one monitor exactly";
  ASSERT_NE(expected, nullptr);

  const GameScreen inPicture = screen.InWindowPicture();
  const Field view = inPicture.View();
  EXPECT_EQ(view.x, expected->field.x);
  EXPECT_EQ(view.y, expected->field.y);
  EXPECT_EQ(view.width, expected->field.width);
  EXPECT_EQ(view.height, expected->field.height);

  // Still stars: nothing drifts over what is read.
  screen.MoveToCentre();
  Image picture;
  const bool title = Eventually(kScreenSeconds, [&] {
    picture = GrabWindow(screen.window.id);
    return picture.width == screen.window.width && inPicture.ShowsLogo(picture);
  });
  const std::string saved = MakeTempDir() + "/window.png";
  SavePng(picture, saved);
  ASSERT_TRUE(title) << "the title in the field, in " << saved;
  EXPECT_EQ(inPicture.LitOutsideView(picture), 0) << "black bars around the field, in " << saved;
  EXPECT_EQ(inPicture.MenuMarkers(picture), 1) << "the stage marker at the field's bottom right, in " << saved;
}

// Under a window manager F11 asks it to leave full screen and to come back: the window
// it places is the game's 1024 by 768 one, and back in full screen it covers the
// monitor it covered before.
TEST(OnMutter, F11LeavesFullScreenForTheWindowAndComesBack) {
  Compositor mutter(Compositor::Mutter());
  ASSERT_TRUE(mutter.WaitForX(kStartSeconds)) << "Mutter did not start\n" << mutter.Log();
  GameProcess* started = nullptr;
  GameScreen screen;
  const bool shown = StartGame(mutter.Game(), &started, &screen);
  std::unique_ptr<GameProcess> game(started);
  ASSERT_TRUE(shown) << game->Stderr() << mutter.Log();
  const WindowInfo fullScreen = screen.window;

  screen.MoveToCentre();
  TapKey("F11");
  EXPECT_TRUE(WaitForWindowSize("Tethermoon", kWindowWidth, kWindowHeight, kScreenSeconds)) << "the window after F11";
  GameScreen{FindWindows("Tethermoon").at(0)}.MoveToCentre();
  TapKey("F11");
  ASSERT_TRUE(WaitForWindowSize("Tethermoon", fullScreen.width, fullScreen.height, kScreenSeconds)) << "full screen again after F11";
  const WindowInfo again = FindWindows("Tethermoon").at(0);
  EXPECT_EQ(again.x, fullScreen.x);
  EXPECT_EQ(again.y, fullScreen.y);
  ASSERT_TRUE(game->Running()) << game->Stderr();
}

const double kQuietSeconds = 5;     // an away player's game is measured over this long
const double kStillSeconds = 1;     // between two pictures of a held stage
const double kMoveSeconds = 2;      // for the stage or the title to show that it moves
const double kSettleSeconds = 0.3;  // for a change of focus or a key to reach the game

const char kFocused[] = "_NET_WM_STATE_FOCUSED";
const char kHidden[] = "_NET_WM_STATE_HIDDEN";

bool HasState(const WindowInfo& window, const std::string& state) {
  const std::vector<std::string> states = WindowStates(window);
  return std::find(states.begin(), states.end(), state) != states.end();
}

// The game in its 1024 by 768 window on GNOME's compositor, which marks the window that
// has the focus: the player is away while the game's window is minimised or lacks that
// mark. The game is seen in its window's own picture.
class MutterAway : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mutter.WaitForX(kStartSeconds)) << "Mutter did not start\n" << mutter.Log();
    GameProcess* started = nullptr;
    const bool shown = StartGame(mutter.Game({"-window"}), &started, &screen);
    game.reset(started);
    ASSERT_TRUE(shown) << game->Stderr() << mutter.Log();
    screen.MoveToCentre();
    ASSERT_TRUE(Eventually(kScreenSeconds, [&] { return HasState(screen.window, kFocused); }))
        << "the new game's window has the focus";
  }

  void StartStageOne() {
    TapKey("space");
    Pause(kSettleSeconds);
    ASSERT_FALSE(screen.InWindowPicture().ShowsLogo(picture())) << "stage 1 began";
    ASSERT_TRUE(Moves(picture, kMoveSeconds)) << "stage 1 plays";
  }

  // Minimised as a pager minimises it; the game waits quietly until a pager brings it
  // back with the focus.
  void MinimiseQuietlyAndRestore() {
    ASSERT_TRUE(MinimiseWindow(screen.window));
    ASSERT_TRUE(Eventually(kScreenSeconds, [&] { return HasState(screen.window, kHidden); }))
        << "Mutter minimised the game's window";
    Pause(kSettleSeconds);
    EXPECT_TRUE(WaitsQuietly(*game, kQuietSeconds)) << "minimised";
    ASSERT_TRUE(ActivateWindow(screen.window));
    ASSERT_TRUE(Eventually(kScreenSeconds, [&] {
      return !HasState(screen.window, kHidden) && HasState(screen.window, kFocused);
    })) << "Mutter restored the game's window";
    Pause(kSettleSeconds);
  }

  // With the focus taken from the game's window by `taker`, the stage is held, still and
  // quiet; the focus given back leaves it held, and P lets it go on.
  void AwayUntilP(const std::string& taker) {
    ASSERT_TRUE(Eventually(kScreenSeconds, [&] { return !HasState(screen.window, kFocused); }))
        << taker << " took the focus";
    Pause(kSettleSeconds);
    EXPECT_TRUE(HeldStill(*game, picture, kQuietSeconds)) << "while " << taker << " has the focus";
    ASSERT_TRUE(Eventually(kScreenSeconds, [&] {
      return ActivateWindow(screen.window) && HasState(screen.window, kFocused);
    })) << "the focus back from " << taker;
    Pause(kSettleSeconds);
    EXPECT_TRUE(HeldStill(*game, picture, kStillSeconds)) << "with the focus back from " << taker;
    TapKey("p");
    EXPECT_TRUE(Moves(picture, kMoveSeconds)) << "P after " << taker << " had the focus";
  }

  Compositor mutter{Compositor::Mutter()};
  std::unique_ptr<GameProcess> game;
  GameScreen screen;
  const PictureSource picture = [this] { return GrabWindow(screen.window.id); };
};

TEST_F(MutterAway, MinimisedAtTheTitleTheGameWaitsQuietlyAndGoesOnWhenRestored) {
  MinimiseQuietlyAndRestore();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(screen.InWindowPicture().ShowsLogo(picture()));
  EXPECT_TRUE(Moves(picture, kMoveSeconds)) << "the title goes on by itself";
}

TEST_F(MutterAway, MinimisedInAStageTheGameWaitsQuietlyAndStaysHeldUntilP) {
  StartStageOne();
  if (HasFatalFailure()) return;
  MinimiseQuietlyAndRestore();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(HeldStill(*game, picture, kStillSeconds)) << "restored";
  TapKey("p");
  EXPECT_TRUE(Moves(picture, kMoveSeconds)) << "P lets the stage go on";
}

// An X window on the second monitor, then a Wayland terminal, take the focus in turn.
TEST_F(MutterAway, AnotherWindowWithTheFocusHoldsTheStageUntilP) {
  StartStageOne();
  if (HasFatalFailure()) return;
  {
    const std::vector<Monitor> monitors = Monitors();
    const int gameX = screen.window.x + screen.window.width / 2;
    const auto second = std::find_if(monitors.begin(), monitors.end(), [&](const Monitor& m) {
      return gameX < m.x || gameX >= m.x + m.width;
    });
    ASSERT_NE(second, monitors.end()) << "a monitor beside the game's window\n"
                                      << RunCommand("xrandr --listmonitors 2>&1");
    const OwnWindow other("Elsewhere", second->x + 100, second->y + 100, 300, 200);
    ASSERT_FALSE(other.Info().id.empty());
    ASSERT_TRUE(Eventually(kScreenSeconds, [&] {
      return ActivateWindow(other.Info()) && HasState(other.Info(), kFocused);
    })) << "the X window took the focus";
    AwayUntilP("an X window on the second monitor");
    if (HasFatalFailure()) return;
  }
  ServerProcess::Options options;
  options.argv = {"weston-terminal"};
  options.env = {{"XDG_RUNTIME_DIR", mutter.RuntimeDir()}, {"WAYLAND_DISPLAY", mutter.WaylandDisplay()},
                 {"DISPLAY", ""}};
  ServerProcess terminal(options);
  AwayUntilP("a Wayland terminal");
  EXPECT_TRUE(terminal.Running()) << terminal.Log();
}

}  // namespace
