#include <gtest/gtest.h>

#include <ostream>

#include "app/Field.h"

namespace {

struct FieldCase {
  const char* name;
  int w, h;
  Field field;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldForWindowCase : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldForWindowCase, IsTheLargestCentredFourByThreeRectangle) {
  const FieldCase& c = GetParam();
  const Field field = FieldForWindow(c.w, c.h);
  EXPECT_EQ(field.x, c.field.x);
  EXPECT_EQ(field.y, c.field.y);
  EXPECT_EQ(field.width, c.field.width);
  EXPECT_EQ(field.height, c.field.height);
}

// Wide windows get bars left and right, tall ones above and below; odd leftovers put
// the extra pixel after the field, and a shape that is not a whole number of pixels is
// rounded down.
INSTANTIATE_TEST_SUITE_P(
    Windows, FieldForWindowCase,
    ::testing::Values(
        FieldCase{"FullHd", 1920, 1080, {240, 0, 1440, 1080}},
        FieldCase{"FiveByFour", 1280, 1024, {0, 32, 1280, 960}},
        FieldCase{"FourByThree", 1024, 768, {0, 0, 1024, 768}},
        FieldCase{"WideOddLeftover", 1366, 768, {171, 0, 1024, 768}},
        FieldCase{"WideRoundedDown", 1920, 1081, {239, 0, 1441, 1081}},
        FieldCase{"TallRoundedDown", 1001, 1000, {0, 125, 1001, 750}},
        FieldCase{"Portrait", 768, 1024, {0, 224, 768, 576}},
        FieldCase{"HugeNoOverflow", 2000000000, 2000000000, {0, 250000000, 2000000000, 1500000000}},
        FieldCase{"OnePixel", 1, 1, {0, 0, 1, 0}},
        FieldCase{"NoArea", 0, 0, {0, 0, 0, 0}},
        FieldCase{"NoHeight", 1024, 0, {0, 0, 0, 0}},
        FieldCase{"Negative", -5, 768, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

}  // namespace
