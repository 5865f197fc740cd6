/*
 * Tests `RectContains` and pins the screen layout. Rectangles are half-open: a point on the left
 * or top edge is inside, one on the right or bottom edge is not, and NaN or infinite coordinates
 * are never inside. `kPlaces` pairs each rectangle computed from the game's headers with literal
 * numbers, and one test compares them all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "app/Shell.h"
#include "modes/MenuMode.h"
#include "modes/Overlay.h"
#include "modes/TethermoonMode.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The start button of a 1024 by 768 view.
const MenuRect kButton{0.35f, 0.325f, 0.3f, 0.075f};
// 0.35 + 0.3 and 0.325 + 0.075 give the right and bottom edges. `std::nextafter` toward 0 then
// gives the nearest float just below an edge, to probe each boundary at its finest step.
const float kRight = kButton.x + kButton.w;
const float kBottom = kButton.y + kButton.h;
const float kMidX = 0.5f;
const float kMidY = 0.36f;

struct PointCase {
  const char* name;
  float px, py;
  bool inside;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class RectContainsCase : public ::testing::TestWithParam<PointCase> {};

TEST_P(RectContainsCase, LeftAndTopEdgesInsideRightAndBottomOutside) {
  const PointCase& c = GetParam();
  EXPECT_EQ(RectContains(kButton, c.px, c.py), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Points, RectContainsCase,
    ::testing::Values(
        PointCase{"Middle", kMidX, kMidY, true},
        PointCase{"LeftEdge", kButton.x, kMidY, true},
        PointCase{"TopEdge", kMidX, kButton.y, true},
        PointCase{"TopLeftCorner", kButton.x, kButton.y, true},
        PointCase{"RightEdge", kRight, kMidY, false},
        PointCase{"BottomEdge", kMidX, kBottom, false},
        PointCase{"JustInsideRight", std::nextafter(kRight, 0.0f), kMidY, true},
        PointCase{"JustInsideBottom", kMidX, std::nextafter(kBottom, 0.0f), true},
        PointCase{"JustOutsideLeft", std::nextafter(kButton.x, 0.0f), kMidY, false},
        PointCase{"JustOutsideTop", kMidX, std::nextafter(kButton.y, 0.0f), false},
        PointCase{"Above", kMidX, 0.1f, false},
        PointCase{"FarRight", 0.9f, kMidY, false},
        PointCase{"NaNX", kNaN, kMidY, false},
        PointCase{"NaNY", kMidX, kNaN, false},
        PointCase{"InfiniteX", kInf, kMidY, false},
        PointCase{"MinusInfiniteY", kMidX, -kInf, false}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

// Every comparison with NaN is false, so a NaN in any of the four fields must leave no point
// inside.
TEST(RectContains, RectangleWithNaNContainsNothing) {
  for (const MenuRect& rect : {MenuRect{kNaN, 0.3f, 0.3f, 0.1f}, MenuRect{0.3f, 0.3f, kNaN, 0.1f},
                               MenuRect{0.3f, kNaN, 0.3f, 0.1f}, MenuRect{0.3f, 0.3f, 0.3f, kNaN}}) {
    EXPECT_FALSE(RectContains(rect, 0.4f, 0.35f));
  }
}

TEST(RectContains, EmptyRectangleContainsNothing) {
  // With zero width and height no x can be both at least x and below x + 0, so even the top-left
  // corner, inside for any other rectangle, is outside.
  const MenuRect empty{0.4f, 0.3f, 0.0f, 0.0f};
  EXPECT_FALSE(RectContains(empty, 0.4f, 0.3f));
}

// The screen's layout, pinned in this one table: where each picture, mark and bar lies on
// the 4:3 view of the 1024 by 768 window, and the start button on a square view. Every
// other test reads these places from the game's headers, so that moving one is one edit.
struct PlaceCase {
  const char* name;
  MenuRect laidOut;  // as the game's headers give it
  MenuRect pinned;
};
// 768 / 1024: the view's height over its width.
const float kWindowAspect = 0.75f;
const PlaceCase kPlaces[] = {
    {"logo", kLogoRect, {0.3f, 0.05f, 0.4f, 0.1f}},
    {"corner picture", CornerPictureRect(kWindowAspect), {0.0f, 0.7f, 0.2f, 0.05f}},
    {"start button", StartButtonRect(kWindowAspect), {0.35f, 0.325f, 0.3f, 0.075f}},
    {"start button on a square view", StartButtonRect(1.0f), {0.35f, 0.45f, 0.3f, 0.075f}},
    {"held stage's label", HeldLabelRect(kWindowAspect), {0.3f, 0.325f, 0.4f, 0.1f}},
    {"mute mark", MutedMarkRect(), {0.91f, 0.025f, 0.08f, 0.02f}},
    {"banner of a stage won or lost", kStageOverBannerRect, {0.25f, 0.2f, 0.5f, 0.25f}},
    {"time bar's band",
     {0.0f, kTimeBarY - kTimeBarHalfWidth, 1.0f, 2.0f * kTimeBarHalfWidth},
     {0.0f, 0.0f, 1.0f, 0.02f}},
    {"first marker's glow",
     {1.0f - kMarkerSpacing - kMarkerSize, kWindowAspect - 2.0f * kMarkerSize, 2.0f * kMarkerSize,
      2.0f * kMarkerSize},
     {0.98f, 0.73f, 0.02f, 0.02f}},
    {"second marker's glow",
     {1.0f - 2.0f * kMarkerSpacing - kMarkerSize, kWindowAspect - 2.0f * kMarkerSize, 2.0f * kMarkerSize,
      2.0f * kMarkerSize},
     {0.97f, 0.73f, 0.02f, 0.02f}},
};

TEST(ScreenLayout, EveryPlaceLiesWhereTheLayoutPinsIt) {
  for (const PlaceCase& c : kPlaces) {
    SCOPED_TRACE(c.name);
    // `EXPECT_FLOAT_EQ` allows a few units in the last place, so sums such as 1 - 0.01 - 0.01 need
    // not round to the literal exactly.
    EXPECT_FLOAT_EQ(c.laidOut.x, c.pinned.x);
    EXPECT_FLOAT_EQ(c.laidOut.y, c.pinned.y);
    EXPECT_FLOAT_EQ(c.laidOut.w, c.pinned.w);
    EXPECT_FLOAT_EQ(c.laidOut.h, c.pinned.h);
  }
}

}  // namespace
