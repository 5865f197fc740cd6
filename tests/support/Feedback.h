#pragma once

#include <functional>
#include <vector>

// GL feedback mode as a test probe: runs `draw` with glRenderMode(GL_FEEDBACK) and
// gives back what it drew, in world units, with colour and texture coordinates.
struct FeedbackVertex {
  float x, y;        // world units (x across, y down, one unit = window width)
  float r, g, b, a;  // colour
  float s, t;        // texture coordinates
};

struct FeedbackQuad {
  FeedbackVertex v[4];  // in the order the quad was submitted
};

struct FeedbackCapture {
  std::vector<std::vector<FeedbackVertex>> polygons;  // as GL reported them
  std::vector<FeedbackQuad> quads;                    // quads rebuilt from triangle pairs
  bool allQuads = false;                              // every polygon paired into a quad
};

// Captures the polygons `draw` produces in the current GL window. Mesa reports a quad
// (a, b, c, d) as the triangles (a, b, d) and (b, c, d); they are paired back into quads.
// Only geometry inside the view comes back whole: keep probes inside it.
FeedbackCapture CaptureFeedback(const std::function<void()>& draw);

// Tolerance for comparing feedback positions with expected world positions:
// a hundredth of a pixel of a 1024-pixel-wide window.
const float kFeedbackTolerance = 0.01f / 1024.0f;
