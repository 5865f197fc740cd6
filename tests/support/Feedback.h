#pragma once

#include <functional>
#include <vector>

// GL feedback mode as a probe: runs a draw with glRenderMode(GL_FEEDBACK) and gives back
// what it drew, in world units, with colour and texture coordinates. A test takes a
// capture whole (CaptureFeedback); a benchmark keeps the storage of its captures for the
// whole run (RecordFeedback and PairIntoQuads).
struct FeedbackVertex {
  float x, y;        // world units (x across, y down, one unit = window width)
  float r, g, b, a;  // colour
  float s, t;        // texture coordinates
};

struct FeedbackQuad {
  FeedbackVertex v[4];  // in the order the quad was submitted
};

// The world rectangle the projection shows while a draw is captured, by its edges: the
// world x at the viewport's left and right, the world y at its bottom and top.
struct FeedbackView {
  double left, right, bottom, top;  // world units
};

// The game's own view of the current viewport: x from 0 at the left to 1 at the right,
// y from 0 at the top down to the viewport's height over its width at the bottom.
FeedbackView GameFeedbackView();

// The triangles of one draw. Mesa reports every filled polygon as triangles.
struct FeedbackTriangles {
  std::vector<FeedbackVertex> vertices;  // three a triangle, in the order GL reported them
  int others = 0;  // what else GL reported and is not kept: points, lines, pixel rectangles,
                   // polygons of more than three vertices
};

// Runs `draw` in feedback mode, offering GL the whole of `buffer`, and reads its
// triangles into `triangles`, positions mapped to world units through `view`.
// `triangles` is emptied first and keeps its storage, which is given room at once for
// all the triangles the draw reported. False, with `triangles` empty, when the draw
// overflowed `buffer`.
bool RecordFeedback(const std::function<void()>& draw, std::vector<float>& buffer,
                    const FeedbackView& view, FeedbackTriangles& triangles);

// Mesa reports a quad (a, b, c, d) as the triangles (a, b, d) and (b, c, d): pairs them
// back into quads, in place of what `quads` held (its storage kept and given room at
// once). False, with `quads` empty, unless every triangle pairs into a quad.
bool PairIntoQuads(const FeedbackTriangles& triangles, std::vector<FeedbackQuad>& quads);

struct FeedbackCapture {
  std::vector<std::vector<FeedbackVertex>> polygons;  // the triangles GL reported
  std::vector<FeedbackQuad> quads;                    // quads rebuilt from triangle pairs
  bool allQuads = false;  // the draw fitted the buffer and everything paired into quads
};

// Captures the polygons `draw` produces in the current GL window, in the game's view.
// Only geometry inside the view comes back whole: keep probes inside it.
FeedbackCapture CaptureFeedback(const std::function<void()>& draw);

// Tolerance for comparing feedback positions with expected world positions:
// a hundredth of a pixel of a 1024-pixel-wide window.
const float kFeedbackTolerance = 0.01f / 1024.0f;
