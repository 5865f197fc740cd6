#include "render/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// BITMAPFILEHEADER: type, file size, two reserved words, offset of the pixel array.
const std::size_t kFileHeaderBytes = 14;
const std::size_t kTypeAt = 0;
const std::size_t kPixelOffsetAt = 10;
const std::uint16_t kBitmapType = 0x4D42;  // "BM"

// BITMAPINFOHEADER, from the start of the info header. A V4 or V5 header begins with
// the same 40 bytes; the rest of it (colour masks, colour space) is not read.
const std::uint32_t kInfoHeaderBytes = 40;
const std::uint32_t kV4HeaderBytes = 108;
const std::uint32_t kV5HeaderBytes = 124;
const std::size_t kHeaderSizeAt = 0;
const std::size_t kWidthAt = 4;
const std::size_t kHeightAt = 8;
const std::size_t kPlanesAt = 12;
const std::size_t kBitCountAt = 14;
const std::size_t kCompressionAt = 16;
const std::size_t kPaletteCountAt = 32;

const std::uint32_t kUncompressed = 0;  // BI_RGB; run-length and bit-field files use others
const std::uint32_t kMaxPaletteEntries = 256;
const std::uint64_t kPaletteEntryBytes = 4;  // blue, green, red, reserved

std::uint16_t ReadU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t ReadU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t ReadI32(const unsigned char* p) {
  const std::uint32_t bits = ReadU32(p);
  std::int32_t value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool IsKnownHeaderSize(std::uint32_t bytes) {
  return bytes == kInfoHeaderBytes || bytes == kV4HeaderBytes || bytes == kV5HeaderBytes;
}

}  // namespace

bool ReadBitmap(const unsigned char* data, std::size_t size, Bitmap& bitmap) {
  // All sizes and offsets below are 64-bit: every factor is bounded by a 32-bit field or
  // by the size cap, so no sum or product can overflow.
  const std::uint64_t fileBytes = size;
  if (data == nullptr || fileBytes < kFileHeaderBytes + kInfoHeaderBytes) return false;
  if (ReadU16(data + kTypeAt) != kBitmapType) return false;

  const unsigned char* info = data + kFileHeaderBytes;
  const std::uint32_t headerBytes = ReadU32(info + kHeaderSizeAt);
  if (!IsKnownHeaderSize(headerBytes)) return false;
  if (kFileHeaderBytes + headerBytes > fileBytes) return false;

  const std::int32_t width = ReadI32(info + kWidthAt);
  const std::int32_t height = ReadI32(info + kHeightAt);
  if (width <= 0 || width > kMaxBitmapSide) return false;
  // INT32_MIN has no positive counterpart; the cap refuses it with every other huge height.
  if (height == 0 || height < -kMaxBitmapSide || height > kMaxBitmapSide) return false;
  const bool topDown = height < 0;
  const std::uint64_t rows = topDown
                                 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height))
                                 : static_cast<std::uint64_t>(height);

  if (ReadU16(info + kPlanesAt) != 1) return false;
  const std::uint16_t bits = ReadU16(info + kBitCountAt);
  if (bits != 8 && bits != 24 && bits != 32) return false;
  if (ReadU32(info + kCompressionAt) != kUncompressed) return false;

  // An 8-bit file with a palette count of 0 has the full 256 entries. Other files may
  // carry an (unused) palette too; it must still lie before the pixels.
  std::uint32_t paletteEntries = ReadU32(info + kPaletteCountAt);
  if (bits == 8 && paletteEntries == 0) paletteEntries = kMaxPaletteEntries;
  if (paletteEntries > kMaxPaletteEntries) return false;
  const std::uint64_t paletteAt = kFileHeaderBytes + headerBytes;
  const std::uint64_t paletteEnd = paletteAt + paletteEntries * kPaletteEntryBytes;

  // Neither bfSize nor biSizeImage is trusted: the offset and the row layout decide.
  const std::uint64_t pixelsAt = ReadU32(data + kPixelOffsetAt);
  if (pixelsAt < paletteEnd || pixelsAt > fileBytes) return false;
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  if (stride * rows > fileBytes - pixelsAt) return false;

  // Every pixel handed over is 3 or 4 bytes: 8-bit files become blue, green, red.
  const std::size_t outPixelBytes = bits == 32 ? 4 : 3;
  const std::size_t outRowBytes = static_cast<std::size_t>(width) * outPixelBytes;
  Bitmap picture;
  picture.width = width;
  picture.height = static_cast<int>(rows);
  picture.bitsPerPixel = static_cast<int>(outPixelBytes * 8);
  picture.pixels.resize(outRowBytes * rows);

  const unsigned char* palette = data + paletteAt;
  for (std::uint64_t row = 0; row < rows; ++row) {
    // Output row 0 is the picture's bottom row: the file's first row when it is stored
    // bottom-up, its last when top-down.
    const std::uint64_t fileRow = topDown ? rows - 1 - row : row;
    const unsigned char* source = data + pixelsAt + fileRow * stride;
    unsigned char* target = picture.pixels.data() + row * outRowBytes;
    if (bits != 8) {
      std::memcpy(target, source, outRowBytes);
      continue;
    }
    for (std::int32_t x = 0; x < width; ++x, target += 3) {
      const std::uint32_t index = source[x];
      if (index < paletteEntries) {
        std::memcpy(target, palette + index * kPaletteEntryBytes, 3);
      } else {
        // An index past the palette the file carries names no colour: black.
        std::memset(target, 0, 3);
      }
    }
  }

  bitmap = std::move(picture);
  return true;
}

bool ReadBitmapFile(const char* path, Bitmap& bitmap) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  const std::size_t kChunkBytes = 1 << 16;
  std::vector<unsigned char> bytes;
  std::size_t length = 0;
  while (length < kMaxBitmapFileBytes) {
    const std::size_t want = std::min(kChunkBytes, kMaxBitmapFileBytes - length);
    bytes.resize(length + want);
    const std::size_t got = std::fread(bytes.data() + length, 1, want, file);
    length += got;
    if (got < want) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  bytes.resize(length);
  return ReadBitmap(bytes.data(), bytes.size(), bitmap);
}
