#include "GlContext.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/FrameLoop.h"
#include "app/ViewState.h"

namespace {
int window = 0;

void Noop() {}
}  // namespace

void EnsureGlWindow(int width, int height) {
  if (window == 0) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "GL tests need an X server: run them through make test";
    int argc = 1;
    char empty[] = "";
    char* argv[] = {empty, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(width, height);
    window = glutCreateWindow("Tethermoon test");
    glutDisplayFunc(Noop);
  } else {
    glutSetWindow(window);
    glutReshapeWindow(width, height);
  }
  viewState.width = static_cast<float>(width);
  viewState.height = static_cast<float>(height);
  viewState.aspect = viewState.height / viewState.width;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, viewState.aspect, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  while (glGetError() != GL_NO_ERROR) {
  }
}

void BeginTestFrame() { BeginFrame(); }
