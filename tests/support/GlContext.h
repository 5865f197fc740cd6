#pragma once

// A real GL context for tests: one GLUT window per test process on the X server
// named by DISPLAY, sized `width` by `height`, with the game's projection (world x
// 0..1 across, y 0..aspect down) and the viewState sized to match.
// Fails the test (never skips) when no display can be opened.
void EnsureGlWindow(int width = 1024, int height = 768);

// Sets the frame state the display callback gives every frame: black, additive
// blending, 2D texturing, modulate, white, identity modelview.
void BeginTestFrame();
