/*
 * Draws the overlays through the shared primitives. DrawCursor is the only function here that
 * changes state: after drawing, it moves the view's trail start to the pointer.
 */
#include "modes/Overlay.h"

#include "render/Primitives.h"
#include "shared/ViewState.h"
#include "world/Random.h"

namespace {

const float kCursorSize = 0.01f;          // world units: the glow's smallest half-size
const float kCursorTrailHalfWidth = 0.01f;  // world units
const float kCursorTrailFade = 0.0f;      // the trail's colour at its start: black

}  // namespace

void DrawCursor(ViewState* view, float r, float g, float b) {
  SetColor(r, g, b);
  // The half-size is 0.01 + 0.01 * r. A draw of r = 0.5 gives 0.015.
  DrawGlow(view->mouseX, view->mouseY, kCursorSize + kCursorSize * RandomFloat(1.0f));
  DrawTrail(view->trailX, view->trailY, view->mouseX, view->mouseY, kCursorTrailHalfWidth,
            kCursorTrailFade);
  view->trailX = view->mouseX;
  view->trailY = view->mouseY;
}

void DrawMarker(const ViewState* view, unsigned int n) {
  // For n = 3 the centre lies at x = 1 - 0.03 = 0.97, y = aspect - 0.01.
  DrawGlow(1.0f - kMarkerSpacing * static_cast<float>(n), view->aspect - kMarkerSize,
           kMarkerSize);
}

void SetFlickeringColor(float base) {
  const float spread = 1.0f - base;
  // Each channel is base + spread * r. With base 0.8 the spread is 0.2, so r = 0.5 gives 0.9.
  const float blue = base + spread * RandomFloat(1.0f);
  const float green = base + spread * RandomFloat(1.0f);
  const float red = base + spread * RandomFloat(1.0f);
  SetColor(red, green, blue);
}
