#include "world/GameWorld.h"

#include <cmath>

#include "render/Primitives.h"
#include "render/TextureLoader.h"
#include "shared/ViewState.h"
#include "world/GameEntity.h"
#include "world/Random.h"

namespace {
const float kStarHalfSize = 0.005f;         // world units: half the side of a star's glow
const float kStarColourBase = 0.6f;         // the dimmest a star's channel gets
const float kStarColourSwing = 1.0f - 0.6f; // 0.39999998 as a 32-bit float
const float kDriftRate = 0.1f;              // world units per second per unit of offset
const float kPointerCentre = 0.5f;          // pointer offset at which the stars stand still
const float kFadeOutTime = 1.0f;            // seconds

// cos^2 of the star's index taken as an angle in radians: fixes its colour and depth.
float IndexCos2(int n) {
  const float c = std::cos(static_cast<float>(n));
  return c * c;
}

// The pointer's vertical offset from the window's centre, from -0.5 at the top edge to
// 0.5 at the bottom. A window without area has no centre to be off: then 0, so that
// no NaN or infinity reaches the stars.
float VerticalOffset(const ViewState* view) {
  const float aspect = view->aspect;
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) return 0.0f;
  const float offset = view->mouseY / aspect - kPointerCentre;
  return std::isfinite(offset) ? offset : 0.0f;
}
}  // namespace

CGameWorld::CGameWorld(ViewState* view) : view(view) {
  for (Star& star : stars) {
    star.x = RandomFloat(1.0f);
    star.y = RandomFloat(1.0f);
  }
}

CGameWorld::~CGameWorld() {
  for (CGameEntity* entity : entities) delete entity;
}

void CGameWorld::Draw() {
  BindTexture(view->beamTexture);
  for (int n = 0; n < kStarCount; ++n) {
    SetColor(kStarColourBase + kStarColourSwing * IndexCos2(n),
             kStarColourBase + kStarColourSwing * IndexCos2(n + 1),
             kStarColourBase + kStarColourSwing * IndexCos2(n + 2));
    DrawGlow(stars[n].x, stars[n].y, kStarHalfSize);
  }
  for (CGameEntity* entity : entities) entity->Draw(view);
}

void CGameWorld::Update(float dt) {
  const float k = dt * kDriftRate;
  const float offsetX = view->mouseX - kPointerCentre;
  const float offsetY = VerticalOffset(view);
  for (int n = 0; n < kStarCount; ++n) {
    Star& star = stars[n];
    const float depth = IndexCos2(n) + 1.0f;  // 1 to 2: how fast this star drifts
    star.x -= depth * offsetX * k;
    star.y -= depth * offsetY * k;
    // Exactly 0 and exactly 1 stay where they are.
    if (star.x < 0.0f) star.x += 1.0f;
    if (star.y < 0.0f) star.y += 1.0f;
    if (star.x > 1.0f) star.x -= 1.0f;
    if (star.y > 1.0f) star.y -= 1.0f;
  }

  // The end is read afresh after every call: an entity appended by an update is
  // updated in this same pass.
  for (size_t i = 0; i < entities.size(); ++i) entities[i]->Update(dt);

  // Delete the dead; the survivors keep their order.
  for (size_t i = 0; i < entities.size();) {
    if (entities[i]->dead) {
      delete entities[i];
      entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void CGameWorld::AddEntity(CGameEntity* entity) { entities.push_back(entity); }

void CGameWorld::FadeOutAll() {
  for (CGameEntity* entity : entities) {
    if (!entity->dead && entity->fadeTimer <= 0.0f) StartVanish(entity, kFadeOutTime);
  }
}
