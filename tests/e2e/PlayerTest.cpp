#include <gtest/gtest.h>

#include <memory>

#include "GameScreen.h"
#include "XWindows.h"

namespace {

// The title screen as a player meets it: real keys held and let go, real clicks.
class Player : public GameTest {
 protected:
  // The pointer at the centre: it has the keyboard, and the stars stand still.
  void SetUp() override { StartCentred(QuietGame()); }
  // Holds `key` down for `seconds` (the X server repeats it meanwhile), then lets go.
  void Hold(const std::string& key, double seconds) {
    Xdo("keydown " + key);
    Pause(seconds);
    Xdo("keyup " + key);
    Pause(0.3);
  }
  int Markers() { return screen.MenuMarkers(GrabScreen()); }
  bool OnTitle() { return screen.ShowsLogo(GrabScreen()); }
  // The pointer to window pixel (x, y).
  void PointAt(int x, int y) {
    MovePointer(screen.window.x + x, screen.window.y + y);
    Pause(0.05);
  }
};

TEST_F(Player, HoldingAnArrowStepsTheStageUntilLetGoWithinOneToAHundred) {
  Hold("Left", 1.5);
  const int held = Markers();
  EXPECT_GT(held, 3) << "the held arrow repeats";
  EXPECT_LT(held, 100);
  Pause(0.5);
  EXPECT_EQ(Markers(), held) << "letting go steps nothing";
  // 100 steps take about 0.7 s of delay and 4 s of repeats.
  Hold("Down", 7.0);
  EXPECT_EQ(Markers(), 100);
  Hold("Right", 7.0);
  EXPECT_EQ(Markers(), 1);
}

TEST_F(Player, HeldEnterStartsTheChosenStageWhenLetGo) {
  Hold("Left", 1.0);
  const int chosen = Markers();
  ASSERT_GT(chosen, 1);
  // Past the repeat delay: a held Enter repeats as presses only, and a start needs its release.
  Xdo("keydown Return");
  Pause(1.2);
  EXPECT_TRUE(OnTitle()) << "no start while Enter is held";
  Xdo("keyup Return");
  ASSERT_TRUE(Eventually(3, [&] { return !OnTitle(); })) << "the release starts the stage";
  EXPECT_EQ(SeenStageMarkers().Total(), chosen) << "one marker per refugee of the chosen stage";
}

// Window pixels around the start button of a 1024 by 768 window: the button spans
// x 0.35 to 0.65 and y 0.325 to 0.4 world units, that is columns 359 to 665 and rows
// 333 to 409 (one world unit is 1024 pixels).
struct ButtonCase {
  const char* name;
  int pressX, pressY, releaseX, releaseY;
  bool starts;
};
const ButtonCase kButtonCases[] = {
    {"press above, release in the middle", 512, 200, 512, 370, true},
    {"press in the middle, release above", 512, 370, 512, 200, false},
    {"press and release in the middle", 512, 370, 512, 370, true},
    {"release on the first column inside", 512, 200, 359, 370, true},
    {"release one column left of the button", 512, 370, 358, 370, false},
    {"release on the last column inside", 512, 200, 665, 370, true},
    {"release one column right of the button", 512, 370, 666, 370, false},
    {"release on the top row inside", 512, 200, 512, 333, true},
    {"release one row above the button", 512, 370, 512, 332, false},
    {"release on the bottom row inside", 512, 200, 512, 409, true},
    {"release one row below the button", 512, 370, 512, 410, false},
};

TEST_F(Player, ClickStartsWhenTheButtonIsReleasedOverTheButton) {
  ASSERT_EQ(screen.window.width, 1024);
  ASSERT_EQ(screen.window.height, 768);
  for (const ButtonCase& c : kButtonCases) {
    SCOPED_TRACE(c.name);
    PointAt(c.pressX, c.pressY);
    Xdo("mousedown 1");
    PointAt((c.pressX + c.releaseX) / 2, (c.pressY + c.releaseY) / 2);
    PointAt(c.releaseX, c.releaseY);
    Xdo("mouseup 1");
    if (c.starts) {
      ASSERT_TRUE(Eventually(3, [&] { return !OnTitle(); }));
      Xdo("key Escape");
      ASSERT_TRUE(Eventually(3, [&] { return OnTitle(); })) << "back on the title screen";
    } else {
      Pause(0.5);
      EXPECT_TRUE(OnTitle());
    }
    ASSERT_TRUE(game->Running());
  }
}

}  // namespace
