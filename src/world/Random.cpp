#include "world/Random.h"

#include <cstdlib>

namespace {
const int kRandomMask = 0xFFF;         // the low 12 bits of rand()
const float kRandomSteps = 4095.0f;    // the largest masked value
}  // namespace

float RandomFloat(float scale) {
  const float unit = static_cast<float>(std::rand() & kRandomMask) / kRandomSteps;
  return unit * scale;
}
