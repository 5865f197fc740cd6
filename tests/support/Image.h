#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A picture read back from the screen or from a file, and a way to keep it for a look
// at a failure.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // row-major from the top-left, 3 bytes a pixel
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  // Pixels inside the rectangle whose brightest channel is at least `level`.
  int CountBright(int x0, int y0, int x1, int y1, int level) const;
  // Pixels in the rectangle matching a predicate on (r, g, b).
  template <typename F>
  int Count(int x0, int y0, int x1, int y1, F predicate) const {
    int n = 0;
    for (int y = y0 < 0 ? 0 : y0; y < y1 && y < height; ++y)
      for (int x = x0 < 0 ? 0 : x0; x < x1 && x < width; ++x) {
        const uint8_t* p = At(x, y);
        if (predicate(p[0], p[1], p[2])) ++n;
      }
    return n;
  }
};

// Writes the image as a PNG (for looking at a failure, or for the docs).
bool SavePng(const Image& image, const std::string& path);
