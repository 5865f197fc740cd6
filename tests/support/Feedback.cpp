/*
 * Turns a GL draw into world-unit triangles by running it in feedback mode. RecordFeedback parses
 * the feedback buffer token by token, keeps three-vertex polygons and counts every other entry.
 * PairIntoQuads joins consecutive triangle pairs back into quads. GameFeedbackView supplies the
 * world mapping from the current viewport, and CaptureFeedback combines all of these, using one
 * static buffer shared by every call.
 */
#include "Feedback.h"

#include <GL/gl.h>

namespace {

const int kFloatsPerVertex = 11;  // GL_3D_COLOR_TEXTURE: x y z, r g b a, s t r q
const int kFloatsPerTriangle = 2 + 3 * kFloatsPerVertex;  // token, vertex count, vertices
const int kTestFeedbackFloats = 1 << 22;                  // room for a whole stage frame

bool SameVertex(const FeedbackVertex& a, const FeedbackVertex& b) {
  return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b &&
         a.s == b.s && a.t == b.t;
}

}  // namespace

FeedbackView GameFeedbackView() {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // For a 1024 by 768 viewport, bottom is 768 / 1024 = 0.75 and top is 0, because world y grows
  // downward while GL window y grows upward.
  return FeedbackView{0.0, 1.0, static_cast<double>(viewport[3]) / viewport[2], 0.0};
}

bool RecordFeedback(const std::function<void()>& draw, std::vector<float>& buffer,
                    const FeedbackView& view, FeedbackTriangles& triangles) {
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  // Leaving feedback mode returns the number of floats written, or a negative value when the
  // buffer overflowed. The buffer holds nothing readable until this switch back.
  const GLint used = glRenderMode(GL_RENDER);
  triangles.vertices.clear();
  triangles.others = 0;
  if (used < 0) return false;

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float width = static_cast<float>(viewport[2]);
  const float height = static_cast<float>(viewport[3]);
  // The count assumes every entry is a triangle, so it is an upper bound on the vertices kept.
  triangles.vertices.reserve(static_cast<size_t>(used / kFloatsPerTriangle) * 3);
  for (GLint i = 0; i < used;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    GLint count = 0;  // vertices that follow the token
    switch (token) {
      case GL_PASS_THROUGH_TOKEN:
        ++i;  // the value passed through
        continue;
      case GL_POLYGON_TOKEN:
        count = static_cast<GLint>(buffer[i++]);
        break;
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        count = 1;
        break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN:
        count = 2;
        break;
      default:  // not a token: nothing after it can be read
        ++triangles.others;
        return true;
    }
    // Polygons with any other vertex count, and all non-polygon entries, are stepped over by their
    // length in floats.
    if (token != GL_POLYGON_TOKEN || count != 3) {
      ++triangles.others;
      i += count * kFloatsPerVertex;
      continue;
    }
    for (GLint k = 0; k < count; ++k, i += kFloatsPerVertex) {
      const float* f = &buffer[i];
      // Window x maps linearly from 0..width onto left..right, so pixel 512 of 1024 with the
      // game's view gives 0.5. Texture s and t are divided by q (f[10]). Depth (f[2]) and texture
      // r (f[9]) are dropped.
      triangles.vertices.push_back(FeedbackVertex{
          static_cast<float>(view.left + (view.right - view.left) * f[0] / width),
          static_cast<float>(view.bottom + (view.top - view.bottom) * f[1] / height), f[3], f[4],
          f[5], f[6], f[7] / f[10], f[8] / f[10]});
    }
  }
  return true;
}

bool PairIntoQuads(const FeedbackTriangles& triangles, std::vector<FeedbackQuad>& quads) {
  const std::vector<FeedbackVertex>& v = triangles.vertices;
  quads.clear();
  // Each quad arrives as six vertices, so any remainder means the triangles cannot pair.
  if (v.size() % 6 != 0) return false;
  quads.reserve(v.size() / 6);
  for (size_t q = 0; q < v.size(); q += 6) {
    const FeedbackVertex* a = &v[q];
    const FeedbackVertex* b = &v[q + 3];
    // Quad (a, b, c, d) arrives as (a, b, d) then (b, c, d). The second triangle's first vertex
    // must equal b and its third must equal d, and c is taken from its middle.
    if (!SameVertex(a[1], b[0]) || !SameVertex(a[2], b[2])) {
      quads.clear();
      return false;
    }
    quads.push_back(FeedbackQuad{{a[0], a[1], b[1], a[2]}});
  }
  return true;
}

FeedbackCapture CaptureFeedback(const std::function<void()>& draw) {
  static std::vector<float> buffer(kTestFeedbackFloats);
  FeedbackTriangles triangles;
  FeedbackCapture capture;
  // On overflow the capture comes back with no polygons and allQuads false.
  if (!RecordFeedback(draw, buffer, GameFeedbackView(), triangles)) return capture;
  const std::vector<FeedbackVertex>& v = triangles.vertices;
  // Each kept triangle is listed as its own polygon, whether or not pairing succeeds.
  for (size_t i = 0; i < v.size(); i += 3) capture.polygons.push_back({v[i], v[i + 1], v[i + 2]});
  // Any other reported entry makes allQuads false, and the && then skips pairing, which leaves
  // quads empty.
  capture.allQuads = triangles.others == 0 && PairIntoQuads(triangles, capture.quads);
  return capture;
}
