#include <gtest/gtest.h>

#include <signal.h>

#include "GameScreen.h"
#include "app/Startup.h"

namespace {

// Escape, pressed and released, with the pointer over the game's window so that the
// window has the keyboard.
void QuitWithEscape(const WindowInfo& window) {
  GameScreen{window}.MoveTo(0.5f, 0.2f);
  Pause(0.2);
  Xdo("key Escape");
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
  ASSERT_TRUE(WaitForWindow("Tethermoon", 1100, 15, &window)) << game.Stderr();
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
