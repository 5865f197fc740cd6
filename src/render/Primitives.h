#pragma once

// The four textured primitives everything on screen is made of, in world units.
// Each is one glBegin(GL_QUADS)/glEnd pair. Glow, beam and trail draw with whatever
// texture is bound (in practice the beam texture); only the rectangle binds its own.
//
// The benchmarks reach these four, SetColor and BindTexture (TextureLoader.h) through
// the linker's --wrap of their C++ mangled names (_Z8DrawGlowfff and the rest), listed
// in bench/CMakeLists.txt and bench/PrimitiveSwitch.cpp. Changing a signature changes
// its mangled name: update both places too, or the build stops at a static_assert in
// PrimitiveSwitch.cpp that names the function.

// A picture stretched over the rectangle with top-left corner (x, y), w by h; leaves
// `texture` bound. t = 1 at the top edge, s = 0 at the left edge.
void DrawTexturedRect(unsigned int texture, float x, float y, float w, float h);
// A square glow centred on (x, y) with half-side s.
void DrawGlow(float x, float y, float s);
// A beam from (x1, y1) to (x2, y2), half-width w, with a cap reaching w past each end.
void DrawBeam(float x1, float y1, float x2, float y2, float w);
// A capless-at-the-end beam fading from the current colour at (x2, y2) to f times it
// at (x1, y1), with a start cap in the faded colour. Leaves the faded colour current.
void DrawTrail(float x1, float y1, float x2, float y2, float w, float f);

// The current colour the primitives draw in (RGB, each 0 to 1).
void SetColor(float r, float g, float b);
