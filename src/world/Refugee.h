#pragma once

#include "world/GameEntity.h"

// A refugee to be saved: a thin cyan ellipse, half as tall as wide, turning
// anticlockwise. Wanders (CGameEntity::SetWanderingVelocity).
class CRefugee : public CGameEntity {
 public:
  CRefugee(CGameWorld* world, float x, float y, float radius);
  void Draw(const ViewState* view) override;
};
