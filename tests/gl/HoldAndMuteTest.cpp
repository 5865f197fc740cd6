#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "ModeTest.h"
#include "app/FrameLoop.h"
#include "app/Input.h"
#include "app/Startup.h"
#include "app/Shell.h"
#include "modes/MenuMode.h"
#include "platform/Platform.h"
#include "shared/KeyCodes.h"

namespace {

// A stage that records the events it is handed and how often it is drawn and updated.
class WatchedStage : public CTethermoonMode {
 public:
  WatchedStage(CGameWorld* world, CSoundSystem* sound, std::vector<float>* steps)
      : CTethermoonMode(&viewState, world, sound, 3), steps(steps) {}
  void HandleInput(int key, int x, int y, bool released) override {
    seen.push_back(key);
    CTethermoonMode::HandleInput(key, x, y, released);
  }
  void Draw() override {
    ++draws;
    CTethermoonMode::Draw();
  }
  CGameMode* Update(float dt) override {
    steps->push_back(dt);
    return CTethermoonMode::Update(dt);
  }
  std::vector<int> seen;  // keys, presses and releases alike
  std::vector<float>* steps;  // kept by the test: outlives a stage the loop replaces
  int draws = 0;
};

// A clock that reads what the test says.
class ScriptedClock : public CPlatform {
 public:
  uint32_t MultimediaTime() override { return now; }
  uint32_t TickCount() override { return now; }
  void Sleep1() override {}
  bool HasTerminal() override { return false; }
  void ShowWarningBox(const char*, const char*) override {}
  void RequestSwapInterval() override {}
  void ReleaseFreeMemory() override {}
  void KeepLargeBlocksInHeap() override {}
  void QuietSoundProbing() override {}
  uint32_t now = 0;
};

// The pointer's pixel position, which every event the test sends carries.
int atX = 512;
int atY = 384;

void Key(unsigned char key, bool released) {
  if (released) {
    OnKeyboardUp(key, atX, atY);
  } else {
    OnKeyboard(key, atX, atY);
  }
}
void Tap(unsigned char key) {
  Key(key, false);
  Key(key, true);
}
void Left(bool released) { OnMouse(GLUT_LEFT_BUTTON, released ? GLUT_UP : GLUT_DOWN, atX, atY); }
// The pointer to world (x, y), as a motion event.
void MoveTo(float x, float y) {
  atX = static_cast<int>(x * viewState.width);
  atY = static_cast<int>(y * viewState.width);
  OnMotion(atX, atY);
}

// The real input callbacks and display callback in front of a stage of three refugees
// with sound under SDL's dummy driver.
class Shell : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    MoveTo(0.5f, viewState.aspect * 0.5f);
    SoundFixture::RunInSoundFolder([&] { stage = new WatchedStage(world, SoundFixture::System(), &steps); });
    Settle(*stage);
    currentMode = stage;
    soundSystem = SoundFixture::System();
  }
  void TearDown() override {
    // Back to a present player, keys up, sound heard, with no mode to hand anything to.
    currentMode = nullptr;
    for (unsigned char key : {'p', 'm'}) Key(key, true);
    Left(true);
    if (StageHeld()) Tap('p');
    if (SoundMuted()) Tap('m');
    delete stage;
    soundSystem = nullptr;
    StageTest::TearDown();
  }
  // The view's pixels as the display callback leaves them in the back buffer.
  std::vector<unsigned char> Displayed() {
    OnDisplay();
    std::vector<unsigned char> pixels(static_cast<size_t>(viewState.width * viewState.height) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<int>(viewState.width), static_cast<int>(viewState.height), GL_RGB,
                 GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  WatchedStage* stage = nullptr;
  std::vector<float> steps;  // the stage's time steps, in order
};

// What a run of events through the callbacks leaves: held or not, muted or not, and the
// keys the stage saw.
struct EventsCase {
  const char* name;
  std::function<void()> send;
  bool held;
  bool muted;
  std::vector<int> seen;
};

void PrintTo(const EventsCase& c, std::ostream* out) { *out << c.name; }

class ShellEvents : public Shell, public ::testing::WithParamInterface<EventsCase> {};

TEST_P(ShellEvents, HoldMuteAndWhatTheStageSees) {
  const EventsCase& c = GetParam();
  c.send();
  EXPECT_EQ(StageHeld(), c.held);
  EXPECT_EQ(PlayHoldsStill(), c.held);
  EXPECT_EQ(SoundMuted(), c.muted);
  EXPECT_EQ(SoundFixture::System()->Muted(), c.muted);
  EXPECT_EQ(SoundFixture::System()->Held(), c.held);
  EXPECT_EQ(stage->seen, c.seen);
  EXPECT_TRUE(stage->walls.empty());
}

const int kP = 'p';
const int kShiftP = 'P';
const int kM = 'm';
const int kLeft = KEY_MOUSE_LEFT;

INSTANTIATE_TEST_SUITE_P(
    Table, ShellEvents,
    ::testing::Values(
        EventsCase{"pHolds", [] { Key('p', false); }, true, false, {kP}},
        EventsCase{"itsRepeatsDoNothing", [] { Key('p', false); Key('p', false); Key('p', false); },
                   true, false, {kP, kP, kP}},
        EventsCase{"pAgainGoesOnEitherCase", [] { Tap('p'); Tap('P'); }, false, false,
                   {kP, kP, kShiftP, kShiftP}},
        EventsCase{"aClickGoesOnAndBeginsNoWall", [] { Tap('p'); Left(false); Left(true); }, false,
                   false, {kP, kP}},
        EventsCase{"theHeldStageSeesOnlyItsKeys",
                   [] {
                     Tap('p');
                     Tap('a');
                     Tap(' ');
                     OnSpecial(GLUT_KEY_LEFT, atX, atY);
                     OnMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, atX, atY);
                     MoveTo(0.2f, 0.2f);
                     OnSpecial(GLUT_KEY_F11, atX, atY);
                     OnSpecialUp(GLUT_KEY_F11, atX, atY);
                   },
                   true, false, {kP, kP, KEY_F11, KEY_F11}},
        EventsCase{"mMutesOncePerPressAndReachesTheStage",
                   [] { Key('m', false); Key('m', false); }, false, true, {kM, kM}},
        EventsCase{"mAgainUnmutes", [] { Tap('m'); Tap('M'); }, false, false, {kM, kM, 'M', 'M'}},
        EventsCase{"mWhileHeldMutesAndStaysHeld", [] { Tap('p'); Tap('m'); }, true, true,
                   {kP, kP, kM, kM}}),
    [](const ::testing::TestParamInfo<EventsCase>& info) { return info.param.name; });

TEST_F(Shell, EscapeWhileHeldEndsTheHoldAndTheNextUpdateLeavesForTheTitle) {
  ScriptedClock clock;
  SetPlatform(&clock);
  Tap('p');
  Key(KEY_ESCAPE, false);
  EXPECT_TRUE(StageHeld());
  Key(KEY_ESCAPE, true);
  EXPECT_FALSE(StageHeld());
  EXPECT_TRUE(stage->quitRequested);
  clock.now = 5000;
  OnIdle();
  clock.now = 5016;
  OnIdle();
  SetPlatform(nullptr);
  EXPECT_EQ(steps, std::vector<float>{0.016f});
  // The loop deleted the stage it replaced by the title.
  EXPECT_NE(dynamic_cast<CMenuMode*>(currentMode), nullptr);
  delete currentMode;
  stage = nullptr;
}

// A drag begun before the hold and let go during it ends where the pointer is when the
// stage goes on.
TEST_F(Shell, ADragLetGoWhileHeldEndsWhenTheStageGoesOn) {
  MoveTo(0.2f, 0.3f);
  Left(false);
  Tap('p');
  MoveTo(0.6f, 0.4f);
  Left(true);
  EXPECT_TRUE(stage->walls.empty());
  EXPECT_TRUE(stage->dragging);
  MoveTo(0.7f, 0.5f);
  Tap('p');
  ASSERT_EQ(stage->walls.size(), 1u);
  EXPECT_NEAR(stage->walls[0].x1, 0.2f, 1e-3f);
  EXPECT_NEAR(stage->walls[0].y1, 0.3f, 1e-3f);
  EXPECT_NEAR(stage->walls[0].x2, 0.7f, 1e-3f);
  EXPECT_NEAR(stage->walls[0].y2, 0.5f, 1e-3f);
  stage->walls.clear();
}

// The first update after going on covers an ordinary frame: not the time held, and not
// the longest step that would stand for it.
TEST_F(Shell, TheFirstUpdateAfterGoingOnHasAnOrdinaryStep) {
  ScriptedClock clock;
  SetPlatform(&clock);
  previousTick = 0;
  for (uint32_t now : {1000u, 1016u}) {
    clock.now = now;
    OnIdle();
  }
  Tap('p');
  clock.now = 61000;
  Tap('p');
  for (uint32_t now : {61000u, 61016u}) {
    clock.now = now;
    OnIdle();
  }
  SetPlatform(nullptr);
  const std::vector<float> expected = {0.016f, 0.016f};
  EXPECT_EQ(steps, expected);
}

// Held, the picture is kept: redraws show it unchanged without drawing the stage or
// taking a random number, and ask for no further redraw. A resize draws afresh.
TEST_F(Shell, AHeldStageShowsTheKeptPictureWithoutDrawingOrRandomNumbers) {
  Displayed();
  stage->draws = 0;
  // The redraws GLUT makes, counted on their way to the display callback.
  static int redraws;
  redraws = 0;
  glutDisplayFunc([] {
    ++redraws;
    OnDisplay();
  });
  auto runGlut = [] {
    for (int i = 0; i < 3; ++i) glutMainLoopEvent();
  };
  Tap('p');
  runGlut();
  EXPECT_EQ(redraws, 1) << "the hold asks for one redraw, which keeps the picture";
  const int drawsToKeep = stage->draws;
  EXPECT_EQ(drawsToKeep, 1);
  Tap('m');
  runGlut();
  EXPECT_EQ(redraws, 2) << "M while held asks for one more, for its mark";
  RegisterViewCallbacks();

  const std::vector<unsigned char> first = Displayed();
  srand(77);
  const int expectedRandom = rand();
  srand(77);
  const std::vector<unsigned char> second = Displayed();
  MoveTo(0.9f, 0.1f);  // the pointer moves; the held picture does not
  const std::vector<unsigned char> third = Displayed();
  EXPECT_EQ(rand(), expectedRandom);
  EXPECT_EQ(stage->draws, drawsToKeep);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == third);

  OnReshape(800, 600);
  Displayed();
  EXPECT_EQ(stage->draws, drawsToKeep + 1);
  EnsureGlWindow();
}

// The mute mark lights the top right of the view below the time bar, only while muted.
TEST_F(Shell, TheMuteMarkShowsAtTheTopRightWhileMuted) {
  ParkStars(world);
  auto litInMark = [this] {
    const std::vector<unsigned char> pixels = Displayed();
    const int width = static_cast<int>(viewState.width);
    const int height = static_cast<int>(viewState.height);
    int lit = 0;
    // Inside the mark's rectangle, clear of its edges.
    const MenuRect mark = MutedMarkRect();
    const float insetX = mark.w / 8, insetY = mark.h / 4;
    for (int y = static_cast<int>((mark.y + insetY) * width); y < static_cast<int>((mark.y + mark.h - insetY) * width);
         ++y) {
      for (int x = static_cast<int>((mark.x + insetX) * width); x < static_cast<int>((mark.x + mark.w - insetX) * width);
           ++x) {
        const size_t at = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        if (pixels[at] > 64 || pixels[at + 1] > 64 || pixels[at + 2] > 64) ++lit;
      }
    }
    return lit;
  };
  EXPECT_EQ(litInMark(), 0);
  Tap('m');
  EXPECT_GT(litInMark(), 0);
  Tap('m');
  EXPECT_EQ(litInMark(), 0);
}

TEST_F(Shell, PInTheTitleHoldsNothingAndMStillMutes) {
  CMenuMode menu(&viewState, world, nullptr, 1);
  currentMode = &menu;
  Tap('p');
  EXPECT_FALSE(StageHeld());
  EXPECT_FALSE(PlayHoldsStill());
  Tap('m');
  EXPECT_TRUE(SoundMuted());
  Tap('m');
  currentMode = stage;
}

}  // namespace
