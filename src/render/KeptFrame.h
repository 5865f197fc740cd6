#pragma once

#include <vector>

// A copy of the picture drawn in the viewport, kept so that the same picture can be shown
// again, unchanged and without drawing the scene afresh (and so without the random numbers
// its flickers take).
class CKeptFrame {
 public:
  // Copies the viewport's pixels of the picture being drawn (the back buffer); keeps
  // nothing while the viewport has no area.
  void Keep();
  // Draws the kept picture over the viewport, as it was read; false, drawing nothing, when
  // none is kept or the viewport is no longer the one it was read from. Leaves blending,
  // 2D texturing and the matrices as it found them.
  bool Draw() const;
  // Drops the kept picture.
  void Forget();

 private:
  std::vector<unsigned char> pixels;  // RGB, tightly packed, rows from the bottom
  int viewport[4] = {0, 0, 0, 0};     // x, y (from the window's bottom), width, height
};
