#include "app/FrameLoop.h"

#include <GL/freeglut.h>

#include "app/Shell.h"
#include "modes/GameMode.h"
#include "platform/Platform.h"
#include "render/SoundSystem.h"

CGameMode* currentMode = nullptr;
CSoundSystem* soundSystem = nullptr;
uint32_t previousTick = 0;
bool useMultimediaTimer = true;

namespace {
const float kMillisecond = 0.001f;  // seconds
// A pass shorter than this sleeps 1 ms, so the loop does not spin.
const uint32_t kSleepBelow = 10;  // milliseconds
}  // namespace

void BeginFrame() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor3f(1, 1, 1);
}

void OnDisplay() {
  BeginFrame();
  if (PlayHoldsStill()) {
    DrawStillFrame();
  } else if (currentMode) {
    currentMode->Draw();
  }
  DrawShellMarks();
  glutSwapBuffers();
  glFlush();
}

void OnIdle() {
  if (soundSystem) soundSystem->Update();

  CPlatform* platform = GetPlatform();
  const uint32_t now = useMultimediaTimer ? platform->MultimediaTime() : platform->TickCount();
  const uint32_t elapsed = now - previousTick;  // modulo 2^32: a wrap gives the true difference

  if (previousTick != 0 && elapsed != 0 && currentMode) {
    float dt = static_cast<float>(static_cast<double>(elapsed) * static_cast<double>(kMillisecond));
    if (dt > kMaxTimeStep) dt = kMaxTimeStep;
    CGameMode* next = currentMode->Update(dt);
    if (next) {
      delete currentMode;
      currentMode = next;
      // The heap is kept untrimmed so that the GL's per-frame buffers are reused in
      // place (see the start-up's allocator setting). The old mode's pictures and sounds
      // leave holes in it that the GL's buffers split up over the changes of screen, and
      // untrimmed those pages would stay resident for good: they go back here, once
      // per change of screen, where a frame's few page faults go unnoticed.
      platform->ReleaseFreeMemory();
    }
  }
  if (elapsed < kSleepBelow) platform->Sleep1();
  previousTick += elapsed;
  glutPostRedisplay();
}
