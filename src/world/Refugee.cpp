#include "world/Refugee.h"

#include "world/Random.h"

namespace {
const float kRefugeeMinSpeed = 0.1f;    // world units per second
const float kRefugeeSpeedRange = 0.1f;  // world units per second above the minimum
const float kRefugeeYScale = 0.5f;      // the ellipse is half as tall as wide
const float kRefugeeHalfWidth = 0.003f; // world units: the ring's beams
}  // namespace

CRefugee::CRefugee(CGameWorld* world, float x, float y, float radius)
    : CGameEntity(world, x, y) {
  this->radius = radius;
  const float heading = RandomFloat(kTwoPi);
  const float speed = kRefugeeMinSpeed + RandomFloat(kRefugeeSpeedRange);
  SetVelocity(heading, speed);
}

// Cyan, turning anticlockwise at one radian per second.
void CRefugee::Draw(const ViewState*) {
  DrawRing(0.0f, 1.0f, 1.0f, -age, 1.0f, kRefugeeYScale, kRefugeeHalfWidth);
}
