#pragma once

#include <vector>

#include "modes/GameMode.h"

// A frame that is read back: draws `source`, then reads the view's rectangle (the
// viewport, the field in full screen) out of the back buffer as RGBA, before the frame
// loop swaps. What it costs beside the frame alone is the wait for the rasteriser to
// finish the picture and the copy of the view's pixels.
class CReadBackMode : public CGameMode {
 public:
  explicit CReadBackMode(CGameMode* source);

  void Draw() override;

 private:
  CGameMode* source;  // not owned
  std::vector<unsigned char> pixels;
};
