/*
 * Tests the world's star field and its entity list. The fixture's `CGameWorld` is built on the
 * fixture's `ViewState`, and the tests change `view` between updates to move the pointer or the
 * aspect the world reads. `Probe` and `Spawner` write into one shared log, so a test can compare
 * the exact order of updates and deletions. The star tests reseed `std::rand` or place stars by
 * hand, so their expected positions can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "CentredView.h"
#include "shared/ViewState.h"
#include "world/GameEntity.h"
#include "world/GameWorld.h"
#include "world/Random.h"

namespace {

// An entity that logs its updates and its deletion under its id.
class Probe : public CGameEntity {
 public:
  Probe(CGameWorld* world, int id, std::vector<std::string>* log)
      : CGameEntity(world, 0.5f, 0.3f), id(id), log(log) {}
  // Logging the deletion lets a test see when the world frees an entity, and in which order
  // relative to the updates.
  ~Probe() override { log->push_back("deleted " + std::to_string(id)); }
  // Logs before the base update, so the log shows the order of the pass even for an entity the
  // base update marks dead.
  void Update(float dt) override {
    log->push_back("updated " + std::to_string(id));
    CGameEntity::Update(dt);
  }
  int id;
  std::vector<std::string>* log;
};

// An entity that, in its first update, appends `count` probes to its world.
class Spawner : public CGameEntity {
 public:
  Spawner(CGameWorld* world, int count, std::vector<std::string>* log)
      : CGameEntity(world, 0.5f, 0.3f), count(count), log(log) {}
  // Appends within its own update, so it tests whether the running pass reaches entities added to
  // the list mid-pass. Ids count down from 100 + count to 101, and `count` ends at 0, so later
  // updates add nothing.
  void Update(float dt) override {
    CGameEntity::Update(dt);
    for (; count > 0; --count) world->AddEntity(new Probe(world, 100 + count, log));
  }
  int count;
  std::vector<std::string>* log;
};

class GameWorld : public ::testing::Test {
 protected:
  GameWorld() : world(&view) {}

  // The world takes ownership and deletes the probe itself, as
  // `DestroyingTheWorldDeletesItsEntities` shows; the returned pointer is only for inspecting the
  // probe.
  Probe* AddProbe(int id) {
    Probe* probe = new Probe(&world, id, &log);
    world.AddEntity(probe);
    return probe;
  }
  // Casts every entity to `Probe`, so it may only be used while the list holds nothing else.
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (CGameEntity* entity : world.entities) ids.push_back(static_cast<Probe*>(entity)->id);
    return ids;
  }
  void PlaceStars(float x, float y) {
    for (Star& star : world.stars) star = {x, y};
  }

  ViewState view = CentredView();
  std::vector<std::string> log;
  // Declared after `log`, so it is destroyed first; the probes it deletes then still have a live
  // log to write into.
  CGameWorld world;
};

// ---------------------------------------------------------------------------------
// Star field

TEST_F(GameWorld, StarsTakeSixHundredDrawsXBeforeY) {
  // Draws x then y for each star in turn, then records the next number. The fresh world must then
  // reproduce every star and leave `std::rand` at that same number, so it consumes exactly two
  // draws per star, in that order.
  const unsigned kSeed = 4321;
  std::srand(kSeed);
  Star expected[kStarCount];
  for (Star& star : expected) {
    star.x = RandomFloat(1.0f);
    star.y = RandomFloat(1.0f);
  }
  const int nextNumber = std::rand();

  std::srand(kSeed);
  CGameWorld fresh(&view);
  EXPECT_EQ(std::rand(), nextNumber);
  for (int n = 0; n < kStarCount; ++n) {
    EXPECT_EQ(fresh.stars[n].x, expected[n].x) << "star " << n;
    EXPECT_EQ(fresh.stars[n].y, expected[n].y) << "star " << n;
  }
}

struct DriftCase {
  std::string name;
  // In the cases, the vertical offset is `mouseY` divided by the aspect, less 0.5: 0.75 / 0.75 -
  // 0.5 = 0.5 at the bottom edge, and 0.375 / 0.75 - 0.5 = 0 at the centre.
  float mouseX, mouseY;  // the view is 1024 by 768: aspect 0.75
  float offsetX, offsetY;  // the pointer's offset from the window's centre
};

void PrintTo(const DriftCase& c, std::ostream* os) { *os << c.name; }

class StarDrift : public GameWorld, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(StarDrift, AwayFromThePointerAtTheStarsDepth) {
  const DriftCase& c = GetParam();
  view.mouseX = c.mouseX;
  view.mouseY = c.mouseY;
  PlaceStars(0.5f, 0.5f);
  const float dt = 0.1f;
  world.Update(dt);

  // cos^2(n) + 1 of a few stars: the factor of their speed.
  const struct {
    int star;
    double depth;
  } depths[] = {{0, 2.0}, {1, 1.2919265817}, {3, 1.9800851433}};
  for (const auto& d : depths) {
    // Worked example: star 0 has depth 2, so with the pointer at the right edge (offset 0.5) and
    // dt 0.1 it moves to 0.5 - 2 * 0.5 * 0.1 * 0.1 = 0.49.
    EXPECT_NEAR(world.stars[d.star].x, 0.5 - d.depth * c.offsetX * dt * 0.1, 3e-7) << d.star;
    EXPECT_NEAR(world.stars[d.star].y, 0.5 - d.depth * c.offsetY * dt * 0.1, 3e-7) << d.star;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarDrift,
    ::testing::Values(
        DriftCase{"PointerAtTheCentreStandsStill", 0.5f, 0.375f, 0.0f, 0.0f},
        DriftCase{"PointerAtTheRightEdge", 1.0f, 0.375f, 0.5f, 0.0f},
        DriftCase{"PointerAtTheBottomEdge", 0.5f, 0.75f, 0.0f, 0.5f},
        DriftCase{"PointerAtTheTopLeftCorner", 0.0f, 0.0f, -0.5f, -0.5f},
        DriftCase{"PointerBeyondTheRightEdge", 1.5f, 0.375f, 1.0f, 0.0f}),
    [](const ::testing::TestParamInfo<DriftCase>& info) { return info.param.name; });

// The default `CentredView` puts the pointer at the centre, so the offset is zero and every star
// must compare exactly equal, not merely near.
TEST_F(GameWorld, PointerAtTheCentreLeavesEveryStarExactly) {
  Star before[kStarCount];
  std::copy(std::begin(world.stars), std::end(world.stars), before);
  world.Update(0.1f);
  for (int n = 0; n < kStarCount; ++n) {
    EXPECT_EQ(world.stars[n].x, before[n].x);
    EXPECT_EQ(world.stars[n].y, before[n].y);
  }
}

TEST_F(GameWorld, StarsWrapAroundTheUnitSquare) {
  struct {
    const char* name;
    float x, y;            // star 0 (depth 2) before
    float mouseX, mouseY;  // the pointer
    float outX, outY;      // after one update of 0.05 s: a drift of 0.005
  } cases[] = {
      {"past the right", 0.999f, 0.5f, 0.0f, 0.375f, 0.004f, 0.5f},
      {"past the left", 0.001f, 0.5f, 1.0f, 0.375f, 0.996f, 0.5f},
      {"past the top", 0.5f, 0.001f, 0.5f, 0.75f, 0.5f, 0.996f},
      {"past the bottom", 0.5f, 0.999f, 0.5f, 0.0f, 0.5f, 0.004f},
      {"exactly on the edges", 1.0f, 0.0f, 0.5f, 0.375f, 1.0f, 0.0f},
      {"exactly on the other edges", 0.0f, 1.0f, 0.5f, 0.375f, 0.0f, 1.0f},
  };
  // Example: with the pointer at the left edge (offset -0.5), star 0 moves by 2 * 0.5 * 0.05 * 0.1
  // = 0.005, so 0.999 goes to 1.004 and wraps to 0.004. With the pointer at the centre, stars
  // lying exactly on 0 or 1 stay where they are, so the wrap leaves the edges themselves
  // untouched.
  for (const auto& c : cases) {
    world.stars[0] = {c.x, c.y};
    view.mouseX = c.mouseX;
    view.mouseY = c.mouseY;
    world.Update(0.05f);
    EXPECT_NEAR(world.stars[0].x, c.outX, 1e-6f) << c.name;
    EXPECT_NEAR(world.stars[0].y, c.outY, 1e-6f) << c.name;
  }
}

// A window without area (before the first reshape, or shrunk to nothing) has no
// centre to drift from: the stars must stay finite, without vertical drift.
TEST_F(GameWorld, ViewWithoutAreaKeepsEveryStarFinite) {
  // Since the vertical offset scales with the aspect, an aspect of zero, NaN or infinity gives no
  // usable one. Over 100 updates, y must stay put while x still drifts (a `mouseX` of 0.75 means
  // an offset of 0.25) and stays finite within [0, 1].
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float aspect : {0.0f, -0.0f, nan, inf, -inf}) {
    for (float mouseY : {0.5f, 0.0f, 0.3f}) {
      CGameWorld fresh(&view);
      Star before[kStarCount];
      std::copy(std::begin(fresh.stars), std::end(fresh.stars), before);
      view.aspect = aspect;
      view.mouseX = 0.75f;
      view.mouseY = mouseY;
      for (int i = 0; i < 100; ++i) fresh.Update(0.1f);
      for (int n = 0; n < kStarCount; ++n) {
        ASSERT_TRUE(std::isfinite(fresh.stars[n].x)) << aspect << " star " << n;
        ASSERT_EQ(fresh.stars[n].y, before[n].y) << aspect << " star " << n;
        ASSERT_GE(fresh.stars[n].x, 0.0f);
        ASSERT_LE(fresh.stars[n].x, 1.0f);
      }
      ASSERT_NE(fresh.stars[0].x, before[0].x) << "the horizontal drift goes on";

      // Once the window has a size again, the drift is as before.
      view.aspect = 0.75f;
      view.mouseY = 0.75f;
      fresh.stars[0].y = 0.5f;
      fresh.Update(0.1f);
      // Depth 2 and an offset of 0.75 / 0.75 - 0.5 = 0.5 give 0.5 - 2 * 0.5 * 0.1 * 0.1 = 0.49.
      EXPECT_NEAR(fresh.stars[0].y, 0.49f, 1e-6f);
    }
  }
}

// ---------------------------------------------------------------------------------
// Entity list

TEST_F(GameWorld, RemovalPassDeletesEveryDeadEntityAndKeepsTheOrder) {
  struct {
    std::vector<bool> dead;
    std::vector<int> survivors;
  } cases[] = {
      {{false, true, true, true, false}, {0, 4}},
      {{true, true, false, false, true}, {2, 3}},
      {{true, true, true}, {}},
      {{false, false}, {0, 1}},
  };
  // The expected log holds every entity's update, dead ones included, followed by the dead ones'
  // deletions in list order. So the update pass runs over the whole list before the removal pass.
  for (const auto& c : cases) {
    CGameWorld fresh(&view);
    for (size_t i = 0; i < c.dead.size(); ++i) {
      Probe* probe = new Probe(&fresh, static_cast<int>(i), &log);
      probe->dead = c.dead[i];
      fresh.AddEntity(probe);
    }
    // Drops the deletions logged when the previous case's world went out of scope.
    log.clear();
    fresh.Update(0.016f);

    std::vector<int> ids;
    for (CGameEntity* entity : fresh.entities) ids.push_back(static_cast<Probe*>(entity)->id);
    EXPECT_EQ(ids, c.survivors);
    std::vector<std::string> expectedLog;
    for (size_t i = 0; i < c.dead.size(); ++i) expectedLog.push_back("updated " + std::to_string(i));
    for (size_t i = 0; i < c.dead.size(); ++i) {
      if (c.dead[i]) expectedLog.push_back("deleted " + std::to_string(i));
    }
    EXPECT_EQ(log, expectedLog);
  }
}

TEST_F(GameWorld, EntityDiesAndIsRemovedInTheSameUpdate) {
  Probe* first = AddProbe(0);
  Probe* vanishing = AddProbe(1);
  AddProbe(2);
  StartVanish(vanishing, 1.0f);

  const float dt = 1.0f / 60.0f;
  float elapsed = 0.0f;
  // The loop runs until the summed dt reaches 1, however the float sum rounds. Before each update
  // the vanishing probe is still listed; after the last one it is gone. So the update in which the
  // fade runs out also removes the entity.
  for (int update = 1; elapsed < 1.0f; ++update) {
    ASSERT_EQ(Ids(), (std::vector<int>{0, 1, 2})) << "update " << update;
    world.Update(dt);
    elapsed += dt;
  }
  EXPECT_EQ(Ids(), (std::vector<int>{0, 2}));
  EXPECT_EQ(log.back(), "deleted 1");
  EXPECT_EQ(world.entities.front(), first);
}

TEST_F(GameWorld, EntityAddedBetweenUpdatesWaitsForTheNext) {
  AddProbe(0);
  world.Update(0.1f);
  Probe* late = AddProbe(1);
  // A probe added after an update has age 0 until the next update, which ages it by that update's
  // dt and logs it once.
  EXPECT_EQ(late->age, 0.0f);
  world.Update(0.1f);
  EXPECT_FLOAT_EQ(late->age, 0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"updated 0", "updated 0", "updated 1"}));
}

TEST_F(GameWorld, EntityAppendedDuringThePassIsUpdatedInIt) {
  // Enough appends to make the list reallocate under the pass.
  world.AddEntity(new Spawner(&world, 40, &log));
  AddProbe(0);
  world.Update(0.1f);

  // That is the spawner, probe 0 and 40 appended probes. Every one of them is aged 0.1, so the
  // pass reaches entities appended during it, even when the appends move the list's storage. Probe
  // 0 logs first because the spawner itself logs nothing.
  ASSERT_EQ(world.entities.size(), 42u);
  for (CGameEntity* entity : world.entities) EXPECT_FLOAT_EQ(entity->age, 0.1f);
  EXPECT_EQ(log.front(), "updated 0");
  EXPECT_EQ(log.back(), "updated 101");
}

TEST_F(GameWorld, FadeOutAllStartsOnlyNewVanishes) {
  Probe* moving = AddProbe(0);
  Probe* vanishing = AddProbe(1);
  StartVanish(vanishing, 0.5f);
  vanishing->fadeTimer = 0.3f;
  Probe* spent = AddProbe(2);
  // The cases show the rule of `FadeOutAll`. An entity with no fade gets timer 1 and duration 1,
  // as does one whose timer has run down to 0. A fade still running (timer 0.3) is left as it is.
  // A dead entity keeps its fadeTimer of -1.
  spent->fadeTimer = 0.0f;  // a vanish that ran out counts as none
  Probe* dead = AddProbe(3);
  dead->dead = true;

  world.FadeOutAll();

  EXPECT_EQ(moving->fadeTimer, 1.0f);
  EXPECT_EQ(moving->fadeDuration, 1.0f);
  EXPECT_EQ(vanishing->fadeTimer, 0.3f);
  EXPECT_EQ(vanishing->fadeDuration, 0.5f);
  EXPECT_EQ(spent->fadeTimer, 1.0f);
  EXPECT_EQ(dead->fadeTimer, -1.0f);
}

TEST_F(GameWorld, DestroyingTheWorldDeletesItsEntities) {
  {
    CGameWorld fresh(&view);
    fresh.AddEntity(new Probe(&fresh, 7, &log));
    fresh.AddEntity(new Probe(&fresh, 8, &log));
  }
  // The world deletes its remaining entities on destruction, in list order.
  EXPECT_EQ(log, (std::vector<std::string>{"deleted 7", "deleted 8"}));
}

}  // namespace
