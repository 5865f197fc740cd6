#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The X server the end-to-end tests run on, seen from outside the game: windows found
// by name, real input through XTest (xdotool), and the screen read back.

struct WindowInfo {
  std::string id;  // X window id, decimal
  int x = 0, y = 0, width = 0, height = 0;
};

// Windows whose title is exactly `title`, with their geometry.
std::vector<WindowInfo> FindWindows(const std::string& title);
// Waits up to `seconds` for a window titled `title` that is at least minWidth wide;
// the geometry is re-read until it stops changing. False on timeout.
bool WaitForWindow(const std::string& title, int minWidth, double seconds, WindowInfo* found);

// Waits up to `seconds` until there is exactly one window titled `title` and it is
// `width` by `height`; false on timeout.
bool WaitForWindowSize(const std::string& title, int width, int height, double seconds);

// Runs `xdotool ARGS`; true on success.
bool Xdo(const std::string& args);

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

// The whole screen as it is now.
Image Screenshot();
// Writes the image as a PNG (for looking at a failure, or for the docs).
bool SavePng(const Image& image, const std::string& path);
