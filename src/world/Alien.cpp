#include "world/Alien.h"

#include <cmath>


namespace {
const float kAlienHalfWidth = 0.005f;  // world units: the ring's beams
const float kThrobRate = 10.0f;        // radians per second
const float kThrobMean = 0.75f;        // mean of each axis' scale
const float kThrobSwing = 0.25f;       // each axis' scale swings this far either way
}  // namespace

CAlien::CAlien(CGameWorld* world, float x, float y, float radius)
    : CGameEntity(world, x, y) {
  this->radius = radius;
  SetWanderingVelocity();
}

// Red and still; the two radii throb a quarter period apart.
void CAlien::Draw(const ViewState*) {
  const float throb = kThrobRate * age;
  DrawRing(1.0f, 0.0f, 0.0f, 0.0f, kThrobMean + kThrobSwing * std::cos(throb),
           kThrobMean + kThrobSwing * std::sin(throb), kAlienHalfWidth);
}
