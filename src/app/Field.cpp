#include "app/Field.h"

namespace {
// The game's shape: kShapeWidth pixels across for every kShapeHeight down.
const long long kShapeWidth = 4;
const long long kShapeHeight = 3;
}  // namespace

Field FieldForWindow(int w, int h) {
  if (w <= 0 || h <= 0) return Field{0, 0, 0, 0};
  // Products in 64 bits: no window size can overflow them.
  const bool wider = w * kShapeHeight >= h * kShapeWidth;
  const int width = wider ? static_cast<int>(h * kShapeWidth / kShapeHeight) : w;
  const int height = wider ? h : static_cast<int>(w * kShapeHeight / kShapeWidth);
  return Field{(w - width) / 2, (h - height) / 2, width, height};
}
