#pragma once

// A laser wall the player drew: a segment in world units that lives kWallLife seconds.
struct Wall {
  float x1;    // start: where the drag began
  float y1;
  float x2;    // end: where the button was released
  float y2;
  float life;  // seconds left; removed at 0 or less
};

const float kWallLife = 5.0f;  // seconds
