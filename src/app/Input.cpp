#include "app/Input.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>

#include "app/Field.h"
#include "app/FrameLoop.h"
#include "app/GameWindow.h"
#include "app/Shell.h"
#include "modes/GameMode.h"
#include "shared/KeyCodes.h"
#include "shared/ViewState.h"

namespace {

// The pointer's place, on both axes, while the window has no width to divide by.
const float kPointerWithoutWidth = 0.5f;

// The view's rectangle in the window at the last reshape: the 4:3 field when the game's
// window was full screen then, otherwise the whole window.
Field view = {0, 0, 0, 0};
bool viewIsField = false;

// What every event callback does: refreshes the pointer, lets the shell take what acts
// above the screens, then hands the event on. In full screen the position is the
// field's, held to its last pixel as a screen of the field's size would hold the pointer.
void DispatchInput(int key, int x, int y, bool released) {
  if (viewIsField && view.width > 0 && view.height > 0) {
    x = std::clamp(x - view.x, 0, view.width - 1);
    y = std::clamp(y - view.y, 0, view.height - 1);
  }
  if (viewState.width == 0.0f) {
    viewState.mouseX = kPointerWithoutWidth;
    viewState.mouseY = kPointerWithoutWidth;
  } else {
    viewState.mouseX = static_cast<float>(x / static_cast<double>(viewState.width));
    viewState.mouseY = static_cast<float>(y / static_cast<double>(viewState.width));
  }
  if (TakeEventAboveScreens(key, x, y, released)) return;
  if (currentMode) currentMode->HandleInput(key, x, y, released);
}

}  // namespace

void OnReshape(int w, int h) {
  viewIsField = GameWindowIsFullScreen();
  view = viewIsField ? FieldForWindow(w, h) : Field{0, 0, w, h};
  viewState.width = static_cast<float>(view.width);
  viewState.height = static_cast<float>(view.height);
  const float aspect = viewState.height / viewState.width;
  if (std::isfinite(aspect) && aspect > 0.0f) viewState.aspect = aspect;

  // GL counts the viewport's rows from the window's bottom edge.
  glViewport(view.x, h - view.y - view.height, static_cast<GLsizei>(viewState.width),
             static_cast<GLsizei>(viewState.height));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Before the window has ever had an area there is no aspect to project with.
  if (viewState.aspect > 0.0f) glOrtho(0, 1, viewState.aspect, 0, -1, 1);
}

void OnKeyboard(unsigned char key, int x, int y) { DispatchInput(key, x, y, false); }

void OnKeyboardUp(unsigned char key, int x, int y) { DispatchInput(key, x, y, true); }

void OnSpecial(int key, int x, int y) { DispatchInput(KEY_SPECIAL_BASE + key, x, y, false); }

void OnSpecialUp(int key, int x, int y) { DispatchInput(KEY_SPECIAL_BASE + key, x, y, true); }

void OnMouse(int button, int state, int x, int y) {
  DispatchInput(KEY_MOUSE_BASE + button, x, y, state != GLUT_DOWN);
}

void OnMotion(int x, int y) { DispatchInput(KEY_MOTION, x, y, false); }
