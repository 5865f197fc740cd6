#include "GlContext.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/FrameLoop.h"
#include "app/Input.h"
#include "app/Startup.h"

namespace {
int window = 0;
}  // namespace

void EnsureGlWindow(int width, int height) {
  if (window == 0) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "GL tests need an X server: run them through make test";
    InitGlut();
    glutInitWindowSize(width, height);
    // Not the game's title: end-to-end helpers look for the game's window by it.
    window = glutCreateWindow("Tethermoon test");
    RegisterViewCallbacks();
  } else {
    glutSetWindow(window);
    glutReshapeWindow(width, height);
  }
  // The game's own reshape sets the view and the projection, as GLUT would call it.
  OnReshape(width, height);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  while (glGetError() != GL_NO_ERROR) {
  }
}

void BeginTestFrame() { BeginFrame(); }
