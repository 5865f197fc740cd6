#pragma once

#include <vector>

// The benchmark program links the game's core library with the linker's --wrap for
// each drawing primitive, SetColor and BindTexture, so that every call the world and
// the modes make passes through this switch first (a test and a direct call, a few
// nanoseconds a primitive). It can send beams and trails down the literal matrix
// path instead of the shipped one, and can record the calls of one frame.

enum class PrimitivePath {
  kShipped,  // render/Primitives.cpp as the game runs it
  kLiteral,  // beams and trails through the matrix stack (reference/LiteralPrimitives.h)
};

void SetPrimitivePath(PrimitivePath path);

// One call the game made while a recording was on.
struct PrimitiveCall {
  enum Kind { kRect, kGlow, kBeam, kTrail, kColour, kBind };
  Kind kind;
  unsigned int texture;  // kRect and kBind: the texture bound
};

// The quads each kind of primitive submits.
int QuadsOf(PrimitiveCall::Kind kind);

// Records the calls from now on; they still draw.
void StartRecording();
// Stops recording and hands over what was recorded.
std::vector<PrimitiveCall> StopRecording();
