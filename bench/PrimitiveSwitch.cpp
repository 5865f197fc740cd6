/*
 * Routes the game's six drawing calls through linker-wrapped symbols. Each wrapper first records
 * the call's kind into a file-scoped vector when a recording is on. Beams and trails then go to
 * the literal:: versions or to the core library's own functions, chosen by a file-scoped path
 * flag. The other four calls always reach the core library. StartRecording clears the vector and
 * turns recording on, StopRecording turns it off and hands the vector out, and QuadsOf turns the
 * recorded kinds into quad counts.
 */
#include "PrimitiveSwitch.h"

#include <type_traits>

#include "LiteralPrimitives.h"
#include "render/Primitives.h"
#include "render/TextureLoader.h"

namespace {

// Starts at kShipped, so a run that never calls SetPrimitivePath draws exactly as the game does.
PrimitivePath path = PrimitivePath::kShipped;
bool recording = false;
std::vector<PrimitiveCall> calls;

// The texture defaults to 0 for the kinds that carry none: glow, beam, trail and colour.
void Record(PrimitiveCall::Kind kind, unsigned int texture = 0) {
  // With no recording on, a call costs this one test and stores nothing.
  if (recording) calls.push_back(PrimitiveCall{kind, texture});
}

}  // namespace

void SetPrimitivePath(PrimitivePath newPath) { path = newPath; }

// A frame recorded as beam, trail and colour submits 3 + 2 + 0 = 5 quads.
int QuadsOf(PrimitiveCall::Kind kind) {
  switch (kind) {
    case PrimitiveCall::kRect:
    case PrimitiveCall::kGlow:
      return 1;
    case PrimitiveCall::kBeam:
      return 3;
    case PrimitiveCall::kTrail:
      return 2;
    case PrimitiveCall::kColour:
    case PrimitiveCall::kBind:
      break;
  }
  // kColour and kBind arrive here: they change state and submit no quad.
  return 0;
}

void StartRecording() {
  // Cleared so that a recording holds only the calls made after this start.
  calls.clear();
  recording = true;
}

std::vector<PrimitiveCall> StopRecording() {
  recording = false;
  std::vector<PrimitiveCall> recorded;
  // The swap hands the recorded calls out without copying them and leaves calls empty for the next
  // recording.
  recorded.swap(calls);
  return recorded;
}

// The linker's names: __wrap_X receives the core library's calls to X (a C++ mangled
// name), __real_X is the X of the core library itself. The mangled names spell the
// signatures out, so they hold only while the game's declarations read as below; the
// same names are listed for the linker in bench/CMakeLists.txt.
static_assert(std::is_same_v<decltype(DrawTexturedRect), void(unsigned int, float, float, float, float)>,
              "DrawTexturedRect changed: update _Z16DrawTexturedRectjffff here and in CMakeLists.txt");
static_assert(std::is_same_v<decltype(DrawGlow), void(float, float, float)>,
              "DrawGlow changed: update _Z8DrawGlowfff here and in CMakeLists.txt");
static_assert(std::is_same_v<decltype(DrawBeam), void(float, float, float, float, float)>,
              "DrawBeam changed: update _Z8DrawBeamfffff here and in CMakeLists.txt");
static_assert(std::is_same_v<decltype(DrawTrail), void(float, float, float, float, float, float)>,
              "DrawTrail changed: update _Z9DrawTrailffffff here and in CMakeLists.txt");
static_assert(std::is_same_v<decltype(SetColor), void(float, float, float)>,
              "SetColor changed: update _Z8SetColorfff here and in CMakeLists.txt");
static_assert(std::is_same_v<decltype(BindTexture), void(unsigned int)>,
              "BindTexture changed: update _Z11BindTexturej here and in CMakeLists.txt");

extern "C" {

void __real__Z16DrawTexturedRectjffff(unsigned int texture, float x, float y, float w, float h);
void __real__Z8DrawGlowfff(float x, float y, float s);
void __real__Z8DrawBeamfffff(float x1, float y1, float x2, float y2, float w);
void __real__Z9DrawTrailffffff(float x1, float y1, float x2, float y2, float w, float f);
void __real__Z8SetColorfff(float r, float g, float b);
void __real__Z11BindTexturej(unsigned int texture);

// Records before drawing. Rects, glows, colours and binds forward to the core library whatever the
// path is.
void __wrap__Z16DrawTexturedRectjffff(unsigned int texture, float x, float y, float w, float h) {
  Record(PrimitiveCall::kRect, texture);
  __real__Z16DrawTexturedRectjffff(texture, x, y, w, h);
}

void __wrap__Z8DrawGlowfff(float x, float y, float s) {
  Record(PrimitiveCall::kGlow);
  __real__Z8DrawGlowfff(x, y, s);
}

void __wrap__Z8DrawBeamfffff(float x1, float y1, float x2, float y2, float w) {
  Record(PrimitiveCall::kBeam);
  // The path is read on every call, so SetPrimitivePath takes effect from the next beam or trail.
  if (path == PrimitivePath::kLiteral) {
    literal::DrawBeam(x1, y1, x2, y2, w);
  } else {
    __real__Z8DrawBeamfffff(x1, y1, x2, y2, w);
  }
}

void __wrap__Z9DrawTrailffffff(float x1, float y1, float x2, float y2, float w, float f) {
  // The same kind is recorded on either path, so quad counts compare across the two.
  Record(PrimitiveCall::kTrail);
  if (path == PrimitivePath::kLiteral) {
    literal::DrawTrail(x1, y1, x2, y2, w, f);
  } else {
    __real__Z9DrawTrailffffff(x1, y1, x2, y2, w, f);
  }
}

void __wrap__Z8SetColorfff(float r, float g, float b) {
  Record(PrimitiveCall::kColour);
  __real__Z8SetColorfff(r, g, b);
}

void __wrap__Z11BindTexturej(unsigned int texture) {
  Record(PrimitiveCall::kBind, texture);
  __real__Z11BindTexturej(texture);
}

}  // extern "C"
