#include <gtest/gtest.h>

#include <string>

#include "GameTest.h"
#include "XDisplay.h"
#include "app/Shell.h"

namespace {

const double kQuietSeconds = 5;   // a held stage's load is measured over this long
const double kStillSeconds = 1;   // between two pictures of a held stage
const double kMoveSeconds = 2;    // for a stage that goes on, or the title, to show it moves
const double kScreenSeconds = 3;  // for a change of screen to show
const double kExitSeconds = 5;    // for the game to end after Escape at the title
const double kKeySettle = 0.3;    // seconds for a key's effect to reach the picture

// The label's cyan letters and their halo; a stage-1 refugee lights a tenth as many.
bool LabelCyan(int r, int g, int b) { return g >= 80 && b >= 80 && r + 40 < b && r + 40 < g; }

// The held stage's label, PAUSED over P OR CLICK TO GO ON, where the shell draws it.
int LabelPixels(const GameScreen& screen, const Image& image) {
  return screen.Count(image, HeldLabelRect(screen.Aspect()), LabelCyan);
}

// The mark's orange letters, from their yellow-orange core to their deep orange halo:
// no star's white, time bar's yellow-green, alien's red or planet's pale yellow.
bool MarkOrange(int r, int g, int b) { return r >= 80 && 5 * g >= r && 20 * g < 17 * r && 3 * b < r; }
bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

using Hold = GameTest;

// Stage 1 played, the stage held by P and let go by P again, then held and left for the
// title with Escape, and the game ended from the title.
TEST_F(Hold, PHoldsTheStageStillAndQuietUntilPAndEscapeLeavesItForTheTitle) {
  StartCentred(QuietGame());
  TapKey("space");
  Pause(kKeySettle);
  ASSERT_FALSE(screen.ShowsLogo(GrabScreen())) << "stage 1 began";
  ASSERT_TRUE(Moves(GrabScreen, kMoveSeconds)) << "stage 1 plays";
  const int kLabelShown = screen.Area(HeldLabelRect(screen.Aspect())) / 40;
  EXPECT_LT(LabelPixels(screen, GrabScreen()), kLabelShown) << "no label in play";

  TapKey("p");
  Pause(kKeySettle);
  const Image held = GrabScreen();
  EXPECT_GT(LabelPixels(screen, held), kLabelShown) << "the held stage's label";
  // The pointer refreshes its place but draws nothing: the cursor stands still too.
  screen.MoveTo(0.3f, 0.5f);
  EXPECT_TRUE(HeldStill(*game, GrabScreen, kQuietSeconds)) << "held by P";
  EXPECT_TRUE(GrabScreen().rgb == held.rgb) << "the pointer's motion moved the held picture";

  TapKey("p");
  EXPECT_TRUE(Moves(GrabScreen, kMoveSeconds)) << "P again lets the stage go on";

  TapKey("p");
  Pause(kKeySettle);
  TapKey("Escape");
  EXPECT_TRUE(Eventually(kScreenSeconds, [&] { return screen.ShowsLogo(GrabScreen()); }))
      << "Escape in the held stage leaves for the title";
  EXPECT_TRUE(Moves(GrabScreen, kMoveSeconds)) << "the title after a held stage";

  TapKey("Escape");
  ASSERT_TRUE(game->WaitForExit(kExitSeconds)) << "Escape at the title";
  EXPECT_EQ(game->ExitStatus(), 0) << game->Stderr();
}

// Without a window manager the player is away while another window has the X input
// focus. Coming back does not let the stage go on: a left click does, and the drag that
// click begins draws no wall.
TEST_F(Hold, AnotherWindowWithTheFocusHoldsTheStageUntilAClick) {
  StartCentred(QuietGame());
  TapKey("space");
  Pause(kKeySettle);
  ASSERT_TRUE(Moves(GrabScreen, kMoveSeconds)) << "stage 1 plays";

  // Beside the game's window on the 1280 by 1024 screen, so that it covers none of it.
  const OwnWindow other("Elsewhere", 1100, 900, 100, 100);
  ASSERT_FALSE(other.Info().id.empty());
  ASSERT_TRUE(Eventually(kScreenSeconds, [&] { return FocusWindow(other.Info()); }))
      << "the other window took the focus";
  Pause(kKeySettle);
  EXPECT_TRUE(HeldStill(*game, GrabScreen, kStillSeconds)) << "held while another window has the focus";

  ASSERT_TRUE(FocusWindow(screen.window));
  Pause(kKeySettle);
  EXPECT_TRUE(HeldStill(*game, GrabScreen, kStillSeconds)) << "still held with the focus back";

  auto wallPixels = [&] { return screen.Count(GrabScreen(), 0.3f, 0.59f, 0.4f, 0.02f, White); };
  screen.DragAlong(0.6f, 0.2f, 0.8f, 6);
  EXPECT_TRUE(Moves(GrabScreen, kMoveSeconds)) << "a left click lets the stage go on";
  EXPECT_LT(wallPixels(), 150) << "the click that let the stage go on began a wall";
}

// M mutes and marks it at the top right of the field, on the title and in a stage; M
// again takes the mark away. A held M, its key repeating, switches once.
TEST_F(Hold, MShowsTheMutedMarkInEveryScreenUntilMAgain) {
  StartCentred(QuietGame());
  // The mute mark at the top right of the field, just below the time bar.
  const MenuRect mark = MutedMarkRect();
  const int kShown = screen.Area(mark) / 20;  // the letters light more
  const int kAbsent = screen.Area(mark) / 100;
  auto markPixels = [&] { return screen.Count(GrabScreen(), mark, MarkOrange); };

  EXPECT_LT(markPixels(), kAbsent) << "no mark before M";
  const double kHeld = 1.5;    // seconds: past the server's repeat delay
  const int kHeldSamples = 5;  // pictures read while M is held
  PressKey("m");
  for (int sample = 0; sample < kHeldSamples; ++sample) {
    Pause(kHeld / kHeldSamples);
    EXPECT_GT(markPixels(), kShown) << "while M is held, picture " << sample + 1;
  }
  ReleaseKey("m");
  Pause(kKeySettle);
  EXPECT_GT(markPixels(), kShown) << "after a held M";
  TapKey("m");
  Pause(kKeySettle);
  EXPECT_LT(markPixels(), kAbsent) << "M again on the title";

  TapKey("space");
  Pause(kKeySettle);
  ASSERT_FALSE(screen.ShowsLogo(GrabScreen())) << "stage 1 began";
  EXPECT_LT(markPixels(), kAbsent) << "no mark in the stage before M";
  TapKey("m");
  Pause(kKeySettle);
  EXPECT_GT(markPixels(), kShown) << "M in the stage";
  TapKey("m");
  Pause(kKeySettle);
  EXPECT_LT(markPixels(), kAbsent) << "M again in the stage";
}

}  // namespace
