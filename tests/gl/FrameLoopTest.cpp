/*
 * Drives the frame loop's idle and display callbacks against a scripted clock and a mode that
 * records what is done to it. It checks time steps, sleeps, the tick kept between passes, mode
 * switching and the GL state a mode's Draw receives. The fixture installs ScriptedPlatform, resets
 * the loop's globals and makes a RecordingMode current; PassAt sets the clock and runs one idle
 * pass. Modes and the platform append to one shared log, so draws, updates, deletion and memory
 * release can be compared as a single ordered list.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlContext.h"
#include "app/FrameLoop.h"
#include "modes/GameMode.h"
#include "platform/Platform.h"
#include "shared/ViewState.h"

namespace {

// A clock that reads what the test says, and counts the pauses and the memory releases.
class ScriptedPlatform : public CPlatform {
 public:
  // Both timers return the same scripted reading; the read counts show which one the loop used.
  uint32_t MultimediaTime() override { ++multimediaReads; return now; }
  uint32_t TickCount() override { ++tickReads; return now; }
  void Sleep1() override { ++sleeps; }
  bool HasTerminal() override { return false; }
  void ShowWarningBox(const char*, const char*) override {}
  void RequestSwapInterval() override {}
  // Logged rather than counted, so that its place among the mode events shows; log must be set
  // first.
  void ReleaseFreeMemory() override { log->push_back("memory released"); }
  void KeepLargeBlocksInHeap() override {}
  void QuietSoundProbing() override {}
  uint32_t now = 0;
  int sleeps = 0, multimediaReads = 0, tickReads = 0;
  std::vector<std::string>* log = nullptr;
};

// A mode that records what the loop does to it, in one shared log.
class RecordingMode : public CGameMode {
 public:
  RecordingMode(std::vector<std::string>* log, const char* name)
      : CGameMode(&viewState, nullptr, nullptr), log(log), name(name) {}
  // Logging on deletion shows when the loop deleted the mode relative to draws and updates.
  ~RecordingMode() override { log->push_back(name + " deleted"); }
  void Draw() override { log->push_back(name + " drawn"); }
  // Returning next is how the loop is told to switch; while it stays null the mode remains
  // current.
  CGameMode* Update(float dt) override {
    steps.push_back(dt);
    log->push_back(name + " updated");
    return next;
  }
  std::vector<std::string>* log;
  std::string name;
  std::vector<float> steps;
  CGameMode* next = nullptr;
};

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGlWindow();
    SetPlatform(&platform);
    platform.log = &log;
    // Starting at 0 makes each test's first pass a first pass, which does not update.
    previousTick = 0;
    useMultimediaTimer = true;
    soundSystem = nullptr;
    mode = new RecordingMode(&log, "menu");
    currentMode = mode;
  }
  void TearDown() override {
    // Deletes whichever mode is current at the end: after a switch that is the new one, since the
    // loop already deleted the old.
    delete currentMode;
    currentMode = nullptr;
    SetPlatform(nullptr);
  }
  void PassAt(uint32_t reading) {
    platform.now = reading;
    OnIdle();
  }
  ScriptedPlatform platform;
  std::vector<std::string> log;
  RecordingMode* mode = nullptr;
};

// A step is the elapsed milliseconds times the single-precision 0.001, a little above a
// thousandth: 5, 9, 10 and 99 ms step one float above 0.005f, 0.009f, 0.01f and 0.099f.
const float kStep5ms = 0.00500000035f;  // seconds
const float kStep9ms = 0.00900000054f;
const float kStep10ms = 0.0100000007f;
const float kStep99ms = 0.0990000069f;

struct PassCase {
  const char* name;
  uint32_t previous;  // previousTick before the pass
  uint32_t reading;   // the clock during the pass
  bool updates;
  float dt;           // when it updates
  bool sleeps;
};

void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }

class FramePass : public FrameLoop, public ::testing::WithParamInterface<PassCase> {};

TEST_P(FramePass, UpdatesSleepsAndAdvancesTheTick) {
  const PassCase& c = GetParam();
  previousTick = c.previous;
  PassAt(c.reading);
  if (c.updates) {
    ASSERT_EQ(mode->steps.size(), 1u);
    EXPECT_EQ(mode->steps[0], c.dt);
  } else {
    EXPECT_TRUE(mode->steps.empty());
  }
  EXPECT_EQ(platform.sleeps, c.sleeps ? 1 : 0);
  // The tick advances on every pass, whether or not the pass updated.
  EXPECT_EQ(previousTick, c.reading);
}

// Passes sleep after 0, 5 and 9 ms and not from 10 ms up; steps from 100 ms up are clamped to 0.1.
// In clockWraps, 4 minus 4294967290 in unsigned 32-bit arithmetic is 10, giving the 10 ms step. In
// readingOfZero, 0 minus 4294967295 wraps to 1, a 1 ms step.
INSTANTIATE_TEST_SUITE_P(
    Table, FramePass,
    ::testing::Values(PassCase{"first", 0, 5000, false, 0, false},
                      PassCase{"sameMillisecond", 5000, 5000, false, 0, true},
                      PassCase{"after5ms", 5000, 5005, true, kStep5ms, true},
                      PassCase{"after9ms", 5000, 5009, true, kStep9ms, true},
                      PassCase{"after10ms", 5000, 5010, true, kStep10ms, false},
                      PassCase{"after100ms", 5000, 5100, true, 0.1f, false},
                      PassCase{"after101ms", 5000, 5101, true, 0.1f, false},
                      PassCase{"after250ms", 5000, 5250, true, 0.1f, false},
                      PassCase{"clockWraps", 4294967290u, 4, true, kStep10ms, false},
                      PassCase{"readingOfZero", 4294967295u, 0, true, 0.001f, true}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

// 100 ms of clock step exactly the limit, so the clamp takes over without a jump: the
// step grows with the elapsed time up to 100 ms and stays there beyond.
TEST_F(FrameLoop, StepsReachTheLimitAtExactlyHundredMilliseconds) {
  // 1000 is a first pass; the next three give 99, 100 and 101 ms.
  PassAt(1000);
  PassAt(1099);
  PassAt(1199);
  PassAt(1300);
  const std::vector<float> expected = {kStep99ms, 0.1f, 0.1f};
  EXPECT_EQ(mode->steps, expected);
  EXPECT_EQ(kMaxTimeStep, 0.1f);
}

TEST_F(FrameLoop, AReadingOfZeroMakesTheNextPassAFirstPass) {
  previousTick = 4294967295u;
  // Steps 1 ms and leaves previousTick at 0, so the pass at 20 counts as a first pass and does not
  // update.
  PassAt(0);
  PassAt(20);
  EXPECT_EQ(mode->steps.size(), 1u);
  EXPECT_EQ(previousTick, 20u);
}

TEST_F(FrameLoop, AlternateTimerReadsTheTickCount) {
  useMultimediaTimer = false;
  PassAt(1000);
  PassAt(1016);
  EXPECT_EQ(platform.tickReads, 2);
  EXPECT_EQ(platform.multimediaReads, 0);
  ASSERT_EQ(mode->steps.size(), 1u);
  EXPECT_EQ(mode->steps[0], 0.016f);
}

TEST_F(FrameLoop, WithoutAModeTheClockStillAdvances) {
  // With no current mode, the passes and the display must add nothing to the log, yet they still
  // move the tick.
  delete currentMode;
  currentMode = nullptr;
  log.clear();
  PassAt(1000);
  PassAt(1020);
  OnDisplay();
  EXPECT_EQ(previousTick, 1020u);
  EXPECT_TRUE(log.empty());
}

TEST_F(FrameLoop, ASwitchDeletesTheOldModeBeforeTheNextDrawAndReleasesItsMemory) {
  RecordingMode* stage = new RecordingMode(&log, "stage");
  mode->next = stage;
  // 1000 is a first pass with no update. At 1016 the menu updates and hands back the stage, and
  // the log must show the menu deleted and memory released before the stage is drawn.
  PassAt(1000);
  OnDisplay();
  PassAt(1016);
  OnDisplay();
  PassAt(1032);
  EXPECT_EQ(currentMode, stage);
  const std::vector<std::string> expected = {"menu drawn",   "menu updated",    "menu deleted",
                                             "memory released", "stage drawn", "stage updated"};
  EXPECT_EQ(log, expected);
}

TEST_F(FrameLoop, DisplayClearsAndLeavesTheFrameStateForTheMode) {
  struct StateProbe : public CGameMode {
    StateProbe() : CGameMode(&viewState, nullptr, nullptr) {}
    void Draw() override {
      blend = glIsEnabled(GL_BLEND) && glIsEnabled(GL_TEXTURE_2D);
      glGetIntegerv(GL_BLEND_SRC, &src);
      glGetIntegerv(GL_BLEND_DST, &dst);
      glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
      glGetFloatv(GL_CURRENT_COLOR, colour);
      glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    }
    bool blend = false;
    GLint src = 0, dst = 0, env = 0, matrixMode = 0;
    GLfloat colour[4] = {};
  };
  // The probe reads the state from inside Draw; TearDown deletes it as the current mode.
  StateProbe* probe = new StateProbe;
  delete currentMode;
  currentMode = probe;
  // Colour, texture mode and matrix mode are set away from what the probe expects, so a pass shows
  // that OnDisplay set each one.
  glColor3f(0.2f, 0.3f, 0.4f);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  OnDisplay();
  EXPECT_TRUE(probe->blend);
  EXPECT_EQ(probe->src, GL_ONE);
  EXPECT_EQ(probe->dst, GL_ONE);
  EXPECT_EQ(probe->env, GL_MODULATE);
  EXPECT_EQ(probe->matrixMode, GL_MODELVIEW);
  EXPECT_EQ(probe->colour[0], 1.0f);
  EXPECT_EQ(probe->colour[1], 1.0f);
  EXPECT_EQ(probe->colour[2], 1.0f);
  glMatrixMode(GL_PROJECTION);
  EnsureGlWindow();
}

}  // namespace
