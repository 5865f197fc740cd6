#include "app/Shell.h"

#include <GL/freeglut.h>

#include "app/FrameLoop.h"
#include "app/GameWindow.h"
#include "modes/GameMode.h"
#include "modes/TethermoonMode.h"
#include "platform/Platform.h"
#include "render/DataFiles.h"
#include "render/KeptFrame.h"
#include "render/Primitives.h"
#include "render/SoundSystem.h"
#include "render/TextureLoader.h"
#include "shared/KeyCodes.h"
#include "shared/ViewState.h"

namespace {

// Checked ten times a second: quick enough that play stops as the player leaves, and few
// enough wake-ups that a game held still costs next to nothing.
const unsigned int kPresenceCheckInterval = 100;  // milliseconds

// The held stage's label, centred on the view, in world units.
const float kLabelWidth = 0.4f;
const float kLabelHeight = 0.1f;
// The mute mark: at the view's top right, below the time bar.
const float kMarkWidth = 0.08f;
const float kMarkHeight = 0.02f;
const float kMarkRightMargin = 0.01f;
const float kMarkTop = 0.025f;

// What a key of the shell does.
enum ShellAction { kSwitchFullScreen, kHoldOrGoOn, kMuteOrUnmute, kShellActions };

// The keys the shell acts on; a letter's two cases share one action, and so one held flag.
struct ShellKey {
  int key;
  ShellAction action;
};
const ShellKey kShellKeys[] = {
    {KEY_F11, kSwitchFullScreen}, {'p', kHoldOrGoOn},   {'P', kHoldOrGoOn},
    {'m', kMuteOrUnmute},         {'M', kMuteOrUnmute},
};

// True while an action's key is down: auto-repeat sends presses only, and they do nothing.
bool actionKeyDown[kShellActions] = {};

bool playerAway = false;   // the last check found the player away
bool stageHeld = false;    // the stage holds still until P or a click
bool loopStill = false;    // the idle step is unregistered
bool muted = false;        // every sound silenced, for the rest of the run
bool presenceChecksStarted = false;

// The left button's release after the click that let a stage go on: the shell's too.
bool clickReleaseIsShells = false;
// The left button went up while the stage was held: the mode sees it when the stage goes on.
bool leftReleasedWhileHeld = false;
// The pixel position of the last event, for a release handed on later.
int lastX = 0;
int lastY = 0;

CKeptFrame keptFrame;
unsigned int labelTexture = 0;  // kHeldLabelFile
unsigned int markTexture = 0;   // kMutedMarkFile

bool StageIsCurrent() { return dynamic_cast<CTethermoonMode*>(currentMode) != nullptr; }

// Stops or restarts the loop when what holds play still has changed. Stopping keeps the
// next picture; restarting starts the loop's timing afresh, so that the first update
// after it covers an ordinary frame, not the time play stood still.
void FollowStillness() {
  const bool still = stageHeld || playerAway;
  if (still == loopStill) return;
  loopStill = still;
  keptFrame.Forget();
  if (soundSystem) soundSystem->SetHeld(still);
  if (still) {
    glutIdleFunc(nullptr);
    glutPostRedisplay();
  } else {
    previousTick = 0;
    glutIdleFunc(OnIdle);
  }
}

void HoldStage() {
  stageHeld = true;
  FollowStillness();
}

// The player is evidently back; a left release held back reaches the mode now.
void GoOn() {
  stageHeld = false;
  playerAway = false;
  const bool releaseHeldBack = leftReleasedWhileHeld;
  leftReleasedWhileHeld = false;
  if (releaseHeldBack && currentMode) currentMode->HandleInput(KEY_MOUSE_LEFT, lastX, lastY, true);
  FollowStillness();
}

void MuteOrUnmute() {
  muted = !muted;
  if (soundSystem) soundSystem->SetMuted(muted);
  if (loopStill) glutPostRedisplay();  // the kept picture, with the mark or without it
}

void Act(ShellAction action) {
  switch (action) {
    case kSwitchFullScreen:
      ToggleFullScreen();
      break;
    case kHoldOrGoOn:
      if (stageHeld) {
        GoOn();
      } else if (StageIsCurrent()) {
        HoldStage();
      }
      break;
    case kMuteOrUnmute:
      MuteOrUnmute();
      break;
    case kShellActions:
      break;
  }
}

// P, M and F11 act once per press; false for any other key.
bool ActOnShellKey(int key, bool released) {
  for (const ShellKey& shellKey : kShellKeys) {
    if (shellKey.key != key) continue;
    bool& down = actionKeyDown[shellKey.action];
    if (!released && !down) Act(shellKey.action);
    down = !released;
    return true;
  }
  return false;
}

// While a stage is held: a left click lets it go on and does nothing else, Escape's
// release ends the hold on its way to the mode, and nothing else reaches the mode.
bool TakeEventOfHeldStage(int key, bool released) {
  if (key == KEY_MOUSE_LEFT) {
    if (released) {
      leftReleasedWhileHeld = true;
    } else {
      clickReleaseIsShells = true;
      GoOn();
    }
    return true;
  }
  if (key == KEY_ESCAPE) {
    if (released) GoOn();
    return false;
  }
  return true;
}

void CheckPresence(int) {
  // The loop's sound step stands still with the loop; the sound still follows its server.
  if (loopStill && soundSystem) soundSystem->Update();
  playerAway = GetPlatform()->PlayerAway();
  if (playerAway && StageIsCurrent()) stageHeld = true;
  FollowStillness();
  glutTimerFunc(kPresenceCheckInterval, CheckPresence, 0);
}

}  // namespace

bool TakeEventAboveScreens(int key, int x, int y, bool released) {
  lastX = x;
  lastY = y;
  if (key == KEY_MOUSE_LEFT && released && clickReleaseIsShells) {
    clickReleaseIsShells = false;
    return true;
  }
  const bool shellKey = ActOnShellKey(key, released);
  if (!stageHeld || shellKey) return false;
  return TakeEventOfHeldStage(key, released);
}

void StartPresenceChecks() {
  if (presenceChecksStarted) return;
  presenceChecksStarted = true;
  glutTimerFunc(kPresenceCheckInterval, CheckPresence, 0);
}

bool PlayHoldsStill() { return loopStill; }

bool StageHeld() { return stageHeld; }

bool SoundMuted() { return muted; }

void DrawStillFrame() {
  if (keptFrame.Draw()) return;
  if (currentMode) currentMode->Draw();
  keptFrame.Keep();
}

void DrawShellMarks() {
  if (!stageHeld && !muted) return;
  SetColor(1.0f, 1.0f, 1.0f);
  if (stageHeld) {
    const MenuRect label = HeldLabelRect(viewState.aspect);
    DrawTexturedRect(labelTexture, label.x, label.y, label.w, label.h);
  }
  if (muted) {
    const MenuRect mark = MutedMarkRect();
    DrawTexturedRect(markTexture, mark.x, mark.y, mark.w, mark.h);
  }
}

MenuRect HeldLabelRect(float aspect) {
  return MenuRect{(1.0f - kLabelWidth) * 0.5f, (aspect - kLabelHeight) * 0.5f, kLabelWidth, kLabelHeight};
}

MenuRect MutedMarkRect() {
  return MenuRect{1.0f - kMarkRightMargin - kMarkWidth, kMarkTop, kMarkWidth, kMarkHeight};
}

void LoadShellPictures() {
  labelTexture = CreateTexture(kHeldLabelFile);
  markTexture = CreateTexture(kMutedMarkFile);
}
