#pragma once

// The beam and the trail as first written: the beam frame set up on the GL matrix
// stack (push, translate to the start point, rotate by the beam's angle, pop) around
// every primitive, in local coordinates. This is the reference that the CPU frame of
// render/Primitives.cpp is measured against (make bench) and held to (the GL
// feedback test of the beam frame). It ships in no program: it lives here, beside the
// game's sources, because the benchmarks and the tests both build on it; header-only,
// so that each includes it without another library.

#include <GL/gl.h>

#include <cmath>

namespace literal {

const float kPi = 3.1415927f;  // the beam frame's pi, single precision

inline void Vertex(float s, float t, float x, float y) {
  glTexCoord2f(s, t);
  glVertex2f(x, y);
}

// Pushes the modelview matrix and moves into the beam's local frame: origin at
// (x1, y1), x axis towards (x2, y2). Returns the beam's length in world units.
inline float PushBeamFrame(float x1, float y1, float x2, float y2) {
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

inline void DrawBeam(float x1, float y1, float x2, float y2, float w) {
  const float length = PushBeamFrame(x1, y1, x2, y2);
  glBegin(GL_QUADS);
  Vertex(0.0f, 1.0f, -w, -w);
  Vertex(0.0f, 0.0f, -w, w);
  Vertex(0.5f, 0.0f, 0.0f, w);
  Vertex(0.5f, 1.0f, 0.0f, -w);
  Vertex(0.5f, 1.0f, 0.0f, -w);
  Vertex(0.5f, 0.0f, 0.0f, w);
  Vertex(0.5f, 0.0f, length, w);
  Vertex(0.5f, 1.0f, length, -w);
  Vertex(0.5f, 1.0f, length, -w);
  Vertex(0.5f, 0.0f, length, w);
  Vertex(1.0f, 0.0f, length + w, w);
  Vertex(1.0f, 1.0f, length + w, -w);
  glEnd();
  glPopMatrix();
}

inline void DrawTrail(float x1, float y1, float x2, float y2, float w, float f) {
  const float length = PushBeamFrame(x1, y1, x2, y2);
  GLfloat colour[4];  // R, G, B, A
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glBegin(GL_QUADS);
  Vertex(0.5f, 0.0f, length, w);
  Vertex(0.5f, 1.0f, length, -w);
  glColor3f(colour[0] * f, colour[1] * f, colour[2] * f);
  Vertex(0.5f, 1.0f, 0.0f, -w);
  Vertex(0.5f, 0.0f, 0.0f, w);
  Vertex(0.0f, 1.0f, -w, -w);
  Vertex(0.0f, 0.0f, -w, w);
  Vertex(0.5f, 0.0f, 0.0f, w);
  Vertex(0.5f, 1.0f, 0.0f, -w);
  glEnd();
  glPopMatrix();
}

}  // namespace literal
