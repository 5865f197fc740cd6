#pragma once

#include <vector>

class CGameEntity;
struct ViewState;

const int kStarCount = 300;

struct Star {
  float x;  // world units; the field covers the unit square whatever the view's shape
  float y;
};

// The one world: the drifting star field and the owning list of every entity.
// Created once at start-up and shared by every mode.
class CGameWorld {
 public:
  explicit CGameWorld(ViewState* view);
  // Deletes the entities still held. The game never destroys its world.
  ~CGameWorld();

  // The star field, then every entity in list order, with the beam texture bound.
  virtual void Draw();
  // Drifts the stars away from the pointer, updates every entity, then deletes the dead.
  virtual void Update(float dt);

  // Appends `entity`; the world takes ownership.
  void AddEntity(CGameEntity* entity);
  // Starts a vanish of kFadeOutTime seconds on every entity that is neither dead nor
  // vanishing.
  void FadeOutAll();

  ViewState* view;                      // not owned
  Star stars[kStarCount];
  std::vector<CGameEntity*> entities;   // owning, in the order added
};
