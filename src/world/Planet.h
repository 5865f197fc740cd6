#pragma once

#include "world/GameEntity.h"

// The home planet: a thick yellow ring whose corners turn clockwise. Moves at exactly
// `speed` in a random heading.
class CPlanet : public CGameEntity {
 public:
  CPlanet(CGameWorld* world, float x, float y, float radius, float speed);
  void Draw(const ViewState* view) override;
};
