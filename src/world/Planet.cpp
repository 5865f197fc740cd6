#include "world/Planet.h"

#include "world/Random.h"

namespace {
const float kPlanetHalfWidth = 0.01f;  // world units: the ring's beams
}  // namespace

CPlanet::CPlanet(CGameWorld* world, float x, float y, float radius, float speed)
    : CGameEntity(world, x, y) {
  this->radius = radius;
  const float heading = RandomFloat(kTwoPi);
  SetVelocity(heading, speed);
}

// Yellow, its corners turning clockwise at one radian per second.
void CPlanet::Draw(const ViewState*) {
  DrawRing(1.0f, 1.0f, 0.5f, age, 1.0f, 1.0f, kPlanetHalfWidth);
}
