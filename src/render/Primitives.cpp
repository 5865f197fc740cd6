#include "render/Primitives.h"

#include <GL/gl.h>

#include <cmath>

namespace {

const float kPi = 3.1415927f;  // the beam frame's pi, single precision

void Vertex(float s, float t, float x, float y) {
  glTexCoord2f(s, t);
  glVertex2f(x, y);
}

// Pushes the modelview matrix and sets up the beam's local frame: origin at (x1, y1),
// x axis pointing at (x2, y2). Returns the beam's length in world units.
float PushBeamFrame(float x1, float y1, float x2, float y2) {
  glPushMatrix();
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  glTranslatef(x1, y1, 0.0f);
  const float angle = std::atan2(dy, dx);  // radians
  // Degrees in double precision from the single-precision angle and pi.
  const float degrees = static_cast<float>(static_cast<double>(angle) / kPi * 180.0);
  glRotatef(degrees, 0.0f, 0.0f, 1.0f);
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void DrawTexturedRect(unsigned int texture, float x, float y, float w, float h) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  Vertex(0.0f, 1.0f, x, y);
  Vertex(0.0f, 0.0f, x, y + h);
  Vertex(1.0f, 0.0f, x + w, y + h);
  Vertex(1.0f, 1.0f, x + w, y);
  glEnd();
}

void DrawGlow(float x, float y, float s) {
  glBegin(GL_QUADS);
  Vertex(0.0f, 1.0f, x - s, y - s);
  Vertex(0.0f, 0.0f, x - s, y + s);
  Vertex(1.0f, 0.0f, x + s, y + s);
  Vertex(1.0f, 1.0f, x + s, y - s);
  glEnd();
}

void DrawBeam(float x1, float y1, float x2, float y2, float w) {
  const float length = PushBeamFrame(x1, y1, x2, y2);
  glBegin(GL_QUADS);
  // Start cap: the texture's left half.
  Vertex(0.0f, 1.0f, -w, -w);
  Vertex(0.0f, 0.0f, -w, w);
  Vertex(0.5f, 0.0f, 0.0f, w);
  Vertex(0.5f, 1.0f, 0.0f, -w);
  // Body: the texture's centre column stretched over the length.
  Vertex(0.5f, 1.0f, 0.0f, -w);
  Vertex(0.5f, 0.0f, 0.0f, w);
  Vertex(0.5f, 0.0f, length, w);
  Vertex(0.5f, 1.0f, length, -w);
  // End cap: the texture's right half.
  Vertex(0.5f, 1.0f, length, -w);
  Vertex(0.5f, 0.0f, length, w);
  Vertex(1.0f, 0.0f, length + w, w);
  Vertex(1.0f, 1.0f, length + w, -w);
  glEnd();
  glPopMatrix();
}

void DrawTrail(float x1, float y1, float x2, float y2, float w, float f) {
  const float length = PushBeamFrame(x1, y1, x2, y2);
  GLfloat colour[4];  // R, G, B, A
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glBegin(GL_QUADS);
  // Body, from the end point in the current colour back to the start point faded.
  Vertex(0.5f, 0.0f, length, w);
  Vertex(0.5f, 1.0f, length, -w);
  glColor3f(colour[0] * f, colour[1] * f, colour[2] * f);
  Vertex(0.5f, 1.0f, 0.0f, -w);
  Vertex(0.5f, 0.0f, 0.0f, w);
  // Start cap in the faded colour; the end point has none.
  Vertex(0.0f, 1.0f, -w, -w);
  Vertex(0.0f, 0.0f, -w, w);
  Vertex(0.5f, 0.0f, 0.0f, w);
  Vertex(0.5f, 1.0f, 0.0f, -w);
  glEnd();
  glPopMatrix();
}

void SetColor(float r, float g, float b) { glColor3f(r, g, b); }
