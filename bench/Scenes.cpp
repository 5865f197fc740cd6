#include "Scenes.h"

#include <algorithm>

#include "modes/TethermoonMode.h"
#include "shared/ViewState.h"
#include "world/Alien.h"
#include "world/GameEntity.h"
#include "world/Planet.h"
#include "world/Refugee.h"

namespace {

const float kAlienRadius = 0.01f;  // world units, as the stage gives its aliens

// The entity grid: far enough apart that nothing touches after one update (the
// planet's reach is 0.03 and nothing moves more than 0.0032 in 0.016 s).
const int kGridColumns = 19;
const int kGridRows = 12;
const float kGridOrigin = 0.05f;   // world units: centre of the top-left cell
const float kGridSpacing = 0.05f;  // world units

// The walls: a row of short diagonal segments below the grid's last row.
const int kWallCount = 20;
const float kWallLeft = 0.03f;    // world units: x1 of the first wall
const float kWallStep = 0.047f;   // world units between two walls
const float kWallWidth = 0.03f;   // world units from x1 to x2
const float kWallTop = 0.66f;     // world units
const float kWallBottom = 0.71f;  // world units

const float kAgeStep = 0.37f;  // seconds: entities differ in age, so rings differ in phase

}  // namespace

void PlaceBenchPointer() {
  viewState.mouseX = kBenchMouseX;
  viewState.mouseY = kBenchMouseY;
  viewState.trailX = kBenchTrailX;
  viewState.trailY = kBenchTrailY;
}

StageScene::StageScene(CSoundSystem* soundSystem, unsigned int stage)
    : world(&viewState), mode(new CTethermoonMode(&viewState, &world, soundSystem, stage)) {
  for (unsigned int i = 0; i < mode->maxAliens; ++i) {
    CAlien* alien = new CAlien(&world, 0.0f, 0.0f, kAlienRadius);
    world.AddEntity(alien);
    mode->aliens.push_back(alien);
  }
  const size_t count = world.entities.size();
  const size_t cells = static_cast<size_t>(kGridColumns) * kGridRows;
  for (size_t i = 0; i < count; ++i) {
    // Spread over the whole grid; a stage with more entities than cells shares them.
    const size_t cell = count <= cells ? i * cells / count : i % cells;
    CGameEntity* entity = world.entities[i];
    entity->x = kGridOrigin + kGridSpacing * static_cast<float>(cell % kGridColumns);
    entity->y = kGridOrigin + kGridSpacing * static_cast<float>(cell / kGridColumns);
    entity->age = kAgeStep * static_cast<float>(i);
  }
  for (int k = 0; k < kWallCount; ++k) {
    const float x1 = kWallLeft + kWallStep * static_cast<float>(k);
    mode->walls.push_back(Wall{x1, kWallTop, x1 + kWallWidth, kWallBottom, kWallLife});
  }
  Snapshot();
}

StageScene::~StageScene() { delete mode; }

void StageScene::Snapshot() {
  entityList = world.entities;
  entityStates.clear();
  for (CGameEntity* e : entityList) {
    entityStates.push_back(EntityState{e, e->x, e->y, e->radius, e->vx, e->vy, e->age, e->dead,
                                       e->fadeTimer, e->fadeDuration});
  }
  std::copy(std::begin(world.stars), std::end(world.stars), std::begin(stars));
  walls = mode->walls;
  refugees = mode->refugees;
  aliens = mode->aliens;
  planet = mode->planet;
  refugeesToSave = mode->refugeesToSave;
  timeBar = mode->timeBar;
  alienCountdown = mode->alienCountdown;
  afterStageTimer = mode->afterStageTimer;
  bounceCooldown = mode->bounceCooldown;
}

void StageScene::Restore() {
  for (const EntityState& s : entityStates) {
    CGameEntity* e = s.entity;
    e->x = s.x;
    e->y = s.y;
    e->radius = s.radius;
    e->vx = s.vx;
    e->vy = s.vy;
    e->age = s.age;
    e->dead = s.dead;
    e->fadeTimer = s.fadeTimer;
    e->fadeDuration = s.fadeDuration;
  }
  std::copy(std::begin(stars), std::end(stars), std::begin(world.stars));
  mode->walls = walls;
  mode->refugees = refugees;
  mode->aliens = aliens;
  mode->planet = planet;
  mode->refugeesToSave = refugeesToSave;
  mode->stageWon = false;
  mode->timeBar = timeBar;
  mode->alienCountdown = alienCountdown;
  mode->afterStageTimer = afterStageTimer;
  mode->bounceCooldown = bounceCooldown;
}

bool StageScene::Intact() const {
  if (world.entities != entityList || mode->refugees != refugees || mode->aliens != aliens ||
      mode->walls.size() != walls.size() || mode->planet != planet || mode->stageWon) {
    return false;
  }
  return std::none_of(entityList.begin(), entityList.end(),
                      [](const CGameEntity* e) { return e->dead || e->fadeTimer > 0.0f; });
}

StarsScene::StarsScene(const CGameWorld& like)
    : world(&viewState), mode(&viewState, &world, nullptr) {
  std::copy(std::begin(like.stars), std::end(like.stars), std::begin(world.stars));
}
