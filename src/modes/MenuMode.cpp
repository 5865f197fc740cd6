/*
 * Shows the title screen over the running world and lets the player pick a stage. The constructor
 * loads three textures, which the destructor deletes in reverse order. Draw recomputes
 * startButton, and the next click in HandleInput is tested against it. HandleInput changes
 * stageNumber on key presses and sets startRequested on releases. Update then returns a
 * CTethermoonMode for that stage.
 */
#include "modes/MenuMode.h"

#include <cstdlib>

#include "modes/Overlay.h"
#include "modes/TethermoonMode.h"
#include "render/DataFiles.h"
#include "render/Primitives.h"
#include "render/TextureLoader.h"
#include "shared/KeyCodes.h"
#include "shared/ViewState.h"
#include "world/GameWorld.h"

namespace {

// The start button: centred across the screen, its top edge at (aspect - 0.1) / 2.
const float kButtonX = 0.35f;
const float kButtonTopOffset = 0.1f;
const float kButtonWidth = 0.3f;
const float kButtonHeight = 0.075f;
// Away from the pointer each channel of the button flickers between this and 1.
const float kButtonFlickerBase = 0.8f;

// The corner picture, in world units.
const float kCornerWidth = 0.2f;
const float kCornerHeight = 0.05f;

}  // namespace

MenuRect CornerPictureRect(float aspect) {
  // The picture sits flush with the bottom edge: at aspect 0.75 it spans y 0.70 to 0.75 and x 0 to
  // 0.2.
  return MenuRect{0.0f, aspect - kCornerHeight, kCornerWidth, kCornerHeight};
}

MenuRect StartButtonRect(float aspect) {
  // At aspect 0.75 the top edge is (0.75 - 0.1) * 0.5 = 0.325, so the button spans y 0.325 to 0.4
  // and x 0.35 to 0.65.
  return MenuRect{kButtonX, (aspect - kButtonTopOffset) * 0.5f, kButtonWidth, kButtonHeight};
}

bool RectContains(const MenuRect& rect, float px, float py) {
  return rect.x <= px && px < rect.x + rect.w && rect.y <= py && py < rect.y + rect.h;
}

CMenuMode::CMenuMode(ViewState* view, CGameWorld* world, CSoundSystem* soundSystem,
                     unsigned int stageNumber)
    : CGameMode(view, world, soundSystem) {
  logoTexture = CreateTexture(kLogoFile);
  copyrightTexture = CreateTexture(kCornerPictureFile);
  startTexture = CreateTexture(kStartButtonFile);
  this->stageNumber = stageNumber;
  startRequested = false;
  // Set here so that a click arriving before the first Draw still has a rectangle to test.
  startButton = StartButtonRect(view->aspect);
}

CMenuMode::~CMenuMode() {
  DeleteTexture(startTexture);
  DeleteTexture(copyrightTexture);
  DeleteTexture(logoTexture);
}

void CMenuMode::Draw() {
  world->Draw();

  SetColor(1.0f, 1.0f, 1.0f);
  DrawTexturedRect(logoTexture, kLogoRect.x, kLogoRect.y, kLogoRect.w, kLogoRect.h);
  const MenuRect corner = CornerPictureRect(view->aspect);
  DrawTexturedRect(copyrightTexture, corner.x, corner.y, corner.w, corner.h);

  // Recomputed every frame, so a change to the view's aspect moves the button and its click area
  // together.
  startButton = StartButtonRect(view->aspect);
  if (RectContains(startButton, view->mouseX, view->mouseY)) {
    SetColor(1.0f, 1.0f, 1.0f);
  } else {
    // Random numbers are drawn only while the pointer is off the button, so the pointer's position
    // changes the shared random sequence.
    SetFlickeringColor(kButtonFlickerBase);
  }
  DrawTexturedRect(startTexture, startButton.x, startButton.y, startButton.w, startButton.h);

  BindTexture(view->beamTexture);
  DrawCursor(view, 1.0f, 1.0f, 0.0f);

  // The cursor leaves the colour black: each marker sets yellow again.
  for (unsigned int n = 1; n <= stageNumber; ++n) {
    SetColor(1.0f, 1.0f, 0.0f);
    // Marker n = 1 sits at the bottom-right corner, so the row grows leftwards as the stage rises.
    DrawMarker(view, n);
  }
}

void CMenuMode::HandleInput(int key, int, int, bool released) {
  // Starting and quitting act on the key's release; the arrow keys below act on its press.
  if (released) {
    switch (key) {
      case KEY_ESCAPE:
        std::exit(0);
      case KEY_SPACE:
      case KEY_LINE_FEED:
      case KEY_ENTER:
        startRequested = true;
        break;
      case KEY_MOUSE_LEFT:
        // The click is tested against the rectangle from the last Draw.
        if (RectContains(startButton, view->mouseX, view->mouseY)) startRequested = true;
        break;
      default:
        break;
    }
    return;
  }
  switch (key) {
    case KEY_LEFT:
    case KEY_DOWN:
      // Left and Down add a marker on the left end of the row. A stage passed in above
      // kHighestStage is not raised further.
      if (stageNumber < kHighestStage) ++stageNumber;
      break;
    case KEY_RIGHT:
    case KEY_UP:
      // The test keeps the unsigned count from going below kLowestStage.
      if (stageNumber > kLowestStage) --stageNumber;
      break;
    default:
      break;
  }
}

CGameMode* CMenuMode::Update(float dt) {
  world->Update(dt);
  // The stage begins at stageNumber as it stands in this Update, so an arrow press between the
  // request and the Update still counts.
  if (startRequested) return new CTethermoonMode(view, world, soundSystem, stageNumber);
  return nullptr;
}
