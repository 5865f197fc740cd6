// The start-up reference: an empty freeglut program that opens the window the game
// opens with "-window" (double-buffered RGB, 1024 by 768, titled "Tethermoon") and
// clears it to black on every display. It runs until it is killed.

#include <GL/freeglut.h>

namespace {

const int kWidth = 1024;  // pixels
const int kHeight = 768;  // pixels

void Display() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glutSwapBuffers();
}

}  // namespace

int main() {
  int argc = 1;
  char emptyName[] = "";
  char* argv[] = {emptyName, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowSize(kWidth, kHeight);
  glutCreateWindow("Tethermoon");
  glutDisplayFunc(Display);
  glutMainLoop();
  return 0;
}
