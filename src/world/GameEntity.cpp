#include "world/GameEntity.h"

#include <cmath>

#include "render/Primitives.h"
#include "shared/ViewState.h"
#include "world/GameWorld.h"
#include "world/Random.h"

namespace {
const int kRingCorners = 16;  // beams in a ring
const float kWanderMinSpeed = 0.1f;    // world units per second
const float kWanderSpeedRange = 0.1f;  // world units per second above the minimum
}  // namespace

CGameEntity::CGameEntity(CGameWorld* world, float x, float y)
    : world(world),
      x(x),
      y(y),
      radius(0.0f),
      vx(0.0f),
      vy(0.0f),
      age(0.0f),
      dead(false),
      fadeTimer(-1.0f),
      fadeDuration(0.0f) {}

CGameEntity::~CGameEntity() {}

void CGameEntity::Draw(const ViewState*) {}

void CGameEntity::Update(float dt) {
  age += dt;
  if (fadeTimer > 0.0f) {
    fadeTimer -= dt;
    if (fadeTimer <= 0.0f) dead = true;
  }
  // A vanishing entity stands still, also in the update in which its vanish runs out.
  if (dead || fadeTimer > 0.0f) return;

  x += vx * dt;
  y += vy * dt;

  // The edges only turn a velocity that points outwards; the position is never pushed
  // back, so an entity outside an edge cannot flip to and fro. Each test sees the
  // velocity the tests before it left.
  if (vx <= 0.0f && x < radius) vx = -vx;
  if (vy <= 0.0f && y < radius) vy = -vy;
  if (vx > 0.0f && x > 1.0f - radius) vx = -vx;
  // The bottom edge is read now, so it follows the window's current shape.
  if (vy > 0.0f && y > world->view->aspect - radius) vy = -vy;
}

void CGameEntity::GetVanishLook(float& brightness, float& growth) const {
  if (dead || fadeTimer > 0.0f) {
    brightness = fadeTimer / fadeDuration;
    growth = 2.0f - fadeTimer / fadeDuration;
  } else {
    brightness = 1.0f;
    growth = 1.0f;
  }
}

void CGameEntity::SetVelocity(float heading, float speed) {
  vx = std::cos(heading) * speed;
  vy = std::sin(heading) * speed;
}

void CGameEntity::SetWanderingVelocity() {
  const float heading = RandomFloat(kTwoPi);
  const float speed = kWanderMinSpeed + RandomFloat(kWanderSpeedRange);
  SetVelocity(heading, speed);
}

void CGameEntity::DrawRing(float r, float g, float b, float phase, float xScale,
                           float yScale, float halfWidth) const {
  float brightness;
  float growth;
  GetVanishLook(brightness, growth);
  const float drawnRadius = growth * radius;
  SetColor(r * brightness, g * brightness, b * brightness);

  // Point 16 falls on point 0 and closes the ring; point 0 starts no beam.
  float previousX = 0.0f;
  float previousY = 0.0f;
  for (int i = 0; i <= kRingCorners; ++i) {
    const float angle = static_cast<float>(i) * kTwoPi / kRingCorners + phase;
    const float pointX = x + std::cos(angle) * drawnRadius * xScale;
    const float pointY = y + std::sin(angle) * drawnRadius * yScale;
    if (i > 0) DrawBeam(previousX, previousY, pointX, pointY, halfWidth);
    previousX = pointX;
    previousY = pointY;
  }
}
