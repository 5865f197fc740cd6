#include "CapturedFrame.h"

#include <GL/gl.h>

#include "PrimitiveSwitch.h"
#include "app/ViewState.h"

namespace {

// The capture's projection: a world area wide enough that no vertex of a frame is
// clipped (the star field reaches y = 1, below a 4:3 window's bottom edge).
const double kLeft = -1.0, kRight = 2.0, kTop = -1.0, kBottom = 2.0;  // world units
const int kFeedbackFloats = 1 << 23;
const int kFloatsPerVertex = 11;  // GL_3D_COLOR_TEXTURE: x y z, r g b a, s t r q
const int kFloatsPerTriangle = 2 + 3 * kFloatsPerVertex;  // token, vertex count, vertices

struct FeedbackPoint {
  float x, y, r, g, b, s, t;
};

bool SamePoint(const FeedbackPoint& a, const FeedbackPoint& b) {
  return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.s == b.s &&
         a.t == b.t;
}

}  // namespace

// The large buffers here are allocated once, at their full size, and kept for the whole
// run. Freeing a block of that size would raise glibc's mmap threshold, and so change
// how the GL's own buffers are allocated from what the game itself sees.
CCapturedFrameMode::CCapturedFrameMode(CGameMode* source, Batching batching, std::string& error)
    : CGameMode(source->view, source->world, source->soundSystem) {
  static std::vector<GLfloat> buffer(kFeedbackFloats);
  static std::vector<FeedbackPoint> triangles;
  static std::vector<FeedbackPoint> quads;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(kLeft, kRight, kBottom, kTop, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 1, 1);
  glFeedbackBuffer(kFeedbackFloats, GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  StartRecording();
  source->Draw();
  const std::vector<PrimitiveCall> calls = StopRecording();
  const GLint used = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  if (used < 0) {
    error = "the feedback buffer overflowed";
    return;
  }

  // Window coordinates back to world units; the triangles (a, b, d), (b, c, d) of
  // each quad back to the quad (a, b, c, d).
  const float width = static_cast<float>(viewport[2]);
  const float height = static_cast<float>(viewport[3]);
  triangles.clear();
  triangles.reserve(static_cast<size_t>(used / kFloatsPerTriangle) * 3);
  for (GLint i = 0; i < used;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    if (token == GL_PASS_THROUGH_TOKEN) {
      ++i;
      continue;
    }
    if (token != GL_POLYGON_TOKEN || static_cast<GLint>(buffer[i]) != 3) {
      error = "the frame drew something other than quads";
      return;
    }
    ++i;
    for (int k = 0; k < 3; ++k, i += kFloatsPerVertex) {
      const GLfloat* f = &buffer[i];
      triangles.push_back(FeedbackPoint{
          static_cast<float>(kLeft + (kRight - kLeft) * f[0] / width),
          static_cast<float>(kBottom + (kTop - kBottom) * f[1] / height), f[3], f[4], f[5],
          f[7] / f[10], f[8] / f[10]});
    }
  }
  if (triangles.size() % 6 != 0) {
    error = "the frame's triangles do not pair into quads";
    return;
  }
  quads.clear();
  quads.reserve(triangles.size() / 6 * 4);
  for (size_t q = 0; q < triangles.size(); q += 6) {
    const FeedbackPoint* a = &triangles[q];
    const FeedbackPoint* b = &triangles[q + 3];
    if (!SamePoint(a[1], b[0]) || !SamePoint(a[2], b[2])) {
      error = "the frame's triangles do not pair into quads";
      return;
    }
    quads.insert(quads.end(), {a[0], a[1], b[1], a[2]});
  }

  // The batches, from the calls: each call's quads in turn.
  size_t expectedQuads = 0;
  for (const PrimitiveCall& call : calls) expectedQuads += QuadsOf(call.kind);
  if (expectedQuads * 4 != quads.size()) {
    error = "the feedback holds " + std::to_string(quads.size() / 4) + " quads, the calls made " +
            std::to_string(expectedQuads);
    return;
  }
  bool pendingBind = false;
  unsigned int pendingTexture = 0;
  bool beamsContinue = false;  // the open batch is a ring's: further beams join it
  size_t next = 0;             // next vertex of `quads`
  for (const PrimitiveCall& call : calls) {
    if (call.kind == PrimitiveCall::kBind || call.kind == PrimitiveCall::kRect) {
      pendingBind = true;
      pendingTexture = call.texture;
    }
    if (call.kind == PrimitiveCall::kColour || call.kind == PrimitiveCall::kBind) {
      beamsContinue = false;
      continue;
    }
    const size_t count = static_cast<size_t>(QuadsOf(call.kind)) * 4;
    const bool join = batching == kOneBatch ? !batches.empty() && !pendingBind
                                            : call.kind == PrimitiveCall::kBeam && beamsContinue;
    if (join) {
      batches.back().count += count;
    } else {
      batches.push_back(Batch{pendingBind, pendingTexture, next, count});
      pendingBind = false;
    }
    beamsContinue = call.kind == PrimitiveCall::kBeam;
    next += count;
  }

  vertices.reserve(quads.size());
  for (size_t i = 0; i < quads.size(); ++i) {
    const FeedbackPoint& p = quads[i];
    const bool colourFirst =
        i == 0 || p.r != quads[i - 1].r || p.g != quads[i - 1].g || p.b != quads[i - 1].b;
    vertices.push_back(Vertex{p.x, p.y, p.s, p.t, p.r, p.g, p.b, colourFirst});
  }
}

void CCapturedFrameMode::Draw() {
  for (const Batch& batch : batches) {
    if (batch.bind) glBindTexture(GL_TEXTURE_2D, batch.texture);
    const Vertex* v = &vertices[batch.first];
    // A batch's own colour is set before it, as the game sets a ring's; only changes
    // within a batch (a trail's fade, or every change in one batch for the frame) give
    // the vertices colours of their own.
    if (v->colourFirst) glColor3f(v->r, v->g, v->b);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < batch.count; ++i, ++v) {
      if (v->colourFirst && i > 0) glColor3f(v->r, v->g, v->b);
      glTexCoord2f(v->s, v->t);
      glVertex2f(v->x, v->y);
    }
    glEnd();
  }
}
