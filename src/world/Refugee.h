#pragma once

#include "world/GameEntity.h"

// A refugee to be saved: a thin cyan ellipse, half as tall as wide, turning
// anticlockwise. Random heading, then a random speed of 0.1 to 0.2 units per second.
class CRefugee : public CGameEntity {
 public:
  CRefugee(CGameWorld* world, float x, float y, float radius);
  void Draw(const ViewState* view) override;
};
