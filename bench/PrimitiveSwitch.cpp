#include "PrimitiveSwitch.h"

#include "LiteralPrimitives.h"

namespace {

PrimitivePath path = PrimitivePath::kShipped;
bool recording = false;
std::vector<PrimitiveCall> calls;

void Record(PrimitiveCall::Kind kind, unsigned int texture = 0) {
  if (recording) calls.push_back(PrimitiveCall{kind, texture});
}

}  // namespace

void SetPrimitivePath(PrimitivePath newPath) { path = newPath; }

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
  return 0;
}

void StartRecording() {
  calls.clear();
  recording = true;
}

std::vector<PrimitiveCall> StopRecording() {
  recording = false;
  std::vector<PrimitiveCall> recorded;
  recorded.swap(calls);
  return recorded;
}

// The linker's names: __wrap_X receives the core library's calls to X (a C++ mangled
// name), __real_X is the X of the core library itself.
extern "C" {

void __real__Z16DrawTexturedRectjffff(unsigned int texture, float x, float y, float w, float h);
void __real__Z8DrawGlowfff(float x, float y, float s);
void __real__Z8DrawBeamfffff(float x1, float y1, float x2, float y2, float w);
void __real__Z9DrawTrailffffff(float x1, float y1, float x2, float y2, float w, float f);
void __real__Z8SetColorfff(float r, float g, float b);
void __real__Z11BindTexturej(unsigned int texture);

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
  if (path == PrimitivePath::kLiteral) {
    literal::DrawBeam(x1, y1, x2, y2, w);
  } else {
    __real__Z8DrawBeamfffff(x1, y1, x2, y2, w);
  }
}

void __wrap__Z9DrawTrailffffff(float x1, float y1, float x2, float y2, float w, float f) {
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
