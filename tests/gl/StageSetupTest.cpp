/*
 * Checks what a CTethermoonMode sets up: the per-stage numbers, how the planet and refugees are
 * placed in the shared world and in what order random values are drawn, what StartStage resets and
 * what it keeps, how WinStage and LoseStage move skill and through it the planet's speed, which
 * sound files are loaded, and what the destructor frees. Stages are built through the StageTest
 * fixture's MakeStage; passing false builds one whose four sounds are all null, as one test
 * confirms. Sound loading is checked by constructing stages with the working directory switched to
 * a temporary folder and switched back straight after.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ModeTest.h"
#include "modes/MenuMode.h"
#include "modes/TethermoonMode.h"
#include "render/Sound.h"
#include "world/Planet.h"
#include "world/Refugee.h"
#include "render/DataFiles.h"

namespace {

// The magnitude of the entity's velocity.
float Speed(const CGameEntity* entity) { return std::hypot(entity->vx, entity->vy); }

// The numbers a stage of number n is expected to start with.
struct StageCase {
  unsigned int n;
  unsigned int toSave;
  float alienInterval;
  unsigned int maxAliens;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << "stage " << c.n; }

class StageSetup : public StageTest, public ::testing::WithParamInterface<StageCase> {};

// Built without a Settle step, so every field is checked exactly as the constructor leaves it.
TEST_P(StageSetup, PlacesPlanetAndRefugeesWithTheStagesNumbers) {
  const StageCase& c = GetParam();
  auto stage = MakeStage(c.n, false);
  EXPECT_EQ(stage->stageNumber, c.n);
  EXPECT_EQ(stage->refugeesToSave, c.toSave);
  EXPECT_EQ(stage->alienInterval, c.alienInterval);
  EXPECT_EQ(stage->maxAliens, c.maxAliens);
  EXPECT_EQ(stage->alienCountdown, 0.0f);
  EXPECT_EQ(stage->timeBarFull, 60.0f);
  EXPECT_EQ(stage->timeBar, 60.0f);
  EXPECT_EQ(stage->afterStageTimer, 6.0f);
  EXPECT_FALSE(stage->stageWon);
  EXPECT_FALSE(stage->quitRequested);
  EXPECT_FALSE(stage->dragging);
  EXPECT_EQ(stage->skill, 0.5f);
  EXPECT_EQ(stage->bounceCooldown, 0.0f);
  EXPECT_TRUE(stage->walls.empty());
  EXPECT_TRUE(stage->aliens.empty());

  // The world holds the planet, then the refugees in the order of the list.
  ASSERT_EQ(stage->refugees.size(), c.n);
  ASSERT_EQ(world->entities.size(), c.n + 1);
  ASSERT_NE(stage->planet, nullptr);
  EXPECT_EQ(world->entities[0], stage->planet);
  EXPECT_EQ(stage->planet->x, 0.5f);
  EXPECT_EQ(stage->planet->y, 0.3f);
  EXPECT_EQ(stage->planet->radius, 0.02f);
  // 0.15 = 0.2 - 0.1 × 0.5, the speed formula at the starting skill of 0.5.
  EXPECT_NEAR(Speed(stage->planet), 0.15f, 1e-6f);
  for (unsigned int i = 0; i < c.n; ++i) {
    const CRefugee* refugee = stage->refugees[i];
    EXPECT_EQ(world->entities[i + 1], refugee);
    EXPECT_EQ(refugee->radius, 0.01f);
    EXPECT_GE(refugee->x, 0.0f);
    EXPECT_LE(refugee->x, 1.0f);
    EXPECT_GE(refugee->y, 0.0f);
    // A refugee's y lies between 0 and the view's aspect, while x lies between 0 and 1.
    EXPECT_LE(refugee->y, viewState.aspect);
    EXPECT_LE(refugee->fadeTimer, 0.0f);
  }
}

// Across these cases toSave is n / 2 with integer division but at least 1, the interval is 10 - n
// / 2 but no less than 1.5, and maxAliens is n - 1. For example, stage 18 gives 9, then 10 - 9 = 1
// raised to 1.5, then 17.
INSTANTIATE_TEST_SUITE_P(Stages, StageSetup,
                         ::testing::Values(StageCase{1, 1, 10.0f, 0}, StageCase{2, 1, 9.0f, 1},
                                           StageCase{3, 1, 9.0f, 2}, StageCase{4, 2, 8.0f, 3},
                                           StageCase{5, 2, 8.0f, 4}, StageCase{6, 3, 7.0f, 5},
                                           StageCase{10, 5, 5.0f, 9}, StageCase{16, 8, 2.0f, 15},
                                           StageCase{17, 8, 2.0f, 16}, StageCase{18, 9, 1.5f, 17},
                                           StageCase{100, 50, 1.5f, 99},
                                           StageCase{101, 50, 1.5f, 100},
                                           StageCase{1001, 500, 1.5f, 1000}),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                           return "Stage" + std::to_string(info.param.n);
                         });

class Stage : public StageTest {};

TEST_F(Stage, DrawsThePlanetsHeadingThenEachRefugeesYBeforeItsX) {
  // Draws one value for the planet's heading and four for each of three refugees, then reseeds so
  // the stage's constructor sees the same 13 values.
  srand(5);
  std::vector<float> u;
  for (int i = 0; i < 1 + 3 * 4; ++i) u.push_back(UnitOf(rand()));
  srand(5);
  auto stage = MakeStage(3, false);

  // The float nearest to two pi.
  const float twoPi = 6.2831855f;
  const float heading = u[0] * twoPi;
  EXPECT_FLOAT_EQ(stage->planet->vx, std::cos(heading) * 0.15f);
  EXPECT_FLOAT_EQ(stage->planet->vy, std::sin(heading) * 0.15f);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("refugee " + std::to_string(i));
    const float* draws = &u[1 + 4 * i];  // y, x, then the refugee's heading and speed
    const CRefugee* refugee = stage->refugees[i];
    EXPECT_EQ(refugee->y, draws[0] * viewState.aspect);
    EXPECT_EQ(refugee->x, draws[1]);
    // A refugee's speed lies between 0.1 and 0.2.
    const float speed = 0.1f + draws[3] * 0.1f;
    EXPECT_FLOAT_EQ(refugee->vx, std::cos(draws[2] * twoPi) * speed);
    EXPECT_FLOAT_EQ(refugee->vy, std::sin(draws[2] * twoPi) * speed);
  }
}

TEST_F(Stage, NextStageFadesTheOldOneOutAndResetsEveryPerStageField) {
  auto stage = MakeStage(2);
  Settle(*stage);
  CPlanet* oldPlanet = stage->planet;
  CRefugee* oldRefugee = stage->refugees[0];
  CRefugee* leaving = stage->refugees[1];
  // This refugee is already fading and is taken off the list, so it shows whether StartStage
  // restarts a fade it does not own.
  StartVanish(leaving, 0.3f);  // already on its way out
  stage->refugees.pop_back();
  CAlien* oldAlien = AddAlien(*stage, 0.8f, 0.2f);
  stage->walls.push_back(Wall{0.1f, 0.1f, 0.2f, 0.2f, 3.0f});
  stage->timeBar = 4.0f;
  // Every per-stage field is set to a value that differs from its start value, so each reset is
  // visible afterwards.
  stage->afterStageTimer = -0.5f;
  stage->stageWon = true;
  stage->refugeesToSave = 0;
  stage->alienCountdown = 3.0f;
  stage->skill = 0.8f;
  stage->bounceCooldown = 0.25f;
  stage->dragging = true;

  stage->StartStage(3);

  for (CGameEntity* old : {static_cast<CGameEntity*>(oldPlanet),
                           static_cast<CGameEntity*>(oldRefugee),
                           static_cast<CGameEntity*>(oldAlien)}) {
    EXPECT_EQ(old->fadeTimer, 1.0f);
    EXPECT_EQ(old->fadeDuration, 1.0f);
  }
  // The outside fade keeps its own 0.3 s timer.
  EXPECT_EQ(leaving->fadeTimer, 0.3f);
  EXPECT_TRUE(stage->aliens.empty());
  EXPECT_TRUE(stage->walls.empty());
  ASSERT_EQ(stage->refugees.size(), 3u);
  for (CRefugee* refugee : stage->refugees) {
    EXPECT_NE(refugee, oldRefugee);
    EXPECT_LE(refugee->fadeTimer, 0.0f);
  }
  EXPECT_NE(stage->planet, oldPlanet);
  EXPECT_LE(stage->planet->fadeTimer, 0.0f);
  // The four old entities (planet, two refugees and the alien) stay in the world next to the new
  // planet and three refugees.
  EXPECT_EQ(world->entities.size(), 4u + 1u + 3u);
  EXPECT_EQ(stage->stageNumber, 3u);
  EXPECT_EQ(stage->refugeesToSave, 1u);
  EXPECT_FALSE(stage->stageWon);
  EXPECT_EQ(stage->timeBar, 60.0f);
  EXPECT_EQ(stage->afterStageTimer, 6.0f);
  EXPECT_EQ(stage->alienCountdown, 0.0f);
  // What carries over from stage to stage.
  EXPECT_EQ(stage->skill, 0.8f);
  EXPECT_EQ(stage->bounceCooldown, 0.25f);
  EXPECT_TRUE(stage->dragging);
  // With skill kept at 0.8 the new planet moves at 0.2 - 0.08 = 0.12.
  EXPECT_NEAR(Speed(stage->planet), 0.2f - 0.1f * 0.8f, 1e-6f);
}

struct SkillCase {
  const char* name;
  float before;
  bool win;
  float after;
};

void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }

class StageSkill : public StageTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(StageSkill, StaysWithinZeroAndOneAndSetsThePlanetsSpeed) {
  const SkillCase& c = GetParam();
  auto stage = MakeStage(4, false);
  stage->skill = c.before;
  if (c.win) {
    stage->WinStage();
  } else {
    stage->LoseStage();
  }
  EXPECT_FLOAT_EQ(stage->skill, c.after);
  stage->StartStage(4);
  EXPECT_NEAR(Speed(stage->planet), 0.2f - 0.1f * c.after, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Limits, StageSkill,
                         ::testing::Values(SkillCase{"WinFromHalf", 0.5f, true, 0.6f},
                                           SkillCase{"WinToOne", 0.95f, true, 1.0f},
                                           SkillCase{"WinAtOne", 1.0f, true, 1.0f},
                                           SkillCase{"LossFromHalf", 0.5f, false, 0.3f},
                                           SkillCase{"LossToZero", 0.1f, false, 0.0f},
                                           SkillCase{"LossAtZero", 0.0f, false, 0.0f},
                                           SkillCase{"LossFromOne", 1.0f, false, 0.8f}),
                         [](const ::testing::TestParamInfo<SkillCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Stage, LoadsItsFourSoundsOnlyWithASoundSystem) {
  auto loud = MakeStage(1);
  // With a sound system all four sounds load, and the two pairs checked are distinct objects.
  for (CSound* sound : {loud->alienSound, loud->homeSound, loud->deadSound, loud->bounceSound}) {
    EXPECT_NE(sound, nullptr);
  }
  EXPECT_NE(loud->alienSound, loud->homeSound);
  EXPECT_NE(loud->deadSound, loud->bounceSound);

  auto silent = MakeStage(1, false);
  for (CSound* sound :
       {silent->alienSound, silent->homeSound, silent->deadSound, silent->bounceSound}) {
    EXPECT_EQ(sound, nullptr);
  }
}

// Each sound comes from its own file: with only that file in data/, only its sound loads.
TEST_F(Stage, EachSoundComesFromItsOwnFile) {
  // Pairs a sound file with a pointer to the member that should hold its sound.
  struct FileCase {
    const char* file;
    CSound* CTethermoonMode::*sound;
  };
  const FileCase cases[] = {{kAlienSoundFile, &CTethermoonMode::alienSound},
                            {kHomeSoundFile, &CTethermoonMode::homeSound},
                            {kDeadSoundFile, &CTethermoonMode::deadSound},
                            {kBounceSoundFile, &CTethermoonMode::bounceSound}};
  const std::filesystem::path previous = std::filesystem::current_path();
  for (const FileCase& c : cases) {
    // The process id in the folder name keeps concurrent test processes apart.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tethermoon-onesound-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "data");
    ASSERT_TRUE(WriteToneWav((folder / c.file).string(), 0.02, 0.5));
    // The working directory is changed only for the constructor and restored at once, so later
    // checks and tests run in the previous folder.
    std::filesystem::current_path(folder);
    auto stage = std::make_unique<CTethermoonMode>(&viewState, world, SoundFixture::System(), 1u);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    for (const FileCase& other : cases) {
      // Only the member belonging to the one file present may be non-null.
      EXPECT_EQ((*stage).*other.sound != nullptr, other.sound == c.sound)
          << c.file << " alone, looking at the sound of " << other.file;
    }
  }
}

TEST_F(Stage, MissingSoundFilesLeaveTheStageSilent) {
  // An empty folder, so none of the sound files can be found.
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("tethermoon-nosound-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(empty);
  auto stage = std::make_unique<CTethermoonMode>(&viewState, world, SoundFixture::System(), 1u);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(empty);

  for (CSound* sound : {stage->alienSound, stage->homeSound, stage->deadSound, stage->bounceSound}) {
    EXPECT_EQ(sound, nullptr);
  }
  // A rescue that wins the stage goes on in silence.
  Settle(*stage);
  PlaceStill(stage->refugees[0], 0.5f, 0.3f);
  const unsigned int plays = SoundFixture::Plays();
  // Stage 1's single refugee sitting on the planet meets the quota.
  EXPECT_TRUE(Run(*stage, 1, 0.0625f));
  EXPECT_TRUE(stage->stageWon);
  EXPECT_EQ(SoundFixture::Plays(), plays);
}

TEST_F(Stage, DestructorDeletesTheBannersReleasesTheSoundsAndLeavesTheEntitiesInTheWorld) {
  auto stage = MakeStage(3);
  AddAlien(*stage, 0.8f, 0.2f);
  const unsigned int won = stage->wonTexture;
  const unsigned int lost = stage->lostTexture;
  EXPECT_NE(won, lost);
  EXPECT_TRUE(glIsTexture(won));
  EXPECT_TRUE(glIsTexture(lost));
  const std::vector<CGameEntity*> entities = world->entities;
  const int sounds = CSound::LiveCount();

  // Deleted through a CGameMode pointer, the way a caller holding the mode by its base type would
  // delete it.
  delete static_cast<CGameMode*>(stage.release());

  EXPECT_FALSE(glIsTexture(won));
  EXPECT_FALSE(glIsTexture(lost));
  // Exactly four sounds are released.
  EXPECT_EQ(CSound::LiveCount(), sounds - 4) << "its four sounds released";
  EXPECT_EQ(world->entities, entities);
  // The destructor leaves the world's entities in place and does not start any fade.
  for (CGameEntity* entity : entities) EXPECT_LE(entity->fadeTimer, 0.0f);
}

}  // namespace
