/*
 * Checks how CGameEntity moves, bounces off the view's edges, vanishes and looks while vanishing,
 * how the planet, refugee and alien constructors draw their random motion, and what RandomFloat
 * returns. Each fixture builds a CGameWorld over its own ViewState, so a test can change the view
 * after the world exists and see the entity react. The table-driven suites print each row by its
 * name, which also names the generated test. The random tests reseed std::srand and replay
 * std::rand to count exactly how many numbers a call uses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CentredView.h"
#include "shared/ViewState.h"
#include "world/Alien.h"
#include "world/GameEntity.h"
#include "world/GameWorld.h"
#include "world/Planet.h"
#include "world/Random.h"
#include "world/Refugee.h"

namespace {

// Positions come out of a float multiply-add, so they are compared within this margin; velocities
// are only negated or kept, and are compared as floats.
const float kPositionTolerance = 1e-6f;

// A world over a 1024 by 768 view, for the bottom edge.
class WithWorld {
 protected:
  // view is declared before world, so it is built first; the world gets its address, which lets a
  // test change view.aspect later and move the bottom edge.
  WithWorld() : world(&view) {}
  ViewState view = CentredView();
  CGameWorld world;
};

// ---------------------------------------------------------------------------------
// Edge bounce

struct EdgeCase {
  std::string name;
  float x, y, radius, vx, vy;
  float fadeTimer;  // -1: moving
  float dt;
  float outX, outY, outVx, outVy;
};

// Lets gtest show a failing row by its name instead of its bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class EdgeBounce : public WithWorld, public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeBounce, TurnsOnlyAnOutwardVelocity) {
  const EdgeCase& c = GetParam();
  CGameEntity entity(&world, c.x, c.y);
  entity.radius = c.radius;
  entity.vx = c.vx;
  entity.vy = c.vy;
  // Rows with fadeTimer -1 are left moving; any positive value starts a vanish of that length.
  if (c.fadeTimer > 0.0f) StartVanish(&entity, c.fadeTimer);

  entity.Update(c.dt);

  EXPECT_NEAR(entity.x, c.outX, kPositionTolerance);
  EXPECT_NEAR(entity.y, c.outY, kPositionTolerance);
  EXPECT_FLOAT_EQ(entity.vx, c.outVx);
  EXPECT_FLOAT_EQ(entity.vy, c.outVy);
  // A zero velocity at the left or top edge is negated to -0, elsewhere kept at +0.
  EXPECT_EQ(std::signbit(entity.vx), std::signbit(c.outVx));
  EXPECT_EQ(std::signbit(entity.vy), std::signbit(c.outVy));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeBounce,
    ::testing::Values(
        //        name                      x       y       r      vx     vy    fade  dt     x after y after vx after vy after
        EdgeCase{"Left",                    0.005f, 0.3f,   0.01f, -0.1f, 0.05f, -1, 0.0f, 0.005f, 0.3f, 0.1f, 0.05f},
        EdgeCase{"Top",                     0.5f,   0.005f, 0.01f, 0.05f, -0.1f, -1, 0.0f, 0.5f, 0.005f, 0.05f, 0.1f},
        EdgeCase{"Right",                   0.995f, 0.3f,   0.01f, 0.1f,  0.05f, -1, 0.0f, 0.995f, 0.3f, -0.1f, 0.05f},
        EdgeCase{"Bottom",                  0.5f,   0.745f, 0.01f, 0.05f, 0.1f,  -1, 0.0f, 0.5f, 0.745f, 0.05f, -0.1f},
        EdgeCase{"TopLeftCorner",           0.005f, 0.005f, 0.01f, -0.1f, -0.1f, -1, 0.0f, 0.005f, 0.005f, 0.1f, 0.1f},
        EdgeCase{"InsideIsLeftAlone",       0.5f,   0.3f,   0.01f, 0.1f,  -0.1f, -1, 0.1f, 0.51f, 0.29f, 0.1f, -0.1f},
        EdgeCase{"LeftAlreadyInwards",      0.005f, 0.3f,   0.01f, 0.1f,  0.0f,  -1, 0.0f, 0.005f, 0.3f, 0.1f, 0.0f},
        EdgeCase{"RightAlreadyInwards",     0.995f, 0.3f,   0.01f, -0.1f, 0.0f,  -1, 0.0f, 0.995f, 0.3f, -0.1f, 0.0f},
        EdgeCase{"LeftWithZeroVx",          0.005f, 0.3f,   0.01f, 0.0f,  0.0f,  -1, 0.0f, 0.005f, 0.3f, -0.0f, 0.0f},
        EdgeCase{"RightWithZeroVx",         0.995f, 0.3f,   0.01f, 0.0f,  0.0f,  -1, 0.0f, 0.995f, 0.3f, 0.0f, 0.0f},
        // The move comes first and the tests read the new position.
        EdgeCase{"MovesThenTests",          0.015f, 0.3f,   0.01f, -0.1f, 0.0f,  -1, 0.1f, 0.005f, 0.3f, 0.1f, 0.0f},
        // Outside and moving out: turned, never pushed back.
        EdgeCase{"OutsideIsNotPushedBack",  -0.05f, 0.3f,   0.01f, -0.1f, 0.0f,  -1, 0.1f, -0.06f, 0.3f, 0.1f, 0.0f},
        // A wide circle: the left test turns vx right, the right test turns it back.
        EdgeCase{"WideCircleFiresBothSides", 0.5f,  0.7f,   0.6f,  -0.1f, 0.0f,  -1, 0.0f, 0.5f, 0.7f, -0.1f, 0.0f},
        EdgeCase{"VanishingOutsideStays",   -0.05f, 0.3f,   0.01f, -0.1f, 0.0f,  0.5f, 0.1f, -0.05f, 0.3f, -0.1f, 0.0f},
        EdgeCase{"VanishRunningOutStays",   -0.05f, 0.3f,   0.01f, -0.1f, 0.0f,  0.05f, 0.1f, -0.05f, 0.3f, -0.1f, 0.0f}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

class Entity : public WithWorld, public ::testing::Test {};

TEST_F(Entity, BottomEdgeFollowsTheView) {
  CGameEntity entity(&world, 0.5f, 0.6f);
  entity.radius = 0.01f;
  entity.vy = 0.1f;
  entity.Update(0.0f);
  EXPECT_EQ(entity.vy, 0.1f);

  // After this, y 0.6 plus radius 0.01 lies past the bottom edge at 0.5, while vy is still
  // downward, so the second update turns it.
  view.aspect = 0.5f;  // the window became shorter: the entity is now below the edge
  entity.Update(0.0f);
  EXPECT_EQ(entity.vy, -0.1f);
}

TEST_F(Entity, StartsMovingAndYoung) {
  CGameEntity entity(&world, 0.25f, 0.5f);
  EXPECT_EQ(entity.world, &world);
  EXPECT_EQ(entity.x, 0.25f);
  EXPECT_EQ(entity.y, 0.5f);
  EXPECT_EQ(entity.age, 0.0f);
  EXPECT_FALSE(entity.dead);
  // fadeTimer -1 marks an entity that is moving, not vanishing.
  EXPECT_EQ(entity.fadeTimer, -1.0f);
}

// ---------------------------------------------------------------------------------
// Vanish

TEST_F(Entity, VanishOfOneSecondAtSixtyUpdatesASecond) {
  CGameEntity entity(&world, 0.5f, 0.3f);
  entity.radius = 0.01f;
  entity.vx = 0.1f;
  StartVanish(&entity, 1.0f);

  const float dt = 1.0f / 60.0f;
  float elapsed = 0.0f;
  int updates = 0;
  // The cap of 100 stops the loop if the entity never dies, and the test then fails on the checks
  // that follow.
  while (!entity.dead && updates < 100) {
    entity.Update(dt);
    elapsed += dt;
    ++updates;
    // Dead exactly in the update whose dt sum reaches the second, not before.
    EXPECT_EQ(entity.dead, elapsed >= 1.0f) << "update " << updates;
  }
  EXPECT_TRUE(entity.dead);
  // Sixty steps of 1/60 add up to just under 1 in floats; the 61st reaches it.
  EXPECT_EQ(updates, 61);
  EXPECT_EQ(entity.x, 0.5f);  // stood still throughout
  EXPECT_FLOAT_EQ(entity.age, elapsed);
}

TEST_F(Entity, StepLongerThanTheVanishLeftEndsIt) {
  CGameEntity entity(&world, 0.5f, 0.3f);
  StartVanish(&entity, 0.5f);
  // Leaves 0.3 s of the vanish, so the single 0.5 s step overruns it and takes the timer below
  // zero.
  entity.fadeTimer = 0.3f;
  entity.Update(0.5f);
  EXPECT_TRUE(entity.dead);
  EXPECT_LT(entity.fadeTimer, 0.0f);

  entity.Update(0.1f);  // dead: only ages
  EXPECT_TRUE(entity.dead);
  // Age grows by the whole dt on the update that kills and on later ones: 0.5 + 0.1.
  EXPECT_FLOAT_EQ(entity.age, 0.6f);
}

TEST_F(Entity, VanishLook) {
  struct {
    float fadeTimer, fadeDuration;
    float brightness, growth;
  } cases[] = {
      {-1.0f, 0.0f, 1.0f, 1.0f},  // moving
      {0.0f, 1.0f, 1.0f, 1.0f},   // 0 counts as not vanishing
      {1.0f, 1.0f, 1.0f, 1.0f},   // just started
      {0.5f, 1.0f, 0.5f, 1.5f},   // half-way
      {0.5f, 2.0f, 0.25f, 1.75f}, // a quarter through the stage's 2-second vanish
  };
  // Per the rows, brightness is fadeTimer over fadeDuration and growth is 2 minus that, so 0.5 of
  // 2 gives 0.25 and 1.75; a timer of zero or below gives 1 and 1.
  for (const auto& c : cases) {
    CGameEntity entity(&world, 0.5f, 0.3f);
    entity.fadeTimer = c.fadeTimer;
    entity.fadeDuration = c.fadeDuration;
    // Starts at -1 so that an output the call leaves untouched fails the check.
    float brightness = -1.0f;
    float growth = -1.0f;
    entity.GetVanishLook(brightness, growth);
    EXPECT_FLOAT_EQ(brightness, c.brightness) << c.fadeTimer << " of " << c.fadeDuration;
    EXPECT_FLOAT_EQ(growth, c.growth) << c.fadeTimer << " of " << c.fadeDuration;
  }
}

// ---------------------------------------------------------------------------------
// Kinds: construction and their random draws

struct KindCase {
  std::string name;
  // Returns a new entity that the test owns through a unique_ptr.
  std::function<CGameEntity*(CGameWorld*)> make;
  float radius;
  bool fixedSpeed;  // the planet's speed is given; the others draw one
  float speed;      // the planet's
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class Kinds : public WithWorld, public ::testing::TestWithParam<KindCase> {};

TEST_P(Kinds, DrawHeadingThenSpeed) {
  const KindCase& c = GetParam();
  const unsigned kSeed = 12345;

  // Builds the expected draws: the heading first, then the speed 0.1 plus up to 0.1 unless the
  // kind takes a given speed, and then the number that should come next.
  std::srand(kSeed);
  const float heading = RandomFloat(kTwoPi);
  const float speed = c.fixedSpeed ? c.speed : 0.1f + RandomFloat(0.1f);
  const int nextNumber = std::rand();

  // Reseeding replays the same sequence; if the constructor drew more or fewer numbers, or drew
  // them in another order, the next number or the velocity would differ.
  std::srand(kSeed);
  std::unique_ptr<CGameEntity> entity(c.make(&world));
  EXPECT_EQ(std::rand(), nextNumber) << "draws one number per random value, no more";

  EXPECT_EQ(entity->world, &world);
  EXPECT_EQ(entity->x, 0.3f);
  EXPECT_EQ(entity->y, 0.4f);
  EXPECT_EQ(entity->radius, c.radius);
  EXPECT_EQ(entity->age, 0.0f);
  EXPECT_FALSE(entity->dead);
  EXPECT_EQ(entity->fadeTimer, -1.0f);
  EXPECT_FLOAT_EQ(entity->vx, std::cos(heading) * speed);
  EXPECT_FLOAT_EQ(entity->vy, std::sin(heading) * speed);
}

TEST_P(Kinds, SpeedStaysInItsRange) {
  const KindCase& c = GetParam();
  // Runs without reseeding, so 2000 different draws are checked; the 1e-7 margin absorbs rounding
  // in cos, sin and hypot.
  for (int i = 0; i < 2000; ++i) {
    std::unique_ptr<CGameEntity> entity(c.make(&world));
    const float speed = std::hypot(entity->vx, entity->vy);
    if (c.fixedSpeed) {
      ASSERT_NEAR(speed, c.speed, 1e-7f);
    } else {
      ASSERT_GE(speed, 0.1f - 1e-7f);
      ASSERT_LE(speed, 0.2f + 1e-7f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Kinds,
    ::testing::Values(
        KindCase{"Planet", [](CGameWorld* w) { return new CPlanet(w, 0.3f, 0.4f, 0.02f, 0.15f); },
                 0.02f, true, 0.15f},
        KindCase{"Refugee", [](CGameWorld* w) { return new CRefugee(w, 0.3f, 0.4f, 0.01f); },
                 0.01f, false, 0.0f},
        KindCase{"Alien", [](CGameWorld* w) { return new CAlien(w, 0.3f, 0.4f, 0.01f); },
                 0.01f, false, 0.0f}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------
// RandomFloat

TEST(RandomFloat, DrawsExactlyOneNumberACall) {
  const unsigned kSeed = 99;
  std::srand(kSeed);
  int numbers[8];
  for (int& n : numbers) n = std::rand();

  std::srand(kSeed);
  for (int n : numbers) {
    // One std::rand per call, using its low 12 bits over 4095 times the scale; low bits of 4095
    // give exactly 2.0, and low bits of 0 give 0.
    EXPECT_EQ(RandomFloat(2.0f), static_cast<float>(n & 0xFFF) / 4095.0f * 2.0f);
  }
}

TEST(RandomFloat, ReachesZeroAndTheScale) {
  for (float scale : {1.0f, kTwoPi, 0.1f}) {
    bool sawZero = false;
    bool sawScale = false;
    // The loop stops as soon as both ends have been seen; the ends are exact because 0/4095 and
    // 4095/4095 times the scale give 0 and the scale itself.
    for (int i = 0; i < 1000000 && !(sawZero && sawScale); ++i) {
      const float value = RandomFloat(scale);
      ASSERT_GE(value, 0.0f);
      ASSERT_LE(value, scale);
      sawZero = sawZero || value == 0.0f;
      sawScale = sawScale || value == scale;
    }
    EXPECT_TRUE(sawZero) << scale;
    EXPECT_TRUE(sawScale) << scale;
  }
}

}  // namespace
