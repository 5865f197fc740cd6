#pragma once

#include <cstddef>
#include <vector>

// The game's own BMP reader. Bitmap files are the one input the game takes from
// outside, so every field is checked against the file before it is used; nothing here
// touches GL, so the reader can be tested and fuzzed without a window.
//
// Accepted: uncompressed 8-, 24- and 32-bit files with a BITMAPINFOHEADER or the
// longer V4 and V5 headers (of which the first 40 bytes are read), stored bottom-up
// or top-down (negative height). Refused: anything else, including 1-, 4- and 16-bit,
// run-length and bit-field files, and every malformed, truncated or oversized file.

const int kMaxBitmapSide = 8192;  // pixels; wider or taller files are refused before any allocation

// A picture as GL takes it with GL_UNPACK_ALIGNMENT 1.
struct Bitmap {
  int width = 0;         // pixels
  int height = 0;        // pixels, always positive
  int bitsPerPixel = 0;  // 24 (blue, green, red) or 32 (blue, green, red, fourth byte)
  // Tightly packed rows (no padding), the picture's bottom row first, each row left to
  // right. 8-bit files arrive here expanded through their palette to 24 bits.
  std::vector<unsigned char> pixels;
};

// Reads the BMP file held in `data` (`size` bytes). Returns true and fills `bitmap` when
// the file is accepted; returns false and leaves `bitmap` as it was otherwise.
bool ReadBitmap(const unsigned char* data, std::size_t size, Bitmap& bitmap);

// Reads the BMP file at `path` with ReadBitmap: its headers first, then only the bytes
// they place the pixels in (never more than a 32-bit picture of kMaxBitmapSide a side
// needs, so memory stays bounded whatever the path names). False when the path
// is no regular file, cannot be read, or is refused.
bool ReadBitmapFile(const char* path, Bitmap& bitmap);
