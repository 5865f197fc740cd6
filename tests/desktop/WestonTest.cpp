#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "Compositor.h"
#include "GameProcess.h"
#include "GameTest.h"
#include "XDisplay.h"

namespace {

const double kStartSeconds = 20;   // for Weston and its Xwayland
const double kScreenSeconds = 5;   // for a change of screen to show
const double kExitSeconds = 5;     // for the game to end after its last Escape

// A picture file read as an image; empty when it cannot be read.
Image ReadPicture(const std::string& path) {
  Image image;
  std::istringstream size(RunCommand("identify -format '%w %h' '" + path + "' 2>/dev/null"));
  size >> image.width >> image.height;
  const std::string rgb = RunCommand("convert '" + path + "' -depth 8 rgb:- 2>/dev/null");
  if (image.width <= 0 || rgb.size() != static_cast<size_t>(image.width) * image.height * 3) return Image();
  image.rgb.assign(rgb.begin(), rgb.end());
  return image;
}

// The game on Weston's Xwayland, started as a player's desktop starts it: full screen.
// A pointer warp crashes this Xwayland, and with it every X client, so the test moves
// the pointer by XTest only, and watches that the Xwayland it started with runs on.
class OnWeston : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(weston.WaitForX(kStartSeconds)) << "Weston did not start\n" << weston.Log();
    xwayland = weston.XwaylandPid();
    ASSERT_GT(xwayland, 0) << "no Xwayland after the first X connection\n" << weston.Log();
  }

  // Starts the game with no option, and waits for its window.
  void StartByDefault() {
    GameProcess* started = nullptr;
    const bool shown = StartGame(weston.Game(), &started, &screen);
    game.reset(started);
    ExpectXwaylandRunning("the default start");
    ASSERT_TRUE(shown) << game->Stderr();
    ASSERT_TRUE(screen.fullScreen);
  }

  // The Xwayland from before the game still runs, and none crashed meanwhile: a crashed
  // one says so on Weston's standard error, and the next X connection starts another.
  void ExpectXwaylandRunning(const std::string& after) {
    const std::string log = weston.Log();
    EXPECT_EQ(weston.XwaylandPid(), xwayland) << "the Xwayland from before the game ended after " << after;
    EXPECT_EQ(log.find("Caught signal"), std::string::npos)
        << "Xwayland crashed after " << after << "; Weston's log:\n" << log;
  }

  // What Weston shows on its output, through its own screenshot client.
  Image Screenshot() {
    const std::string folder = MakeTempDir();
    RunCommand("cd '" + folder + "' && XDG_RUNTIME_DIR='" + weston.RuntimeDir() + "' WAYLAND_DISPLAY='" +
               weston.WaylandDisplay() + "' weston-screenshooter 2>&1");
    const std::string file = RunCommand("ls '" + folder + "'/wayland-screenshot-*.png 2>/dev/null | head -n 1");
    picture = file.substr(0, file.find('\n'));
    return ReadPicture(picture);
  }

  Compositor weston{Compositor::Weston()};
  pid_t xwayland = -1;
  std::unique_ptr<GameProcess> game;
  GameScreen screen;
  std::string picture;  // the last screenshot's file, to look at when a test fails
};

TEST_F(OnWeston, TheDefaultStartShowsTheFieldBetweenBlackBarsOnTheWholeOutput) {
  ASSERT_NO_FATAL_FAILURE(StartByDefault());
  EXPECT_EQ(screen.window.x, 0);
  EXPECT_EQ(screen.window.y, 0);
  EXPECT_EQ(screen.window.width, 1920);
  EXPECT_EQ(screen.window.height, 1080);
  // Still stars: nothing drifts over what is read.
  screen.MoveToCentre();
  Image shot;
  ASSERT_TRUE(Eventually(kScreenSeconds, [&] {
    shot = Screenshot();
    return shot.width == 1920 && shot.height == 1080 && screen.ShowsLogo(shot);
  })) << "the title in the field, in " << picture;
  EXPECT_EQ(screen.LitOutsideView(shot), 0) << "black bars beside the field, in " << picture;
  EXPECT_EQ(screen.MenuMarkers(shot), 1) << "the stage marker at the field's bottom right, in " << picture;
  ExpectXwaylandRunning("the screenshot");
}

TEST_F(OnWeston, XwaylandOutlivesTheDefaultStartAStageAndEscape) {
  ASSERT_NO_FATAL_FAILURE(StartByDefault());
  const GameScreen inPicture = screen.InWindowPicture();
  auto onTitle = [&] { return inPicture.ShowsLogo(GrabWindow(screen.window.id)); };
  ASSERT_TRUE(Eventually(kScreenSeconds, onTitle));

  screen.MoveToMiddleOf(screen.StartButton());
  ASSERT_TRUE(ClickButton(1));
  EXPECT_TRUE(Eventually(kScreenSeconds, [&] { return !onTitle(); })) << "a click on START GAME starts a stage";
  ExpectXwaylandRunning("a stage began");

  // Keys go to the window under the pointer, where the click left it: headless Weston
  // gives no window the focus, and takes back any focus a client sets itself, after
  // which keys reach no window.
  ASSERT_TRUE(TapKey("Escape"));
  EXPECT_TRUE(Eventually(kScreenSeconds, onTitle)) << "Escape in a stage leads back to the title screen";
  ASSERT_TRUE(TapKey("Escape"));
  ASSERT_TRUE(game->WaitForExit(kExitSeconds)) << "Escape on the title screen ends the game";
  EXPECT_EQ(game->ExitStatus(), 0) << game->Stderr();
  ExpectXwaylandRunning("Escape ended the game");
}

}  // namespace
