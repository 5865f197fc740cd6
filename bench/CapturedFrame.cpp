#include "CapturedFrame.h"

#include <GL/gl.h>

#include "Feedback.h"
#include "PrimitiveSwitch.h"
#include "shared/ViewState.h"

namespace {

// The capture's projection: a world area wide enough that no vertex of a frame is
// clipped (the star field reaches y = 1, below a 4:3 window's bottom edge).
const FeedbackView kCaptureView = {-1.0, 2.0, 2.0, -1.0};  // left, right, bottom, top
const int kFeedbackFloats = 1 << 23;

}  // namespace

// The large buffers here are allocated once, at their full size, and kept for the whole
// run. Freeing a block of that size would raise glibc's mmap threshold, and so change
// how the GL's own buffers are allocated from what the game itself sees.
CCapturedFrameMode::CCapturedFrameMode(CGameMode* source, Batching batching, std::string& error)
    : CGameMode(source->view, source->world, source->soundSystem) {
  static std::vector<float> buffer(kFeedbackFloats);
  static FeedbackTriangles triangles;
  static std::vector<FeedbackQuad> quads;

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(kCaptureView.left, kCaptureView.right, kCaptureView.bottom, kCaptureView.top, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 1, 1);
  std::vector<PrimitiveCall> calls;
  const bool fitted = RecordFeedback(
      [&] {
        StartRecording();
        source->Draw();
        calls = StopRecording();
      },
      buffer, kCaptureView, triangles);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  if (!fitted) {
    error = "the feedback buffer overflowed";
    return;
  }
  if (triangles.others != 0) {
    error = "the frame drew something other than quads";
    return;
  }
  if (!PairIntoQuads(triangles, quads)) {
    error = "the frame's triangles do not pair into quads";
    return;
  }

  // The batches, from the calls: each call's quads in turn.
  size_t expectedQuads = 0;
  for (const PrimitiveCall& call : calls) expectedQuads += QuadsOf(call.kind);
  if (expectedQuads != quads.size()) {
    error = "the feedback holds " + std::to_string(quads.size()) + " quads, the calls made " +
            std::to_string(expectedQuads);
    return;
  }
  bool pendingBind = false;
  unsigned int pendingTexture = 0;
  bool beamsContinue = false;  // the open batch is a ring's: further beams join it
  size_t next = 0;             // the next vertex, four to each of `quads`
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

  vertices.reserve(quads.size() * 4);
  const FeedbackVertex* previous = nullptr;
  for (const FeedbackQuad& quad : quads) {
    for (const FeedbackVertex& p : quad.v) {
      const bool colourFirst =
          previous == nullptr || p.r != previous->r || p.g != previous->g || p.b != previous->b;
      vertices.push_back(Vertex{p.x, p.y, p.s, p.t, p.r, p.g, p.b, colourFirst});
      previous = &p;
    }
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
