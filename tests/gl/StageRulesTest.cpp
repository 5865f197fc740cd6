/*
 * Checks the rules a running CTethermoonMode stage keeps from frame to frame: walls ageing out,
 * the planet's bounces and their sound cooldown, rescues and alien kills, winning and losing,
 * alien arrivals, the time bar, the pause after a stage and leaving for the menu. Each test builds
 * a stage with MakeStage and Settle, places entities with PlaceStill and AddAlien, steps it with
 * Run or Update, and then compares fields, list contents and SoundFixture::Plays counts. Frame
 * steps are powers of two, so summed times are exact and EXPECT_EQ can compare them. Where the
 * stage draws random positions, the test reseeds srand, predicts the draws with UnitOf(rand()),
 * and reseeds again so the stage sees the same sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ModeTest.h"
#include "modes/MenuMode.h"
#include "modes/TethermoonMode.h"
#include "shared/KeyCodes.h"
#include "world/Alien.h"
#include "world/Planet.h"
#include "world/Refugee.h"

namespace {

// 1/16 s, so 16 frames make exactly one second and 79 frames make exactly 4.9375 s.
const float kDt = 0.0625f;         // seconds: a frame step that sums without rounding
// The pause tests count the ending frame as 1, run 9 more frames and then kPauseFrames - 11
// frames, which reaches frame 95; one further frame is the 96th, where the next stage begins.
const int kPauseFrames = 96;       // 6 s of kDt, the frame that ends a stage included
// 10 × 0.0625 = 0.625, which is also exact in binary, so bar values after whole frames compare
// exactly.
const float kBarStep = 10 * kDt;   // the time bar's change per frame after a stage

bool Vanishing(const CGameEntity* entity, float seconds) {
  return entity->fadeTimer == seconds && entity->fadeDuration == seconds;
}

// Membership by pointer identity, used to ask whether a stage list still refers to a given entity.
template <typename T>
bool Holds(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Counts aliens through the world's own entity list, separately from the stage's aliens list; each
// successful dynamic_cast adds one, because true converts to 1.
int AliensInWorld(const CGameWorld* world) {
  int count = 0;
  for (CGameEntity* entity : world->entities) count += dynamic_cast<CAlien*>(entity) != nullptr;
  return count;
}

// Shared fixture for the stage rule tests, adding two walls that the tests copy into a stage.
class StageRules : public StageTest {
 protected:
  // A wall below the planet at (0.5, 0.3): one step of kDt at (0, 0.1) or faster
  // brings the planet into it.
  const Wall kFloor{0.4f, 0.32f, 0.6f, 0.32f, 5.0f};
  // A wall far to the right of and above the planet's start at (0.5, 0.3), for tests that need a
  // wall the planet never reaches.
  const Wall kFarWall{0.85f, 0.1f, 0.95f, 0.1f, 5.0f};
};

// --- Walls -------------------------------------------------------------------------

TEST_F(StageRules, WallsAgeAndGoOnceTheirLifeIsZeroOrLessWithoutSkippingAny) {
  // Stage 1 has no aliens, so only the walls' ages change in these frames.
  auto stage = MakeStage(1);
  Settle(*stage);
  // After one 0.1 s frame the lives become 0, 0, 1.9, 0, 2.9 and -0.05, so four walls go,
  // including the adjacent first two, and only the walls at indices 2 and 4 remain.
  const float lives[] = {0.1f, 0.1f, 2.0f, 0.1f, 3.0f, 0.05f};
  for (float life : lives) {
    Wall wall = kFarWall;
    wall.life = life;
    stage->walls.push_back(wall);
  }
  // Index 1 is marked with 0.86 and index 4 with 0.87, while index 2 keeps 0.85, so the x1 values
  // show which walls survived and that their order is kept.
  stage->walls[1].x1 = 0.86f;  // tell them apart
  stage->walls[4].x1 = 0.87f;
  ASSERT_TRUE(Run(*stage, 1, 0.1f));
  ASSERT_EQ(stage->walls.size(), 2u);
  EXPECT_FLOAT_EQ(stage->walls[0].life, 1.9f);
  EXPECT_EQ(stage->walls[0].x1, 0.85f);
  EXPECT_FLOAT_EQ(stage->walls[1].life, 2.9f);
  EXPECT_EQ(stage->walls[1].x1, 0.87f);
}

TEST_F(StageRules, AWallGoesInTheFrameItsLifeFallsToExactlyZero) {
  auto stage = MakeStage(1);
  Settle(*stage);
  Wall wall = kFarWall;
  wall.life = 0.25f;
  stage->walls.push_back(wall);
  // 0.25 - 0.125 leaves 0.125 with the wall still present; the second frame brings the life to
  // exactly 0, which is enough to remove it.
  ASSERT_TRUE(Run(*stage, 1, 0.125f));
  ASSERT_EQ(stage->walls.size(), 1u);
  EXPECT_EQ(stage->walls[0].life, 0.125f);
  ASSERT_TRUE(Run(*stage, 1, 0.125f));
  EXPECT_TRUE(stage->walls.empty());
}

TEST_F(StageRules, ADraggedWallLivesUntilItsFramesAddUpToFiveSeconds) {
  auto stage = MakeStage(1);
  Settle(*stage);
  // A press at (0.85, 0.1) followed by a release at (0.95, 0.1) drags out one wall; the last
  // HandleInput argument separates the press (false) from the release (true).
  viewState.mouseX = 0.85f;
  viewState.mouseY = 0.1f;
  stage->HandleInput(KEY_MOUSE_LEFT, 0, 0, false);
  viewState.mouseX = 0.95f;
  stage->HandleInput(KEY_MOUSE_LEFT, 0, 0, true);
  ASSERT_EQ(stage->walls.size(), 1u);
  ASSERT_TRUE(Run(*stage, 79, kDt));  // 4.9375 s
  ASSERT_EQ(stage->walls.size(), 1u);
  // 5 - 4.9375 = 0.0625, which is exactly one more frame, so the next Run brings the life to zero.
  EXPECT_EQ(stage->walls[0].life, kDt);
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_TRUE(stage->walls.empty());
}

// --- The planet's bounces ------------------------------------------------------------

TEST_F(StageRules, TwoBouncesInOneFrameMakeOneSound) {
  auto stage = MakeStage(1);
  Settle(*stage);
  stage->walls.push_back(kFloor);
  // A vertical wall at x 0.52 that the planet reaches in the same frame as the floor.
  stage->walls.push_back(Wall{0.52f, 0.2f, 0.52f, 0.4f, 5.0f});  // to the planet's right
  stage->planet->vx = 0.1f;
  stage->planet->vy = 0.1f;
  // The number of plays before the frame, so that only sounds from this frame are counted.
  const unsigned int plays = SoundFixture::Plays();
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_FLOAT_EQ(stage->planet->vx, -0.1f);  // turned by both walls
  EXPECT_FLOAT_EQ(stage->planet->vy, -0.1f);
  EXPECT_EQ(SoundFixture::Plays(), plays + 1);
  // The one bounce sound starts a half-second cooldown.
  EXPECT_EQ(stage->bounceCooldown, 0.5f);
}

TEST_F(StageRules, ABounceWithinHalfASecondOfABounceSoundIsSilent) {
  auto stage = MakeStage(1);
  Settle(*stage);
  stage->walls.push_back(kFloor);
  CPlanet* planet = stage->planet;
  // One frame of 0.1 s in which the planet bounces off the floor, or stands still.
  auto frame = [&](bool bounce) {
    PlaceStill(planet, 0.5f, 0.3f);
    if (bounce) planet->vy = 0.1f;
    const unsigned int plays = SoundFixture::Plays();
    EXPECT_TRUE(Run(*stage, 1, 0.1f));
    if (bounce) {
      EXPECT_LT(planet->vy, 0.0f);
    }
    // Returns the number of sounds played during this one frame.
    return SoundFixture::Plays() - plays;
  };
  // The first bounce sounds and starts the 0.5 s cooldown, which keeps counting down through still
  // frames. The bounce at 0.3 s still reverses vy but is silent. The bounce at 0.7 s sounds again,
  // which shows that the silent bounce did not restart the cooldown.
  EXPECT_EQ(frame(true), 1u);
  EXPECT_EQ(frame(false), 0u);
  EXPECT_EQ(frame(false), 0u);
  EXPECT_EQ(frame(true), 0u);  // 0.3 s after the sound
  EXPECT_EQ(frame(false), 0u);
  EXPECT_EQ(frame(false), 0u);
  EXPECT_EQ(frame(false), 0u);
  EXPECT_EQ(frame(true), 1u);  // 0.7 s after it
}

// --- Rescues and deaths --------------------------------------------------------------

TEST_F(StageRules, ARefugeeOnThePlanetAndAnAlienIsSavedAndTheAlienKillsAnother) {
  // Four refugees and two to save, so a single rescue does not win and play continues after the
  // frame.
  auto stage = MakeStage(4);  // 2 to save
  Settle(*stage);
  CRefugee* saved = stage->refugees[0];
  CRefugee* killed = stage->refugees[1];
  PlaceStill(saved, 0.5f, 0.3f);
  // The alien overlaps both the rescued refugee and the one to be killed, but not refugees 2 and
  // 3.
  CAlien* alien = AddAlien(*stage, 0.5f, 0.315f);  // touches both refugees, not 2 and 3
  PlaceStill(killed, 0.5f, 0.332f);                // touches the alien, not the planet
  const unsigned int plays = SoundFixture::Plays();

  ASSERT_TRUE(Run(*stage, 1, kDt));

  // The alien also touches the rescued refugee, which is first in the list, yet it kills the other
  // one. The rescue therefore takes that refugee out of play before the alien picks its victim.
  // All three entities start a 0.5 s fade.
  EXPECT_TRUE(Vanishing(saved, 0.5f));
  EXPECT_TRUE(Vanishing(killed, 0.5f));
  EXPECT_TRUE(Vanishing(alien, 0.5f));
  // The quota drops by one for the rescue and not for the death.
  EXPECT_EQ(stage->refugeesToSave, 1u);
  ASSERT_EQ(stage->refugees.size(), 2u);
  EXPECT_FALSE(Holds(stage->refugees, saved));
  EXPECT_FALSE(Holds(stage->refugees, killed));
  // The alien is spent on its kill and leaves the stage's list.
  EXPECT_TRUE(stage->aliens.empty());
  EXPECT_EQ(SoundFixture::Plays(), plays + 2);  // home, then dead
  EXPECT_FALSE(stage->stageWon);
  EXPECT_NE(stage->planet, nullptr);
}

TEST_F(StageRules, AnAlienTouchingTwoRefugeesKillsOnlyTheFirstInTheList) {
  auto stage = MakeStage(4);
  Settle(*stage);
  CRefugee* first = stage->refugees[0];
  CRefugee* second = stage->refugees[1];
  CAlien* alien = AddAlien(*stage, 0.2f, 0.5f);
  // The first refugee is 0.015 from the alien and the second sits on it, but list order decides
  // which one is killed, not distance.
  PlaceStill(first, 0.215f, 0.5f);  // listed first, though further away
  PlaceStill(second, 0.2f, 0.5f);
  const unsigned int plays = SoundFixture::Plays();

  ASSERT_TRUE(Run(*stage, 1, kDt));

  EXPECT_TRUE(Vanishing(first, 0.5f));
  // A fadeTimer at or below zero means the second refugee is not fading.
  EXPECT_LE(second->fadeTimer, 0.0f);
  ASSERT_EQ(stage->refugees.size(), 3u);
  // The dead refugee's removal shifts the survivor to the front of the list.
  EXPECT_EQ(stage->refugees[0], second);
  EXPECT_TRUE(Vanishing(alien, 0.5f));
  EXPECT_TRUE(stage->aliens.empty());
  // A death leaves the quota unchanged.
  EXPECT_EQ(stage->refugeesToSave, 2u);
  EXPECT_EQ(SoundFixture::Plays(), plays + 1);

  // The survivor is killed by the next alien that reaches it.
  CAlien* next = AddAlien(*stage, 0.205f, 0.5f);
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_TRUE(Vanishing(second, 0.5f));
  EXPECT_TRUE(Vanishing(next, 0.5f));
}

struct TouchCase {
  const char* name;
  // Negative values overlap and zero means the circles just meet.
  float gap;  // distance between the centres less the sum of the radii
  bool touches;
};

// Gives gtest the case name to print in failure messages.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

// Parameterised over touch distances; each case runs both a rescue check and an alien check.
class StageTouch : public StageTest, public ::testing::WithParamInterface<TouchCase> {};

// Radii and positions that are exact in binary, so that the distance is exactly
// the sum of the radii plus the gap.
TEST_P(StageTouch, OnlyCentresCloserThanTheSumOfTheRadiiTouch) {
  // In the first half, a planet of radius 0.25 at y 0.25 and a refugee of radius 0.125 at y 0.625
  // + gap have centres 0.375 + gap apart, against a radius sum of 0.375. A rescue touch wins stage
  // 3, because its quota is one.
  const TouchCase& c = GetParam();
  auto stage = MakeStage(3);
  Settle(*stage);
  stage->planet->radius = 0.25f;
  PlaceStill(stage->planet, 0.5f, 0.25f);
  CRefugee* refugee = stage->refugees[0];
  refugee->radius = 0.125f;
  PlaceStill(refugee, 0.5f, 0.625f + c.gap);
  // The other two refugees are moved away from the planet and from each other: both go to (0.9,
  // 0.7), and then the third is moved on to (0.1, 0.7).
  for (CRefugee* other : {stage->refugees[1], stage->refugees[2]}) PlaceStill(other, 0.9f, 0.7f);
  PlaceStill(stage->refugees[2], 0.1f, 0.7f);
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_EQ(stage->stageWon, c.touches);

  // An alien of radius 0.125 at the same gap from another refugee.
  auto hunted = MakeStage(3);
  Settle(*hunted);
  // The planet is moved to (0.2, 0.2) so that it cannot rescue the prey and hide the kill.
  PlaceStill(hunted->planet, 0.2f, 0.2f);
  CAlien* alien = AddAlien(*hunted, 0.5f, 0.25f);
  alien->radius = 0.125f;
  CRefugee* prey = hunted->refugees[1];
  prey->radius = 0.125f;
  // Alien and prey both have radius 0.125, so their centres are 0.25 + gap apart against a radius
  // sum of 0.25.
  PlaceStill(prey, 0.5f, 0.5f + c.gap);
  ASSERT_TRUE(Run(*hunted, 1, kDt));
  // The prey is killed, and so leaves the list, only when the gap is negative.
  EXPECT_EQ(!Holds(hunted->refugees, prey), c.touches);
}

// Each case's name becomes its test name. JustInside uses -1/1024, which is exact in binary, so
// the touch check sees a distance just below the sum.
INSTANTIATE_TEST_SUITE_P(Gaps, StageTouch,
                         ::testing::Values(TouchCase{"Overlapping", -0.0625f, true},
                                           TouchCase{"JustInside", -1.0f / 1024, true},
                                           TouchCase{"ExactlyTheSum", 0.0f, false},
                                           TouchCase{"Apart", 0.0625f, false}),
                         [](const ::testing::TestParamInfo<TouchCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(StageRules, TheRescueThatMeetsTheQuotaWinsAndEndsTheRescues) {
  // Stage 3 has three refugees and a quota of one.
  auto stage = MakeStage(3);  // 1 to save
  Settle(*stage);
  CRefugee* saved = stage->refugees[0];
  CRefugee* alsoOnPlanet = stage->refugees[1];
  CRefugee* third = stage->refugees[2];
  PlaceStill(saved, 0.5f, 0.3f);
  // A second refugee also touching the planet; only the first rescue in the frame counts, and the
  // second is left in play.
  PlaceStill(alsoOnPlanet, 0.505f, 0.3f);
  CAlien* alien = AddAlien(*stage, 0.8f, 0.2f);
  const unsigned int plays = SoundFixture::Plays();

  ASSERT_TRUE(Run(*stage, 1, kDt));

  EXPECT_TRUE(stage->stageWon);
  EXPECT_EQ(stage->refugeesToSave, 0u);
  // The win raises skill from 0.5 to 0.6.
  EXPECT_FLOAT_EQ(stage->skill, 0.6f);
  EXPECT_TRUE(Vanishing(saved, 0.5f));
  EXPECT_EQ(stage->refugees, (std::vector<CRefugee*>{alsoOnPlanet, third}));
  EXPECT_LE(alsoOnPlanet->fadeTimer, 0.0f);
  // On a win the alien starts a 2 s fade instead of the 0.5 s fade of a kill.
  EXPECT_TRUE(Vanishing(alien, 2.0f));
  EXPECT_TRUE(stage->aliens.empty());
  ASSERT_NE(stage->planet, nullptr);
  // The planet stays in play and does not fade after a win.
  EXPECT_LE(stage->planet->fadeTimer, 0.0f);
  EXPECT_EQ(SoundFixture::Plays(), plays + 1);

  // After the win nobody is saved, killed or brought in.
  CAlien* late = AddAlien(*stage, third->x, third->y);
  // 32 frames are 2 s of the pause after the win. The late alien sits on the third refugee, yet no
  // rescue, kill, arrival or sound happens.
  ASSERT_TRUE(Run(*stage, 32, kDt));
  EXPECT_TRUE(Holds(stage->refugees, alsoOnPlanet));
  EXPECT_TRUE(Holds(stage->refugees, third));
  EXPECT_LE(late->fadeTimer, 0.0f);
  // Only the late alien is listed: the earlier alien left the list in the winning frame, and the
  // late one stays because nothing kills or spends it.
  EXPECT_EQ(stage->aliens.size(), 1u);
  EXPECT_EQ(SoundFixture::Plays(), plays + 1);
}

TEST_F(StageRules, WithThreeRefugeesAndTwoToSaveTheSecondDeathLosesAndStillSounds) {
  auto stage = MakeStage(3);
  Settle(*stage);
  // A quota of two with three refugees, so the first death leaves exactly enough refugees and the
  // second death loses.
  stage->refugeesToSave = 2;
  CRefugee* r0 = stage->refugees[0];
  CRefugee* r1 = stage->refugees[1];
  CRefugee* r2 = stage->refugees[2];
  AddAlien(*stage, r0->x, r0->y);
  unsigned int plays = SoundFixture::Plays();
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_EQ(stage->refugees.size(), 2u);  // two left for two needed: play goes on
  EXPECT_NE(stage->planet, nullptr);
  // An ordinary frame takes exactly kDt off the 60 s bar.
  EXPECT_EQ(stage->timeBar, 60.0f - kDt);
  EXPECT_EQ(SoundFixture::Plays(), plays + 1);

  CAlien* bystander = AddAlien(*stage, 0.8f, 0.2f);
  CAlien* killer = AddAlien(*stage, r1->x, r1->y);
  CPlanet* planet = stage->planet;
  // A countdown of zero makes an alien arrive in the coming frame, which is also the losing frame.
  stage->alienCountdown = 0.0f;
  plays = SoundFixture::Plays();
  // Seeds, predicts the two draws for the arriving alien's x and y, then reseeds so the stage's
  // frame repeats them.
  srand(21);
  const float x = UnitOf(rand());
  const float y = UnitOf(rand()) * viewState.aspect;
  srand(21);
  ASSERT_TRUE(Run(*stage, 1, kDt));

  EXPECT_FALSE(stage->stageWon);
  // A loss lowers skill from 0.5 to 0.3.
  EXPECT_FLOAT_EQ(stage->skill, 0.3f);
  EXPECT_TRUE(stage->refugees.empty());
  EXPECT_TRUE(Vanishing(r1, 0.5f));
  // The remaining refugee and the planet fade over 2 s, while the killed refugee fades over 0.5 s,
  // as in any kill.
  EXPECT_TRUE(Vanishing(r2, 2.0f));
  EXPECT_TRUE(Vanishing(planet, 2.0f));
  EXPECT_EQ(stage->planet, nullptr);
  // The quota keeps its value of 2 after the loss.
  EXPECT_EQ(stage->refugeesToSave, 2u);
  EXPECT_TRUE(Vanishing(killer, 0.5f));
  // The bystander stays; an alien still arrives in the losing frame, x drawn before y.
  ASSERT_EQ(stage->aliens.size(), 2u);
  EXPECT_EQ(stage->aliens[0], bystander);
  EXPECT_LE(bystander->fadeTimer, 0.0f);
  EXPECT_EQ(stage->aliens[1]->x, x);
  EXPECT_EQ(stage->aliens[1]->y, y);
  EXPECT_EQ(stage->aliens[1]->radius, 0.01f);
  // The arrival resets the countdown to the stage's full interval.
  EXPECT_EQ(stage->alienCountdown, stage->alienInterval);
  EXPECT_EQ(SoundFixture::Plays(), plays + 2);  // dead, then alien
}

// --- Aliens --------------------------------------------------------------------------

TEST_F(StageRules, StageOneNeverSeesAnAlien) {
  auto stage = MakeStage(1);
  Settle(*stage);
  // Even with the countdown at zero, 30 s of frames bring no alien, and the bar falls from 60 to
  // exactly 30.
  stage->alienCountdown = 0.0f;
  const unsigned int plays = SoundFixture::Plays();
  ASSERT_TRUE(Run(*stage, 480, kDt));  // 30 s
  EXPECT_TRUE(stage->aliens.empty());
  EXPECT_EQ(AliensInWorld(world), 0);
  EXPECT_EQ(SoundFixture::Plays(), plays);
  EXPECT_EQ(stage->timeBar, 30.0f);
}

TEST_F(StageRules, OnStageTwoTheNextAlienComesAnIntervalAfterTheFirstIsSpent) {
  auto stage = MakeStage(2);
  Settle(*stage);
  // Stage 2 allows one alien at a time, with an interval of 9 s.
  stage->alienCountdown = 0.0f;
  unsigned int plays = SoundFixture::Plays();
  srand(33);
  const float x = UnitOf(rand());
  const float y = UnitOf(rand()) * viewState.aspect;
  srand(33);
  ASSERT_TRUE(Run(*stage, 1, kDt));
  ASSERT_EQ(stage->aliens.size(), 1u);
  CAlien* first = stage->aliens[0];
  EXPECT_EQ(first->x, x);
  EXPECT_EQ(first->y, y);
  EXPECT_EQ(stage->alienCountdown, 9.0f);
  EXPECT_EQ(SoundFixture::Plays(), plays + 1);

  // While it is in play the countdown stands still.
  PlaceStill(first, 0.8f, 0.2f);
  ASSERT_TRUE(Run(*stage, 32, kDt));
  EXPECT_EQ(stage->alienCountdown, 9.0f);
  EXPECT_EQ(stage->aliens.size(), 1u);

  // Spent on a refugee: 9 s from that frame on, the next arrives.
  PlaceStill(stage->refugees[0], 0.8f, 0.2f);
  plays = SoundFixture::Plays();
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_TRUE(Vanishing(first, 0.5f));
  EXPECT_TRUE(stage->aliens.empty());
  EXPECT_EQ(stage->refugees.size(), 1u);
  // The countdown already runs in the frame that spends the alien, so that frame plus 142 frames
  // are 143 × 0.0625 = 8.9375 s, which leaves exactly kDt of the 9 s.
  ASSERT_TRUE(Run(*stage, 142, kDt));
  EXPECT_TRUE(stage->aliens.empty());
  EXPECT_EQ(stage->alienCountdown, kDt);
  EXPECT_EQ(SoundFixture::Plays(), plays + 1);
  // This frame brings the countdown to zero; the alien arrives and the countdown is reset to 9.
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_EQ(stage->aliens.size(), 1u);
  EXPECT_EQ(stage->alienCountdown, 9.0f);
  EXPECT_EQ(SoundFixture::Plays(), plays + 2);
}

// --- The time bar and the pause after a stage ----------------------------------------

TEST_F(StageRules, TheTimeBarRunningOutChangesNothing) {
  auto stage = MakeStage(2);
  Settle(*stage);
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_EQ(stage->timeBar, 60.0f - kDt);
  // 0.03 runs out within the first of these 16 frames, and the bar then stays at zero.
  stage->timeBar = 0.03f;
  ASSERT_TRUE(Run(*stage, 16, kDt));
  EXPECT_EQ(stage->timeBar, 0.0f);
  EXPECT_EQ(stage->refugees.size(), 2u);
  EXPECT_EQ(stage->refugeesToSave, 1u);
  EXPECT_FALSE(stage->stageWon);
  EXPECT_EQ(stage->stageNumber, 2u);
  // An empty bar neither loses nor starts the after-stage pause, so its timer stays at 6.
  EXPECT_EQ(stage->afterStageTimer, 6.0f);
}

TEST_F(StageRules, AfterAWinTheBarEmptiesTenTimesFasterAndTheNextStageBeginsSixSecondsOn) {
  auto stage = MakeStage(2);
  Settle(*stage);
  // 16 frames make one second, so the bar is at exactly 59.
  ASSERT_TRUE(Run(*stage, 16, kDt));
  EXPECT_EQ(stage->timeBar, 59.0f);
  CRefugee* left = stage->refugees[1];
  PlaceStill(stage->refugees[0], 0.5f, 0.3f);
  ASSERT_TRUE(Run(*stage, 1, kDt));
  ASSERT_TRUE(stage->stageWon);
  // In the winning frame the bar drops by kBarStep instead of kDt, and the pause timer starts
  // counting.
  EXPECT_EQ(stage->timeBar, 59.0f - kBarStep);
  EXPECT_EQ(stage->afterStageTimer, 6.0f - kDt);

  // The planet still bounces, with its sound; the refugee left is not saved.
  PlaceStill(left, 0.5f, 0.3f);
  // The floor sits under the planet, which still rests at (0.5, 0.3), so vy 0.1 makes it bounce
  // during the pause.
  stage->walls.push_back(kFloor);
  stage->planet->vy = 0.1f;
  const unsigned int plays = SoundFixture::Plays();
  ASSERT_TRUE(Run(*stage, 9, kDt));
  EXPECT_EQ(SoundFixture::Plays(), plays + 1);
  EXPECT_TRUE(Holds(stage->refugees, left));
  // 59 - 6.25 = 52.75 after ten frames at kBarStep each.
  EXPECT_EQ(stage->timeBar, 59.0f - 10 * kBarStep);

  // 52.75 / 0.625 is about 84.4, so the bar reaches zero within these 85 frames and stays there
  // while stage 2 is still current.
  ASSERT_TRUE(Run(*stage, kPauseFrames - 11, kDt));
  EXPECT_EQ(stage->stageNumber, 2u);
  EXPECT_EQ(stage->timeBar, 0.0f);
  EXPECT_TRUE(stage->aliens.empty());
  // The 96th frame counted from the win, 6 s in, begins stage 3 with fresh refugees, no walls, and
  // the old refugee fading over 1 s.
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_EQ(stage->stageNumber, 3u);
  EXPECT_EQ(stage->timeBar, 60.0f);
  EXPECT_EQ(stage->afterStageTimer, 6.0f);
  EXPECT_FALSE(stage->stageWon);
  EXPECT_EQ(stage->refugees.size(), 3u);
  EXPECT_TRUE(stage->walls.empty());
  EXPECT_TRUE(Vanishing(left, 1.0f));
}

TEST_F(StageRules, AfterALossTheBarRefillsTenTimesFasterAndTheSameStageBeginsAgain) {
  auto stage = MakeStage(1);
  Settle(*stage);
  stage->timeBar = 20.0f;
  CAlien* roaming = AddAlien(*stage, 0.8f, 0.2f);
  // An alien on stage 1's only refugee kills it, which leaves none for a quota of one, so the
  // stage is lost in this frame.
  AddAlien(*stage, stage->refugees[0]->x, stage->refugees[0]->y);
  stage->walls.push_back(kFarWall);
  ASSERT_TRUE(Run(*stage, 1, kDt));
  ASSERT_FALSE(stage->stageWon);
  ASSERT_TRUE(stage->refugees.empty());
  EXPECT_EQ(stage->planet, nullptr);
  // The losing frame takes the usual kDt off the bar and also adds one kBarStep.
  EXPECT_EQ(stage->timeBar, 20.0f - kDt + kBarStep);

  ASSERT_TRUE(Run(*stage, 9, kDt));
  EXPECT_EQ(stage->timeBar, 20.0f - kDt + 10 * kBarStep);
  EXPECT_EQ(stage->walls.size(), 1u);  // walls go on ageing with no planet
  // 10 frames of kDt leave exactly 4.375 s of wall life.
  EXPECT_EQ(stage->walls[0].life, 5.0f - 10 * kDt);
  EXPECT_EQ(stage->aliens, (std::vector<CAlien*>{roaming}));

  // 19.9375 plus 95 × 0.625 is far over 60, so the bar stops at exactly 60 before the pause ends.
  ASSERT_TRUE(Run(*stage, kPauseFrames - 11, kDt));
  EXPECT_EQ(stage->timeBar, 60.0f);
  EXPECT_EQ(stage->stageNumber, 1u);
  EXPECT_EQ(stage->planet, nullptr);
  // After a loss the 96th frame restarts stage 1 with a new planet and refugee, and the roaming
  // alien left over from the lost stage fades over 1 s.
  ASSERT_TRUE(Run(*stage, 1, kDt));
  EXPECT_EQ(stage->stageNumber, 1u);
  EXPECT_NE(stage->planet, nullptr);
  EXPECT_EQ(stage->refugees.size(), 1u);
  EXPECT_EQ(stage->timeBar, 60.0f);
  EXPECT_TRUE(stage->aliens.empty());
  EXPECT_TRUE(Vanishing(roaming, 1.0f));
}

struct PauseExitCase {
  const char* name;
  bool win;
  int quitFrame;  // the frame of the pause, the stage's last counted as 1, that sees Escape
  // The stage number the menu is expected to receive.
  unsigned int menuStage;
};

void PrintTo(const PauseExitCase& c, std::ostream* os) { *os << c.name; }

class StagePauseExit : public StageTest, public ::testing::WithParamInterface<PauseExitCase> {};

TEST_P(StagePauseExit, EscapeGivesTheMenuTheStagePlayedOrTheOneJustBegun) {
  // For a win, one refugee on the planet meets stage 2's quota. For a loss, an alien on each of
  // the two refugees leaves none.
  const PauseExitCase& c = GetParam();
  auto stage = MakeStage(2);
  Settle(*stage);
  if (c.win) {
    PlaceStill(stage->refugees[0], 0.5f, 0.3f);
  } else {
    for (CRefugee* refugee : stage->refugees) AddAlien(*stage, refugee->x, refugee->y);
  }
  // Update returns nullptr while the stage goes on; frames before the quit frame must not switch
  // mode.
  for (int frame = 1; frame < c.quitFrame; ++frame) ASSERT_EQ(stage->Update(kDt), nullptr);
  stage->HandleInput(KEY_ESCAPE, 0, 0, true);
  // The returned mode is owned by the caller, so unique_ptr deletes it when the test ends.
  std::unique_ptr<CGameMode> next(stage->Update(kDt));
  auto* menu = dynamic_cast<CMenuMode*>(next.get());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->stageNumber, c.menuStage);
  EXPECT_EQ(menu->view, &viewState);
  EXPECT_EQ(menu->world, world);
  EXPECT_EQ(menu->soundSystem, SoundFixture::System());
}

// Only an Escape that arrives on the pause's last frame after a win is expected to give stage 3,
// the stage that frame begins; a loss restarts stage 2, so the lost cases both give 2.
INSTANTIATE_TEST_SUITE_P(Pauses, StagePauseExit,
                         ::testing::Values(PauseExitCase{"WonEndingFrame", true, 1, 2},
                                           PauseExitCase{"WonDuringPause", true, 40, 2},
                                           PauseExitCase{"WonLastFrame", true, kPauseFrames, 3},
                                           PauseExitCase{"LostDuringPause", false, 40, 2},
                                           PauseExitCase{"LostLastFrame", false, kPauseFrames, 2}),
                         [](const ::testing::TestParamInfo<PauseExitCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(StageRules, LeavingKeepsTheStagesEntitiesMovingBehindTheMenuUntilTheNextStage) {
  auto stage = MakeStage(5);
  Settle(*stage);
  // Stage 5 makes a planet, five refugees and this alien, seven entities in all; the alien's vx
  // shows whether anything still moves the entities later.
  CAlien* alien = AddAlien(*stage, 0.8f, 0.2f);
  alien->vx = 0.1f;
  stage->skill = 0.9f;
  stage->HandleInput(KEY_ESCAPE, 0, 0, false);
  ASSERT_EQ(stage->Update(kDt), nullptr);  // pressing Escape does nothing
  stage->HandleInput(KEY_ESCAPE, 0, 0, true);
  std::unique_ptr<CGameMode> menu(stage->Update(kDt));
  ASSERT_NE(menu, nullptr);
  // The menu is handed the stage being played.
  ASSERT_EQ(dynamic_cast<CMenuMode*>(menu.get())->stageNumber, 5u);
  const std::vector<CGameEntity*> left = world->entities;
  ASSERT_EQ(left.size(), 7u);
  // The stage is destroyed before the menu updates, so any movement after this comes from the menu
  // alone.
  stage.reset();

  const float x = alien->x;
  ASSERT_EQ(menu->Update(kDt), nullptr);
  EXPECT_EQ(world->entities, left);
  // One menu frame moves the alien by vx × kDt and starts no fades.
  EXPECT_EQ(alien->x, x + 0.1f * kDt);
  for (CGameEntity* entity : left) EXPECT_LE(entity->fadeTimer, 0.0f);

  // Starting again: a fresh stage, skill back at 0.5, the old entities fading over 1 s.
  menu->HandleInput(KEY_SPACE, 0, 0, true);
  std::unique_ptr<CGameMode> again;
  SoundFixture::RunInSoundFolder([&] { again.reset(menu->Update(kDt)); });
  auto* fresh = dynamic_cast<CTethermoonMode*>(again.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->stageNumber, 5u);
  // Skill does not carry over from the old stage's 0.9.
  EXPECT_EQ(fresh->skill, 0.5f);
  EXPECT_EQ(fresh->soundSystem, SoundFixture::System());
  for (CGameEntity* entity : left) EXPECT_TRUE(Vanishing(entity, 1.0f));
  // The new stage adds a planet and five refugees, six entities, while the old seven remain in the
  // world and fade out.
  EXPECT_EQ(world->entities.size(), left.size() + 6);
}

}  // namespace
