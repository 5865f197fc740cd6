#include "world/Refugee.h"

namespace {
const float kRefugeeYScale = 0.5f;      // the ellipse is half as tall as wide
const float kRefugeeHalfWidth = 0.003f; // world units: the ring's beams
}  // namespace

CRefugee::CRefugee(CGameWorld* world, float x, float y, float radius)
    : CGameEntity(world, x, y) {
  this->radius = radius;
  SetWanderingVelocity();
}

// Cyan, turning anticlockwise at one radian per second.
void CRefugee::Draw(const ViewState*) {
  DrawRing(0.0f, 1.0f, 1.0f, -age, 1.0f, kRefugeeYScale, kRefugeeHalfWidth);
}
