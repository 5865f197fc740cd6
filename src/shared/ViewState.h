#pragma once

// The one record of the window and the pointer, shared by the world and every mode.
// Positions are in world units: x from 0 (left edge) to 1 (right edge), y from 0 (top)
// to aspect (bottom); one unit is `width` pixels both ways.
struct ViewState {
  float width;             // client width, pixels
  float height;            // client height, pixels
  float aspect;            // height / width: the y of the bottom edge
  float mouseX;            // pointer x: pixel x / width (kPointerWithoutWidth while width is 0)
  float mouseY;            // pointer y: pixel y / width, on the scale of x (likewise)
  float trailX;            // cursor x as drawn in the previous frame: start of the trail
  float trailY;            // cursor y as drawn in the previous frame
  unsigned int beamTexture;  // GL name of the glow picture, kBeamPictureFile
};

// The game's one instance; all fields start at 0.
extern ViewState viewState;
