#pragma once

class CGameEntity;

// Bouncing a circle off a wall segment, in 32-bit floats. Only the velocity changes,
// never the position; each operation reports whether it mirrored the velocity.

// Mirrors (vx, vy) about the unit normal (nx, ny) when it points against it.
bool Reflect(float& vx, float& vy, float nx, float ny);
// Bounces a circle at (cx, cy) of `radius` off the post (px, py) when the post lies
// inside it and the circle moves towards it.
bool BounceOffPoint(float px, float py, float cx, float cy, float& vx, float& vy, float radius);
// Bounces `entity` off the segment (x1, y1)-(x2, y2): the line first, then the first
// end point, then the second; at most one reflection.
bool BounceOffSegment(float x1, float y1, float x2, float y2, CGameEntity* entity);
