#pragma once

struct ViewState;

// What the title menu and the stage both draw over the world: the cursor glow with its
// trail, the row of markers along the bottom edge, and the flickering colour.
//
// The glow's size and the flickering colour take their values from RandomFloat, and the
// order of those draws is part of the game's behaviour: the one unseeded sequence is
// shared by the stars, the stage set-up, the alien arrivals and these flickers, so a
// draw taken earlier, later or in another channel changes everything after it. The
// tests pin the order; each function below says what it draws, and a screen that calls
// them keeps its own order of calls.

// Draws the cursor at the pointer in the colour (r, g, b): a glow whose half-size
// flickers from kCursorSize to twice that (one random number), and a trail from where
// the cursor was drawn last frame, fading to black there. Then remembers the pointer as
// the next frame's trail start. Leaves the colour black.
void DrawCursor(ViewState* view, float r, float g, float b);

// The row of markers along the bottom edge, in world units.
const float kMarkerSpacing = 0.01f;  // between two markers' centres
const float kMarkerSize = 0.01f;     // half the side of a marker

// Draws marker n of the row along the bottom edge, in the current colour: a glow of
// half-side kMarkerSize whose centre lies kMarkerSize above the bottom edge, n = 1 at
// the bottom-right corner (kMarkerSpacing from the right edge) and each next one
// kMarkerSpacing further left.
void DrawMarker(const ViewState* view, unsigned int n);

// Sets a colour whose channels each flicker from `base` to 1: three random numbers,
// taken for blue first, then green, then red.
void SetFlickeringColor(float base);
