// The file formats the data generator writes: 24-bit BMP pictures, 16-bit mono PCM WAV
// sounds, RGBA PNG icons (with a deflate of our own) and the window icon as a C++ header.
// They are written by hand rather than through an image or sound library so that every
// byte is ours to fix: no library version, clock or build setting can change the output,
// which is the same byte for byte on every machine.

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
  double r, g, b;
};

inline Rgb operator*(const Rgb& c, double k) { return {c.r * k, c.g * k, c.b * k}; }
inline Rgb operator+(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// Light on black, top row first; channels in [0, 1] once clamped.
struct Image {
  int width;
  int height;
  std::vector<Rgb> pixels;

  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Rgb{0, 0, 0}) {}
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// 24-bit uncompressed BMP with a BITMAPINFOHEADER, bottom row first.
std::vector<uint8_t> EncodeBmp(const Image& image);

// An 8-bit RGBA PNG, no filtering, not interlaced.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

// One size of an icon: `side` by `side` straight RGBA pixels, rows from the top.
struct IconPixels {
  int side;
  std::vector<uint8_t> rgba;
};

// The window's icon as _NET_WM_ICON wants it, every size in the order given: width,
// height, then ARGB pixels by rows.
std::vector<uint8_t> WindowIconHeader(const std::vector<IconPixels>& icons);

const int kSampleRate = 44100;  // samples per second

// Shapes the ends with raised-cosine fades, sets the peak to -3 dBFS, and writes a
// 16-bit mono PCM WAV file.
std::vector<uint8_t> EncodeWav(std::vector<double> samples);
