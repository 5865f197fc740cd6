#include "app/GameWindow.h"

#include <GL/freeglut.h>

#include "app/Startup.h"
#include "platform/X11Window.h"

namespace {
int gameWindow = 0;  // GLUT's name of the game's window; 0 until it is opened
bool fullScreenNow = false;
}  // namespace

void OpenGameWindow(bool fullScreen) {
  // Where no window manager runs, GLUT makes a window full screen by moving its corner
  // to where the window stood, negated: only a window at the origin lands on the screen's.
  if (fullScreen) glutInitWindowPosition(0, 0);
  glutInitWindowSize(kWindowWidth, kWindowHeight);
  gameWindow = glutCreateWindow(kGameTitle);
  if (fullScreen) glutFullScreen();
  fullScreenNow = fullScreen;
}

bool GameWindowIsFullScreen() { return gameWindow != 0 && fullScreenNow; }

void ToggleFullScreen() {
  // Another GLUT window (a test's) is never switched.
  if (gameWindow == 0 || glutGetWindow() != gameWindow) return;
  if (fullScreenNow) {
    glutLeaveFullScreen();
    glutReshapeWindow(kWindowWidth, kWindowHeight);
  } else {
    if (!WindowManagerRuns()) glutPositionWindow(0, 0);  // as at the opening, above
    glutFullScreen();
  }
  fullScreenNow = !fullScreenNow;
}
