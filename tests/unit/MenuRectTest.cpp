#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "modes/MenuMode.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The start button of a 1024 by 768 view.
const MenuRect kButton{0.35f, 0.325f, 0.3f, 0.075f};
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

TEST(RectContains, RectangleWithNaNContainsNothing) {
  for (const MenuRect& rect : {MenuRect{kNaN, 0.3f, 0.3f, 0.1f}, MenuRect{0.3f, 0.3f, kNaN, 0.1f},
                               MenuRect{0.3f, kNaN, 0.3f, 0.1f}, MenuRect{0.3f, 0.3f, 0.3f, kNaN}}) {
    EXPECT_FALSE(RectContains(rect, 0.4f, 0.35f));
  }
}

TEST(RectContains, EmptyRectangleContainsNothing) {
  const MenuRect empty{0.4f, 0.3f, 0.0f, 0.0f};
  EXPECT_FALSE(RectContains(empty, 0.4f, 0.3f));
}

}  // namespace
