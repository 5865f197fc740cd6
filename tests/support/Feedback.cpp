#include "Feedback.h"

#include <GL/gl.h>

#include <cmath>

#include "app/ViewState.h"

namespace {

bool SameVertex(const FeedbackVertex& a, const FeedbackVertex& b) {
  return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b &&
         a.s == b.s && a.t == b.t;
}

}  // namespace

FeedbackCapture CaptureFeedback(const std::function<void()>& draw) {
  static std::vector<GLfloat> buffer(1 << 22);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  GLint count = glRenderMode(GL_RENDER);

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float width = static_cast<float>(viewport[2]);
  const float height = static_cast<float>(viewport[3]);

  FeedbackCapture capture;
  const int kFloatsPerVertex = 11;  // x y z, r g b a, s t r q
  for (GLint i = 0; i < count;) {
    GLint token = static_cast<GLint>(buffer[i++]);
    if (token != GL_POLYGON_TOKEN) {
      // Points, lines, bitmaps and pass-through tokens are not drawn by the game.
      if (token == GL_PASS_THROUGH_TOKEN) i += 1;
      continue;
    }
    GLint n = static_cast<GLint>(buffer[i++]);
    std::vector<FeedbackVertex> polygon;
    for (GLint k = 0; k < n; ++k, i += kFloatsPerVertex) {
      const GLfloat* f = &buffer[i];
      FeedbackVertex v;
      v.x = f[0] / width;
      v.y = (height - f[1]) / width;
      v.r = f[3];
      v.g = f[4];
      v.b = f[5];
      v.a = f[6];
      v.s = f[7] / f[10];
      v.t = f[8] / f[10];
      polygon.push_back(v);
    }
    capture.polygons.push_back(polygon);
  }

  capture.allQuads = capture.polygons.size() % 2 == 0;
  for (size_t p = 0; p + 1 < capture.polygons.size(); p += 2) {
    const auto& a = capture.polygons[p];
    const auto& b = capture.polygons[p + 1];
    if (a.size() != 3 || b.size() != 3 || !SameVertex(a[1], b[0]) || !SameVertex(a[2], b[2])) {
      capture.allQuads = false;
      break;
    }
    capture.quads.push_back(FeedbackQuad{{a[0], a[1], b[1], a[2]}});
  }
  if (!capture.allQuads) capture.quads.clear();
  return capture;
}
