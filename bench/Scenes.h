#pragma once

#include <vector>

#include "modes/GameMode.h"
#include "modes/Wall.h"
#include "world/GameWorld.h"

class CAlien;
class CGameEntity;
class CPlanet;
class CRefugee;
class CTethermoonMode;

// Where the pointer and the previous cursor position are during every measurement:
// off the centre, so that the stars drift and the cursor trail has a length.
const float kBenchMouseX = 0.3f;  // world units
const float kBenchMouseY = 0.45f;
const float kBenchTrailX = 0.28f;
const float kBenchTrailY = 0.43f;
// Puts the pointer and the trail there.
void PlaceBenchPointer();

// A stage in play at its fullest: a world of its own and a stage mode on it at stage
// n, with the planet, the stage's n refugees, maxAliens (n - 1) aliens and 20 walls.
// The entities sit on a grid and the walls in a row below it, so that within one
// update nothing touches: no rescue, death, arrival or bounce. Restore puts
// everything back as built, so every measured update sees the same scene.
class StageScene {
 public:
  StageScene(CSoundSystem* soundSystem, unsigned int stage);
  ~StageScene();

  // Puts every entity, wall, star and counter back as it was built.
  void Restore();
  // True while the scene is as populated as it was built and nothing vanishes.
  bool Intact() const;

  CGameWorld world;
  CTethermoonMode* mode;

 private:
  struct EntityState {
    CGameEntity* entity;
    float x, y, radius, vx, vy, age;
    bool dead;
    float fadeTimer, fadeDuration;
  };

  void Snapshot();

  std::vector<EntityState> entityStates;
  std::vector<CGameEntity*> entityList;
  Star stars[kStarCount];
  std::vector<Wall> walls;
  std::vector<CRefugee*> refugees;
  std::vector<CAlien*> aliens;
  CPlanet* planet = nullptr;
  unsigned int refugeesToSave = 0;
  float timeBar = 0.0f;
  float alienCountdown = 0.0f;
  float afterStageTimer = 0.0f;
  float bounceCooldown = 0.0f;
};

// The star field of `like` alone: a world with the same stars and no entity, drawn by
// the base mode.
class StarsScene {
 public:
  explicit StarsScene(const CGameWorld& like);

  CGameWorld world;
  CGameMode mode;
};
