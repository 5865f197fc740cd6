#include "world/WallGeometry.h"

#include <algorithm>
#include <cmath>

#include "world/GameEntity.h"

namespace {
// Squared length below which a vector gives no direction.
const float kDirectionEpsilon = 1e-6f;
}  // namespace

bool Reflect(float& vx, float& vy, float nx, float ny) {
  const float d = vx * nx + vy * ny;
  if (d < 0.0f) {
    vx = vx - 2.0f * d * nx;
    vy = vy - 2.0f * d * ny;
    return true;
  }
  // Moving away from the surface or along it.
  return false;
}

bool BounceOffPoint(float px, float py, float cx, float cy, float& vx, float& vy,
                    float radius) {
  const float dx = cx - px;
  const float dy = cy - py;
  const float d2 = dx * dx + dy * dy;
  if (d2 <= kDirectionEpsilon) return false;  // the centre on the post gives no direction
  if (d2 >= radius * radius) return false;    // the post is on or outside the circle
  const float length = std::sqrt(d2);
  return Reflect(vx, vy, dx / length, dy / length);
}

bool BounceOffSegment(float x1, float y1, float x2, float y2, CGameEntity* entity) {
  const float cx = entity->x;
  const float cy = entity->y;
  const float r = entity->radius;
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  const float length2 = dx * dx + dy * dy;

  // A segment too short to have a direction acts only through its end points.
  if (length2 > kDirectionEpsilon) {
    const float length = std::sqrt(length2);
    const float ux = dx / length;
    const float uy = dy / length;
    // Signed distance from the line, positive on the side (uy, -ux) points to.
    const float s = (cx * uy - cy * ux) + (ux * y1 - uy * x1);
    if (std::fabs(s) < r) {
      // The foot of the perpendicular, judged along the axis the segment extends more on.
      const float qx = cx - s * uy;
      const float qy = cy + s * ux;
      const bool within =
          (std::fabs(ux) >= std::fabs(uy) && std::min(x1, x2) <= qx && qx <= std::max(x1, x2)) ||
          (std::fabs(ux) <= std::fabs(uy) && std::min(y1, y2) <= qy && qy <= std::max(y1, y2));
      if (within) {
        const float nx = s >= 0.0f ? uy : -uy;
        const float ny = s >= 0.0f ? -ux : ux;
        if (Reflect(entity->vx, entity->vy, nx, ny)) return true;
      }
    }
  }

  if (BounceOffPoint(x1, y1, cx, cy, entity->vx, entity->vy, r)) return true;
  return BounceOffPoint(x2, y2, cx, cy, entity->vx, entity->vy, r);
}
