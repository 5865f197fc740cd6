#include "render/Primitives.h"

#include <GL/gl.h>

#include <cmath>

namespace {

void Vertex(float s, float t, float x, float y) {
  glTexCoord2f(s, t);
  glVertex2f(x, y);
}

// Below this length (world units) the beam's direction is taken from its angle rather
// than from dx / length and dy / length, whose squares would lose their precision.
const float kShortestQuotientLength = 1e-18f;

// The beam's local frame, worked out on the CPU: origin at the start point, x axis
// along the beam, y across it. It gives the vertices that translating to (x1, y1) and
// rotating by atan2(dy, dx) on the matrix stack would give, to well within 1e-5 world
// units, but without a matrix call: each of those ends the GL's current batch of
// quads, so a frame of thousands of beams became thousands of draws.
struct BeamFrame {
  float originX, originY;  // world units: the start point
  float axisX, axisY;      // unit vector from the start point towards the end point
  float length;            // world units

  // One vertex given in local coordinates: `along` the beam and `across` it.
  void Vertex(float s, float t, float along, float across) const {
    glTexCoord2f(s, t);
    glVertex2f(originX + along * axisX - across * axisY, originY + along * axisY + across * axisX);
  }
};

BeamFrame MakeBeamFrame(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  BeamFrame frame = {x1, y1, 1.0f, 0.0f, std::sqrt(dx * dx + dy * dy)};
  if (frame.length >= kShortestQuotientLength) {
    frame.axisX = dx / frame.length;
    frame.axisY = dy / frame.length;
  } else {
    // A point (or nearly one): the angle turns its caps as the rotation would, signed
    // zeros included (atan2(+0, -0) is pi: the start cap lies on the right).
    const float angle = std::atan2(dy, dx);  // radians
    frame.axisX = std::cos(angle);
    frame.axisY = std::sin(angle);
  }
  return frame;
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
  const BeamFrame frame = MakeBeamFrame(x1, y1, x2, y2);
  const float length = frame.length;
  glBegin(GL_QUADS);
  // Start cap: the texture's left half.
  frame.Vertex(0.0f, 1.0f, -w, -w);
  frame.Vertex(0.0f, 0.0f, -w, w);
  frame.Vertex(0.5f, 0.0f, 0.0f, w);
  frame.Vertex(0.5f, 1.0f, 0.0f, -w);
  // Body: the texture's centre column stretched over the length.
  frame.Vertex(0.5f, 1.0f, 0.0f, -w);
  frame.Vertex(0.5f, 0.0f, 0.0f, w);
  frame.Vertex(0.5f, 0.0f, length, w);
  frame.Vertex(0.5f, 1.0f, length, -w);
  // End cap: the texture's right half.
  frame.Vertex(0.5f, 1.0f, length, -w);
  frame.Vertex(0.5f, 0.0f, length, w);
  frame.Vertex(1.0f, 0.0f, length + w, w);
  frame.Vertex(1.0f, 1.0f, length + w, -w);
  glEnd();
}

void DrawTrail(float x1, float y1, float x2, float y2, float w, float f) {
  const BeamFrame frame = MakeBeamFrame(x1, y1, x2, y2);
  const float length = frame.length;
  GLfloat colour[4];  // R, G, B, A
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glBegin(GL_QUADS);
  // Body, from the end point in the current colour back to the start point faded.
  frame.Vertex(0.5f, 0.0f, length, w);
  frame.Vertex(0.5f, 1.0f, length, -w);
  glColor3f(colour[0] * f, colour[1] * f, colour[2] * f);
  frame.Vertex(0.5f, 1.0f, 0.0f, -w);
  frame.Vertex(0.5f, 0.0f, 0.0f, w);
  // Start cap in the faded colour; the end point has none.
  frame.Vertex(0.0f, 1.0f, -w, -w);
  frame.Vertex(0.0f, 0.0f, -w, w);
  frame.Vertex(0.5f, 0.0f, 0.0f, w);
  frame.Vertex(0.5f, 1.0f, 0.0f, -w);
  glEnd();
}

void SetColor(float r, float g, float b) { glColor3f(r, g, b); }
