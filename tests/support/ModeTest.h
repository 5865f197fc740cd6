#pragma once

// What the menu and stage tests share: a GL window with a fresh world per test, the
// sound layer under SDL's dummy driver with sound files written for the test, ways to
// place entities, and feedback capture with a margin round the view.

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Feedback.h"
#include "GlContext.h"
#include "WavWriter.h"
#include "modes/TethermoonMode.h"
#include "render/DataFiles.h"
#include "render/SoundSystem.h"
#include "shared/ViewState.h"
#include "world/Alien.h"
#include "world/GameEntity.h"
#include "world/GameWorld.h"
#include "world/Planet.h"
#include "world/Refugee.h"

// Feedback of `draw` with the view widened by kViewMargin on every side, positions mapped
// back to world units: geometry on the view's edges (the markers in the bottom-right
// corner, the empty time bar on the left edge) and up to the margin beyond them comes
// back whole instead of clipped.
const float kViewMargin = 0.25f;
const float kMarginTolerance = 2.0f * kFeedbackTolerance;  // the wider view's pixels are larger

inline FeedbackCapture CaptureWithMargin(const std::function<void()>& draw) {
  const float aspect = viewState.aspect;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-kViewMargin, 1.0 + kViewMargin, aspect * (1.0 + kViewMargin), -kViewMargin * aspect,
          -1, 1);
  glMatrixMode(GL_MODELVIEW);
  FeedbackCapture capture = CaptureFeedback(draw);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);

  const float scale = 1.0f + 2.0f * kViewMargin;
  for (FeedbackQuad& quad : capture.quads) {
    for (FeedbackVertex& v : quad.v) {
      v.x = v.x * scale - kViewMargin;
      v.y = v.y * scale - kViewMargin * aspect;
    }
  }
  return capture;
}

// The extent of one or more quads.
struct Box {
  float left, top, right, bottom;
  float CentreX() const { return (left + right) * 0.5f; }
  float CentreY() const { return (top + bottom) * 0.5f; }
};

inline Box BoundsOf(const FeedbackQuad* quads, size_t count) {
  Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (size_t q = 0; q < count; ++q) {
    for (const FeedbackVertex& v : quads[q].v) {
      box.left = std::fmin(box.left, v.x);
      box.top = std::fmin(box.top, v.y);
      box.right = std::fmax(box.right, v.x);
      box.bottom = std::fmax(box.bottom, v.y);
    }
  }
  return box;
}

// Expects `quad` to be the square glow of half-side `s` centred on (x, y).
inline void ExpectGlow(const FeedbackQuad& quad, float x, float y, float s) {
  const Box box = BoundsOf(&quad, 1);
  EXPECT_NEAR(box.CentreX(), x, kMarginTolerance);
  EXPECT_NEAR(box.CentreY(), y, kMarginTolerance);
  EXPECT_NEAR(box.right - box.left, 2.0f * s, kMarginTolerance);
  EXPECT_NEAR(box.bottom - box.top, 2.0f * s, kMarginTolerance);
}

// Expects every vertex of `quad` in colour (r, g, b).
inline void ExpectColour(const FeedbackQuad& quad, float r, float g, float b) {
  for (const FeedbackVertex& v : quad.v) {
    EXPECT_NEAR(v.r, r, 1e-6f);
    EXPECT_NEAR(v.g, g, 1e-6f);
    EXPECT_NEAR(v.b, b, 1e-6f);
  }
}

// The value the game's RandomFloat(1) makes of one rand() number.
inline float UnitOf(int randomNumber) {
  return static_cast<float>(randomNumber & 0xFFF) / 4095.0f;
}

// Puts every star far below the view, so that the world draws nothing visible.
inline void ParkStars(CGameWorld* world) {
  for (Star& star : world->stars) star = Star{0.5f, 5.0f};
}

// Stops `entity` at (x, y).
inline void PlaceStill(CGameEntity* entity, float x, float y) {
  entity->x = x;
  entity->y = y;
  entity->vx = 0.0f;
  entity->vy = 0.0f;
}

// A GL window and a world of its own for every test; the pointer at the view's centre.
class ModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGlWindow();
    viewState.mouseX = 0.5f;
    viewState.mouseY = viewState.aspect * 0.5f;
    viewState.trailX = viewState.mouseX;
    viewState.trailY = viewState.mouseY;
    world = &worldStorage.emplace(&viewState);
  }
  void TearDown() override { worldStorage.reset(); }

  std::optional<CGameWorld> worldStorage;  // the world is never deleted through a pointer
  CGameWorld* world = nullptr;
};

// Sound under SDL's dummy driver, opened once for the test program, and a folder with
// the four stage sounds that modes are constructed in (RunInSoundFolder).
class SoundFixture {
 public:
  static CSoundSystem* System() {
    static CSoundSystem* system = Open();
    return system;
  }
  // Plays asked for so far, whether they found a free channel or not.
  static unsigned int Plays() {
    return System()->PlaysStarted() + System()->PlaysSkipped();
  }
  // Runs `action` with the working folder holding data/Snd*.wav (and no pictures).
  static void RunInSoundFolder(const std::function<void()>& action) {
    static const SoundFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    action();
    std::filesystem::current_path(previous);
  }

 private:
  static CSoundSystem* Open() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CSoundSystem* system = nullptr;
    SoundSystemCreate(&system);
    EXPECT_NE(system, nullptr);
    if (system) {
      EXPECT_EQ(system->Init(32, SOUND_INIT_NORMAL, nullptr), SOUND_OK);
    }
    return system;
  }
  // A temporary folder with data/ and four short tones, removed at the end of the program.
  struct SoundFolder {
    SoundFolder() {
      char pattern[] = "/tmp/tethermoon-modes-XXXXXX";
      const char* made = mkdtemp(pattern);
      EXPECT_NE(made, nullptr);
      path = made ? made : "";
      mkdir((path + "/data").c_str(), 0755);
      for (const char* file : {kAlienSoundFile, kHomeSoundFile, kDeadSoundFile, kBounceSoundFile}) {
        EXPECT_TRUE(WriteToneWav(path + "/" + file, kToneSeconds, 0.5));
      }
    }
    ~SoundFolder() {
      if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string path;
  };
  static constexpr double kToneSeconds = 0.02;  // short, so that channels free up at once
};

// A stage made for the test, with sound, and ways to stop its entities where the test
// wants them.
class StageTest : public ModeTest {
 protected:
  // Stage n with the sound system and the four sounds, or with no sound system at all.
  std::unique_ptr<CTethermoonMode> MakeStage(unsigned int n, bool withSound = true) {
    std::unique_ptr<CTethermoonMode> stage;
    SoundFixture::RunInSoundFolder([&] {
      stage.reset(new CTethermoonMode(&viewState, world,
                                      withSound ? SoundFixture::System() : nullptr, n));
    });
    return stage;
  }

  // Stops the planet at (0.5, 0.3) and the refugees in a row along y = 0.6, away from it
  // and from each other; no alien is due.
  static void Settle(CTethermoonMode& stage) {
    if (stage.planet) PlaceStill(stage.planet, 0.5f, 0.3f);
    for (size_t i = 0; i < stage.refugees.size(); ++i) {
      PlaceStill(stage.refugees[i], 0.05f + 0.03f * static_cast<float>(i % 30),
                 0.6f - 0.03f * static_cast<float>(i / 30));
    }
    stage.alienCountdown = 1000.0f;
  }

  // A still alien at (x, y), in the world and in play.
  static CAlien* AddAlien(CTethermoonMode& stage, float x, float y) {
    CAlien* alien = new CAlien(stage.world, x, y, 0.01f);
    PlaceStill(alien, x, y);
    stage.world->AddEntity(alien);
    stage.aliens.push_back(alien);
    return alien;
  }

  // Runs `frames` updates of dt seconds; false if one of them returned a mode.
  static bool Run(CTethermoonMode& stage, int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
      CGameMode* next = stage.Update(dt);
      if (next) {
        delete next;
        return false;
      }
    }
    return true;
  }
};
