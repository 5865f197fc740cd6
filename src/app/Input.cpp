#include "app/Input.h"

#include <GL/freeglut.h>

#include <cmath>

#include "app/FrameLoop.h"
#include "app/GameMode.h"
#include "app/KeyCodes.h"
#include "app/ViewState.h"

namespace {

// The pointer's place, on both axes, while the window has no width to divide by.
const float kPointerWithoutWidth = 0.5f;

// What every event callback does: refreshes the pointer, then hands the event on.
void DispatchInput(int key, int x, int y, bool released) {
  if (viewState.width == 0.0f) {
    viewState.mouseX = kPointerWithoutWidth;
    viewState.mouseY = kPointerWithoutWidth;
  } else {
    viewState.mouseX = static_cast<float>(x / static_cast<double>(viewState.width));
    viewState.mouseY = static_cast<float>(y / static_cast<double>(viewState.width));
  }
  if (currentMode) currentMode->HandleInput(key, x, y, released);
}

}  // namespace

void OnReshape(int w, int h) {
  viewState.width = static_cast<float>(w);
  viewState.height = static_cast<float>(h);
  const float aspect = viewState.height / viewState.width;
  if (std::isfinite(aspect) && aspect > 0.0f) viewState.aspect = aspect;

  glViewport(0, 0, static_cast<GLsizei>(viewState.width), static_cast<GLsizei>(viewState.height));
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
