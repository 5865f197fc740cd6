#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "BytesWriter.h"  // WriteBytes, to put a file built here on disk

// BMP files built in memory for tests, field by field. MakeBmp fills in a good file;
// a test may then change any one field before BmpBytes lays it out. Fields left empty
// are computed from the rest, so they stay consistent unless a test overrides them.
struct BmpFile {
  // BITMAPFILEHEADER
  std::uint16_t type = 0x4D42;               // "BM"
  std::optional<std::uint32_t> fileSize;     // bfSize; default: the length written
  std::optional<std::uint32_t> pixelOffset;  // bfOffBits; default: right after the palette
  // Info header. BITMAPINFOHEADER fields; a longer (V4, V5) header is padded with zeros.
  std::uint32_t headerBytes = 40;           // info header bytes written: 40, 108 or 124
  std::optional<std::uint32_t> headerSize;  // biSize; default: headerBytes
  std::int32_t width = 0;                   // pixels
  std::int32_t height = 0;                  // pixels; negative when stored top row first
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;              // BI_RGB
  std::optional<std::uint32_t> imageSize;     // biSizeImage; default: the pixel array's length
  std::optional<std::uint32_t> paletteCount;  // biClrUsed; default: the entries in `palette`
  std::vector<std::uint8_t> palette;          // 4 bytes an entry: blue, green, red, 0
  std::size_t gapBytes = 0;                   // zero bytes between the palette and the pixels
  std::vector<std::uint8_t> pixelArray;       // rows as stored, each padded to 4 bytes
  std::vector<std::uint8_t> trailer;          // bytes written after the pixel array
};

// A good, uncompressed file of `width` by `height` pixels. `topRowFirst` holds the
// picture's rows from the top, tightly packed, each pixel in the file's byte order
// (blue, green, red for 24 bits; blue, green, red, fourth byte for 32; an index for 8).
// 8-bit files get the grey ramp (index i is grey i) unless the test sets a palette.
// Throws std::invalid_argument when `topRowFirst` does not hold the whole picture.
BmpFile MakeBmp(int width, int height, int bitCount, const std::vector<std::uint8_t>& topRowFirst,
                bool topDown = false);

// Palette bytes for colours given as 0xRRGGBB.
std::vector<std::uint8_t> PaletteOf(const std::vector<std::uint32_t>& colours);

// The padded row length of the pixel array, in bytes.
std::size_t BmpStride(int width, int bitCount);

// The file's bytes.
std::vector<std::uint8_t> BmpBytes(const BmpFile& file);
