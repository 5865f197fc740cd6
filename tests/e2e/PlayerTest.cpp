#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "GameTest.h"
#include "XDisplay.h"
#include "app/GameWindow.h"
#include "modes/MenuMode.h"

namespace {

// The title screen as a player meets it: real keys held and let go, real clicks.
class Player : public GameTest {
 protected:
  // The pointer at the centre: it has the keyboard, and the stars stand still.
  void SetUp() override { StartCentred(QuietGame()); }
  // Holds `key` down for `seconds` (the X server repeats it meanwhile), then lets go.
  void Hold(const std::string& key, double seconds) {
    HoldKey(key, seconds);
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
  EXPECT_LT(held, static_cast<int>(kHighestStage));
  Pause(0.5);
  EXPECT_EQ(Markers(), held) << "letting go steps nothing";
  // 100 steps take about 0.7 s of delay and 4 s of repeats.
  Hold("Down", 7.0);
  EXPECT_EQ(Markers(), static_cast<int>(kHighestStage));
  Hold("Right", 7.0);
  EXPECT_EQ(Markers(), static_cast<int>(kLowestStage));
}

TEST_F(Player, HeldEnterStartsTheChosenStageWhenLetGo) {
  Hold("Left", 1.0);
  const int chosen = Markers();
  ASSERT_GT(chosen, 1);
  // Past the repeat delay: a held Enter repeats as presses only, and a start needs its release.
  PressKey("Return");
  Pause(1.2);
  EXPECT_TRUE(OnTitle()) << "no start while Enter is held";
  ReleaseKey("Return");
  ASSERT_TRUE(Eventually(3, [&] { return !OnTitle(); })) << "the release starts the stage";
  EXPECT_EQ(SeenStageMarkers().Total(), chosen) << "one marker per refugee of the chosen stage";
}

// Where a press or a release lands: window pixels around the start button, on the
// columns and rows at its edges, inside and just outside.
enum class Spot { kAbove, kMiddle, kFirstColumn, kLeftOfIt, kLastColumn, kRightOfIt, kTopRow, kRowAbove,
                  kBottomRow, kRowBelow };
struct ButtonCase {
  const char* name;
  Spot press, release;
  bool starts;
};
const ButtonCase kButtonCases[] = {
    {"press above, release in the middle", Spot::kAbove, Spot::kMiddle, true},
    {"press in the middle, release above", Spot::kMiddle, Spot::kAbove, false},
    {"press and release in the middle", Spot::kMiddle, Spot::kMiddle, true},
    {"release on the first column inside", Spot::kAbove, Spot::kFirstColumn, true},
    {"release one column left of the button", Spot::kMiddle, Spot::kLeftOfIt, false},
    {"release on the last column inside", Spot::kAbove, Spot::kLastColumn, true},
    {"release one column right of the button", Spot::kMiddle, Spot::kRightOfIt, false},
    {"release on the top row inside", Spot::kAbove, Spot::kTopRow, true},
    {"release one row above the button", Spot::kMiddle, Spot::kRowAbove, false},
    {"release on the bottom row inside", Spot::kAbove, Spot::kBottomRow, true},
    {"release one row below the button", Spot::kMiddle, Spot::kRowBelow, false},
};

// The first and last window pixels, across or down, whose place as the game reads the
// pointer (the pixel over the window's width, in world units) lies from `from` to
// `from + length`, the far edge left out: the columns or rows inside the button at its
// edges, by the game's own rule.
std::pair<int, int> PixelsInside(float from, float length, int width) {
  const MenuRect span{from, 0.0f, length, 1.0f};
  auto inside = [&](int pixel) {
    return RectContains(span, static_cast<float>(pixel / static_cast<double>(width)), 0.5f);
  };
  int first = static_cast<int>(from * width) - 1;
  while (!inside(first)) ++first;
  int last = static_cast<int>((from + length) * width) + 1;
  while (!inside(last)) --last;
  return {first, last};
}

TEST_F(Player, ClickStartsWhenTheButtonIsReleasedOverTheButton) {
  ASSERT_EQ(screen.window.width, kWindowWidth);
  ASSERT_EQ(screen.window.height, kWindowHeight);
  const MenuRect button = screen.StartButton();
  const int width = screen.window.width;
  const std::pair<int, int> columns = PixelsInside(button.x, button.w, width);
  const std::pair<int, int> rows = PixelsInside(button.y, button.h, width);
  const int left = columns.first, right = columns.second, top = rows.first, bottom = rows.second;
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  auto pixel = [&](Spot spot) -> std::pair<int, int> {
    switch (spot) {
      case Spot::kAbove: return {midX, top - (bottom - top)};
      case Spot::kMiddle: return {midX, midY};
      case Spot::kFirstColumn: return {left, midY};
      case Spot::kLeftOfIt: return {left - 1, midY};
      case Spot::kLastColumn: return {right, midY};
      case Spot::kRightOfIt: return {right + 1, midY};
      case Spot::kTopRow: return {midX, top};
      case Spot::kRowAbove: return {midX, top - 1};
      case Spot::kBottomRow: return {midX, bottom};
      case Spot::kRowBelow: return {midX, bottom + 1};
    }
    return {midX, midY};
  };
  for (const ButtonCase& c : kButtonCases) {
    SCOPED_TRACE(c.name);
    const auto [pressX, pressY] = pixel(c.press);
    const auto [releaseX, releaseY] = pixel(c.release);
    PointAt(pressX, pressY);
    PressButton(1);
    PointAt((pressX + releaseX) / 2, (pressY + releaseY) / 2);
    PointAt(releaseX, releaseY);
    ReleaseButton(1);
    if (c.starts) {
      ASSERT_TRUE(Eventually(3, [&] { return !OnTitle(); }));
      TapKey("Escape");
      ASSERT_TRUE(Eventually(3, [&] { return OnTitle(); })) << "back on the title screen";
    } else {
      Pause(0.5);
      EXPECT_TRUE(OnTitle());
    }
    ASSERT_TRUE(game->Running());
  }
}

}  // namespace
