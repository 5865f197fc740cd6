#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>

#include "GameTest.h"
#include "XDisplay.h"
#include "app/Field.h"
#include "app/GameWindow.h"
#include "app/Startup.h"

namespace {

// Escape, pressed and released, with the pointer over the game's window so that the
// window has the keyboard.
void QuitWithEscape(const WindowInfo& window) {
  GameScreen{window}.MoveTo(0.5f, 0.2f);
  Pause(0.2);
  TapKey("Escape");
}

TEST(Shell, WindowedOpensA1024By768WindowAndEscapeEndsIt) {
  GameProcess game(QuietGame({"-window"}));
  WindowInfo window;
  ASSERT_TRUE(WaitForWindow("Tethermoon", 200, 15, &window)) << game.Stderr();
  EXPECT_EQ(window.width, 1024);
  EXPECT_EQ(window.height, 768);
  Pause(1.0);
  EXPECT_TRUE(game.Running()) << game.Stderr();
  QuitWithEscape(window);
  ASSERT_TRUE(game.WaitForExit(10));
  EXPECT_EQ(game.ExitStatus(), 0);
  EXPECT_EQ(game.Stdout(), "");
}

TEST(Shell, FullScreenWithoutAVideoModeSwitchCoversTheScreen) {
  GameProcess game(QuietGame({}));
  WindowInfo window;
  ASSERT_TRUE(WaitForWindow(kGameTitle, 1100, 15, &window)) << game.Stderr();
  EXPECT_EQ(window.x, 0);
  EXPECT_EQ(window.y, 0);
  EXPECT_EQ(window.width, 1280);
  EXPECT_EQ(window.height, 1024);
  Pause(0.5);
  EXPECT_TRUE(game.Running());
  QuitWithEscape(window);
  ASSERT_TRUE(game.WaitForExit(10));
  EXPECT_EQ(game.ExitStatus(), 0);
  EXPECT_EQ(game.Stderr(), "") << "the stand-in window comes without a word to the player";
}

// Full screen keeps the game's shape: on the 5:4 virtual screen the field is 1280 by
// 960, with black bars above and below that nothing is ever drawn in.
TEST(Shell, FullScreenDrawsTheFieldBetweenBlackBars) {
  GameProcess game(QuietGame({}));
  WindowInfo window;
  ASSERT_TRUE(WaitForWindow(kGameTitle, 1100, 15, &window)) << game.Stderr();
  const Field field = FieldForWindow(window.width, window.height);
  ASSERT_GT(field.y, 0) << "the test needs a screen taller than 4:3";
  GameScreen{window}.MoveTo(0.5f, 0.2f);
  Pause(0.5);
  for (int frame = 0; frame < 5; ++frame) {
    const Image image = GrabScreen();
    EXPECT_EQ(image.CountBright(0, 0, image.width, field.y, 1), 0) << "above the field";
    EXPECT_EQ(image.CountBright(0, field.y + field.height, image.width, image.height, 1), 0) << "below it";
    EXPECT_GT(image.CountBright(0, field.y, image.width, field.y + field.height, 40), 100) << "the field";
    Pause(0.1);
  }
  QuitWithEscape(window);
  ASSERT_TRUE(game.WaitForExit(10));
  EXPECT_EQ(game.ExitStatus(), 0);
}

// F11 leaves full screen for the window and comes back, once per press: a held F11
// repeats its presses, and they switch nothing more.
TEST(Shell, F11SwitchesOncePerPressBetweenFullScreenAndTheWindow) {
  GameProcess game(QuietGame({}));
  WindowInfo window;
  ASSERT_TRUE(WaitForWindow(kGameTitle, 1100, 15, &window)) << game.Stderr();
  const int screenWidth = window.width, screenHeight = window.height;
  GameScreen{window}.MoveTo(0.5f, 0.2f);
  Pause(0.3);
  const double kHeld = 1.5;  // seconds: past the server's repeat delay
  const double kSettleSeconds = 5;
  for (int press = 0; press < 2; ++press) {
    PressKey("F11");
    Pause(kHeld);
    ReleaseKey("F11");
    const bool windowed = press == 0;
    EXPECT_TRUE(windowed ? WaitForWindowSize(kGameTitle, kWindowWidth, kWindowHeight, kSettleSeconds)
                         : WaitForWindowSize(kGameTitle, screenWidth, screenHeight, kSettleSeconds))
        << "after press " << press + 1;
    ASSERT_TRUE(game.Running()) << game.Stderr();
    GameScreen{FindWindows(kGameTitle).at(0)}.MoveTo(0.5f, 0.2f);
    Pause(0.3);
  }
  QuitWithEscape(FindWindows(kGameTitle).at(0));
  ASSERT_TRUE(game.WaitForExit(10));
  EXPECT_EQ(game.ExitStatus(), 0);
}

TEST(Shell, HelpWithoutADisplayPrintsTheOptionsAndEndsWithStatus1) {
  for (const char* asked : {"--help", "-h"}) {
    GameProcess::Options options = QuietGame({"-window", asked});
    options.env.push_back({"DISPLAY", ""});
    GameProcess game(options);
    ASSERT_TRUE(game.WaitForExit(10)) << asked;
    EXPECT_EQ(game.ExitStatus(), 1) << asked;
    EXPECT_EQ(game.Stdout(), kHelpText) << asked;
  }
}

// From a terminal the printed text is the warning, even when standard output is a pipe:
// with a display at hand, no box is shown and the command ends at once.
TEST(Shell, HelpFromATerminalPrintsAndShowsNoBox) {
  int status = -1;
  const std::string command = "'" + GameBinary() + "' --help | cat";
  std::string printed = RunCommand("timeout 10 script -qc \"" + command + "\" /dev/null", &status);
  EXPECT_NE(status, 124) << "still waiting after 10 s: a box was shown";
  printed.erase(std::remove(printed.begin(), printed.end(), '\r'), printed.end());  // the terminal's line ends
  EXPECT_EQ(printed, kHelpText);
}

// With no terminal at all the help is also shown in a box; a game ended while its box is
// up takes the box with it.
TEST(Shell, KilledWhileItsBoxIsUpLeavesNoBox) {
  GameProcess game(QuietGame({"-window", "-bogus"}));
  ASSERT_TRUE(Eventually(15, [&] {
    for (const WindowInfo& w : FindWindows(kGameTitle))
      if (w.width < 1024 && w.height < 768) return true;
    return false;
  })) << "no box\n" << game.Stderr();
  game.Signal(SIGTERM);
  ASSERT_TRUE(game.WaitForExit(5));
  EXPECT_EQ(game.TermSignal(), SIGTERM);
  EXPECT_TRUE(Eventually(5, [] { return FindWindows(kGameTitle).empty(); })) << "the box outlived the game";
}

TEST(Shell, InterruptEndsTheGame) {
  GameProcess game(QuietGame({"-window"}));
  WindowInfo window;
  ASSERT_TRUE(WaitForWindow("Tethermoon", 200, 15, &window));
  Pause(0.5);
  game.Signal(SIGINT);
  ASSERT_TRUE(game.WaitForExit(5));
  EXPECT_EQ(game.TermSignal(), SIGINT);
}

}  // namespace
