#pragma once

#include "world/GameEntity.h"

// A hunter that kills the refugees it touches: a red ring that throbs rather than
// turns. Wanders (CGameEntity::SetWanderingVelocity).
class CAlien : public CGameEntity {
 public:
  CAlien(CGameWorld* world, float x, float y, float radius);
  void Draw(const ViewState* view) override;
};
