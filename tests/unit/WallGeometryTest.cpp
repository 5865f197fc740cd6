/*
 * Checks BounceOffSegment against a table of walls and moving circles, and checks Reflect and
 * BounceOffPoint on their own. Each row builds an entity at a centre with a radius and a velocity,
 * calls BounceOffSegment once, and compares the returned flag and the new velocity within
 * kVelocityTolerance. The position must come back unchanged. The rows show that contact needs a
 * distance strictly below the radius, that only a velocity heading towards the wall or a post is
 * mirrored, and that an end point can turn a circle that the line itself lets pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "world/GameEntity.h"
#include "world/WallGeometry.h"

namespace {

// Velocities come out of a handful of float operations: a few ulps of 0.1.
const float kVelocityTolerance = 1e-7f;

// One row of the table: a wall from (x1, y1) to (x2, y2), a circle, its velocity, and the expected
// flag and velocity. The name becomes the gtest test name, so it may hold only letters, digits and
// underscores.
struct BounceCase {
  std::string name;
  float x1, y1, x2, y2;  // the wall
  float cx, cy, radius;  // the entity
  float vx, vy;          // its velocity before
  bool bounced;
  float outVx, outVy;    // its velocity after
};

// Makes gtest print a failing row by its name rather than as a byte dump of the struct.
void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }

class WallBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(WallBounce, MirrorsTheVelocityOnlyOnContactTowardsTheWall) {
  const BounceCase& c = GetParam();
  CGameEntity entity(nullptr, c.cx, c.cy);
  entity.radius = c.radius;
  entity.vx = c.vx;
  entity.vy = c.vy;

  // PlanetOffTheLine traced: the line y = 0.5 is 0.01 from the centre (0.4, 0.49), under the
  // radius 0.02, and (0.1, 0.1) heads towards it, so vy flips to -0.1.
  EXPECT_EQ(BounceOffSegment(c.x1, c.y1, c.x2, c.y2, &entity), c.bounced);
  EXPECT_NEAR(entity.vx, c.outVx, kVelocityTolerance);
  EXPECT_NEAR(entity.vy, c.outVy, kVelocityTolerance);
  // The bounce turns the velocity only: the position stays.
  EXPECT_EQ(entity.x, c.cx);
  EXPECT_EQ(entity.y, c.cy);
}

// AlongTheWallIntoItsEndPoint traced: the velocity (0.1, 0) runs along the line, but the post
// (0.625, 0.5) lies at offset (0.0078125, 0.0078125), about 0.011 away and under 0.015625, so it
// is mirrored to (0, -0.1). Against a radius of 0.125, a distance of exactly 0.125 is no contact.
INSTANTIATE_TEST_SUITE_P(
    Cases, WallBounce,
    ::testing::Values(
        // wall                     entity              velocity     result  velocity after
        BounceCase{"PlanetOffTheLine",
                   0.2f, 0.5f, 0.6f, 0.5f, 0.4f, 0.49f, 0.02f, 0.1f, 0.1f, true, 0.1f, -0.1f},
        BounceCase{"WallDrawnBackwardsHasTheSameEffect",
                   0.6f, 0.5f, 0.2f, 0.5f, 0.4f, 0.49f, 0.02f, 0.1f, 0.1f, true, 0.1f, -0.1f},
        BounceCase{"FootBeyondTheEndBouncesOffThePost",
                   0.2f, 0.5f, 0.6f, 0.5f, 0.61f, 0.5f, 0.02f, -0.1f, 0.0f, true, 0.1f, 0.0f},
        BounceCase{"ZeroLengthWallIsAPost",
                   0.5f, 0.5f, 0.5f, 0.5f, 0.51f, 0.5f, 0.02f, -0.1f, 0.0f, true, 0.1f, 0.0f},
        BounceCase{"ZeroLengthWallMovingAway",
                   0.5f, 0.5f, 0.5f, 0.5f, 0.51f, 0.5f, 0.02f, 0.1f, 0.0f, false, 0.1f, 0.0f},
        BounceCase{"AlongTheWallIsNotReflected",
                   0.2f, 0.5f, 0.6f, 0.5f, 0.4f, 0.49f, 0.02f, 0.1f, 0.0f, false, 0.1f, 0.0f},
        // The line ignores motion along it; the end point at 45 degrees ahead turns it.
        BounceCase{"AlongTheWallIntoItsEndPoint",
                   0.25f, 0.5f, 0.625f, 0.5f, 0.6171875f, 0.4921875f, 0.015625f, 0.1f, 0.0f,
                   true, 0.0f, -0.1f},
        BounceCase{"CentreOnTheLineAgainstItsNormal",
                   0.2f, 0.5f, 0.6f, 0.5f, 0.4f, 0.5f, 0.02f, 0.0f, 0.1f, true, 0.0f, -0.1f},
        BounceCase{"CentreOnTheLineAlongItsNormalPassesThrough",
                   0.2f, 0.5f, 0.6f, 0.5f, 0.4f, 0.5f, 0.02f, 0.0f, -0.1f, false, 0.0f, -0.1f},
        BounceCase{"DistanceEqualToTheRadiusIsNoContact",
                   0.25f, 0.5f, 0.75f, 0.5f, 0.5f, 0.375f, 0.125f, 0.0f, 0.1f, false, 0.0f, 0.1f},
        // In single precision the distance is exactly the radius; in double it is less.
        BounceCase{"DistanceEqualToTheRadiusInSinglePrecision",
                   0.2f, 0.3f, 0.7f, 0.4684f, 0.45f, 0.359351993f, 0.023548305f, 0.0f, 0.1f,
                   false, 0.0f, 0.1f},
        BounceCase{"DistanceJustInsideTheRadius",
                   0.25f, 0.5f, 0.75f, 0.5f, 0.5f, 0.375f, 0.126f, 0.0f, 0.1f, true, 0.0f, -0.1f},
        BounceCase{"EndPointExactlyOnTheCircleIsNoContact",
                   0.5f, 0.5f, 0.5f, 0.5f, 0.75f, 0.5f, 0.25f, -0.1f, 0.0f, false, -0.1f, 0.0f},
        BounceCase{"VerticalWallJudgedAlongY",
                   0.5f, 0.2f, 0.5f, 0.6f, 0.49f, 0.4f, 0.02f, 0.1f, 0.0f, true, -0.1f, 0.0f},
        BounceCase{"VerticalWallFootBeyondItsEnd",
                   0.5f, 0.2f, 0.5f, 0.6f, 0.49f, 0.63f, 0.02f, 0.1f, 0.0f, false, 0.1f, 0.0f},
        BounceCase{"DiagonalWall",
                   0.2f, 0.2f, 0.6f, 0.6f, 0.41f, 0.39f, 0.02f, -0.1f, 0.1f, true, 0.1f, -0.1f},
        BounceCase{"DiagonalWallFootBeyondItsEnd",
                   0.2f, 0.2f, 0.6f, 0.6f, 0.63f, 0.61f, 0.02f, -0.1f, 0.1f, false, -0.1f, 0.1f},
        // Shorter than a direction: two posts, and the first one decides.
        BounceCase{"TinyWallFirstPostFirst",
                   0.5f, 0.5f, 0.5005f, 0.5f, 0.5f, 0.51f, 0.02f, 0.0f, -0.1f, true, 0.0f, 0.1f}),
    [](const ::testing::TestParamInfo<BounceCase>& info) { return info.param.name; });

// Reflect mirrors (vx, vy) in place as v - 2(v·n)n only when v·n is negative. In the last row v·n
// = -0.0707, and subtracting 2(v·n)n adds 0.1 to each component, which gives (0, 0.1).
TEST(Reflect, MirrorsOnlyAVelocityAgainstTheNormal) {
  const float n = std::sqrt(0.5f);
  struct {
    float vx, vy, nx, ny;
    bool reflected;
    float outVx, outVy;
  } cases[] = {
      {0.1f, -0.1f, 0.0f, 1.0f, true, 0.1f, 0.1f},   // against: mirrored
      {0.1f, 0.1f, 0.0f, 1.0f, false, 0.1f, 0.1f},   // away: kept
      {0.1f, 0.0f, 0.0f, 1.0f, false, 0.1f, 0.0f},   // along: kept
      {-0.1f, 0.0f, n, n, true, 0.0f, 0.1f},         // both components from the same d
  };
  for (const auto& c : cases) {
    float vx = c.vx;
    float vy = c.vy;
    EXPECT_EQ(Reflect(vx, vy, c.nx, c.ny), c.reflected);
    EXPECT_NEAR(vx, c.outVx, kVelocityTolerance);
    EXPECT_NEAR(vy, c.outVy, kVelocityTolerance);
  }
}

// BounceOffPoint returns false and leaves the velocity untouched when the centre is on the post.
// The second call, at offset 0.0005 (squared 2.5e-7), shows the same for a centre too close to the
// post to take a direction from.
TEST(BounceOffPoint, CentreOnThePostGivesNoDirection) {
  float vx = -0.1f;
  float vy = 0.0f;
  EXPECT_FALSE(BounceOffPoint(0.5f, 0.5f, 0.5f, 0.5f, vx, vy, 0.02f));
  EXPECT_FALSE(BounceOffPoint(0.5f, 0.5f, 0.5005f, 0.5f, vx, vy, 0.02f));  // d^2 below 1e-6
  EXPECT_EQ(vx, -0.1f);
  EXPECT_EQ(vy, 0.0f);
}

}  // namespace
