#include "render/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/RegularFile.h"
#include "render/LittleEndian.h"

namespace {

// The most bytes of a file the reader takes in: headers, a full palette and the pixel
// array of a 32-bit picture at the size cap.
const std::size_t kMaxBitmapFileBytes =
    14 + 124 + 256 * 4 + static_cast<std::size_t>(kMaxBitmapSide) * kMaxBitmapSide * 4;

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

std::int32_t ReadI32(const unsigned char* p) {
  const std::uint32_t bits = ReadU32(p);
  std::int32_t value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool IsKnownHeaderSize(std::uint32_t bytes) {
  return bytes == kInfoHeaderBytes || bytes == kV4HeaderBytes || bytes == kV5HeaderBytes;
}

// Where a file's parts lie, as its headers give them.
struct Layout {
  std::int32_t width = 0;
  std::uint64_t rows = 0;
  bool topDown = false;
  std::uint16_t bits = 0;
  std::uint32_t paletteEntries = 0;
  std::uint64_t paletteAt = 0;  // bytes from the start of the file
  std::uint64_t pixelsAt = 0;   // bytes from the start of the file
  std::uint64_t stride = 0;     // bytes a stored row takes, padding included
  std::uint64_t End() const { return pixelsAt + stride * rows; }
};

// Checks the headers at `head` (the file's first kFileHeaderBytes + kInfoHeaderBytes
// bytes at least) against a file of `fileBytes` bytes, and gives where its parts lie.
// False when the file is refused.
//
// All sizes and offsets are 64-bit: every factor is bounded by a 32-bit field or by the
// size cap, so no sum or product can overflow.
bool ReadLayout(const unsigned char* head, std::uint64_t fileBytes, Layout& layout) {
  if (fileBytes < kFileHeaderBytes + kInfoHeaderBytes) return false;
  if (ReadU16(head + kTypeAt) != kBitmapType) return false;

  const unsigned char* info = head + kFileHeaderBytes;
  const std::uint32_t headerBytes = ReadU32(info + kHeaderSizeAt);
  if (!IsKnownHeaderSize(headerBytes)) return false;
  if (kFileHeaderBytes + headerBytes > fileBytes) return false;

  const std::int32_t width = ReadI32(info + kWidthAt);
  const std::int32_t height = ReadI32(info + kHeightAt);
  if (width <= 0 || width > kMaxBitmapSide) return false;
  // INT32_MIN has no positive counterpart; the cap refuses it with every other huge height.
  if (height == 0 || height < -kMaxBitmapSide || height > kMaxBitmapSide) return false;
  layout.width = width;
  layout.topDown = height < 0;
  layout.rows = layout.topDown ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height))
                               : static_cast<std::uint64_t>(height);

  if (ReadU16(info + kPlanesAt) != 1) return false;
  layout.bits = ReadU16(info + kBitCountAt);
  if (layout.bits != 8 && layout.bits != 24 && layout.bits != 32) return false;
  if (ReadU32(info + kCompressionAt) != kUncompressed) return false;

  // An 8-bit file with a palette count of 0 has the full 256 entries. Other files may
  // carry an (unused) palette too; it must still lie before the pixels.
  layout.paletteEntries = ReadU32(info + kPaletteCountAt);
  if (layout.bits == 8 && layout.paletteEntries == 0) layout.paletteEntries = kMaxPaletteEntries;
  if (layout.paletteEntries > kMaxPaletteEntries) return false;
  layout.paletteAt = kFileHeaderBytes + headerBytes;
  const std::uint64_t paletteEnd = layout.paletteAt + layout.paletteEntries * kPaletteEntryBytes;

  // Neither bfSize nor biSizeImage is trusted: the offset and the row layout decide.
  layout.pixelsAt = ReadU32(head + kPixelOffsetAt);
  if (layout.pixelsAt < paletteEnd || layout.pixelsAt > fileBytes) return false;
  layout.stride = (static_cast<std::uint64_t>(width) * layout.bits + 31) / 32 * 4;
  return layout.stride * layout.rows <= fileBytes - layout.pixelsAt;
}

}  // namespace

bool ReadBitmap(const unsigned char* data, std::size_t size, Bitmap& bitmap) {
  Layout layout;
  if (data == nullptr || !ReadLayout(data, size, layout)) return false;
  const std::int32_t width = layout.width;
  const std::uint64_t rows = layout.rows;
  const std::uint16_t bits = layout.bits;
  const std::uint32_t paletteEntries = layout.paletteEntries;

  // Every pixel handed over is 3 or 4 bytes: 8-bit files become blue, green, red.
  const std::size_t outPixelBytes = bits == 32 ? 4 : 3;
  const std::size_t outRowBytes = static_cast<std::size_t>(width) * outPixelBytes;
  Bitmap picture;
  picture.width = width;
  picture.height = static_cast<int>(rows);
  picture.bitsPerPixel = static_cast<int>(outPixelBytes * 8);
  picture.pixels.resize(outRowBytes * rows);

  const unsigned char* palette = data + layout.paletteAt;
  for (std::uint64_t row = 0; row < rows; ++row) {
    // Output row 0 is the picture's bottom row: the file's first row when it is stored
    // bottom-up, its last when top-down.
    const std::uint64_t fileRow = layout.topDown ? rows - 1 - row : row;
    const unsigned char* source = data + layout.pixelsAt + fileRow * layout.stride;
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
  // Only a regular file has a size to judge its headers by; nothing else holds a picture.
  // The headers are read first, and then only the bytes they say the picture needs, so
  // that a large file that is no picture costs no memory.
  std::uint64_t fileBytes = 0;
  std::FILE* file = OpenRegularFile(path, &fileBytes);
  if (file == nullptr) return false;
  unsigned char head[kFileHeaderBytes + kInfoHeaderBytes];
  std::vector<unsigned char> bytes;
  Layout layout;
  const bool read =
      std::fread(head, 1, sizeof head, file) == sizeof head &&
      ReadLayout(head, fileBytes, layout) && layout.End() <= kMaxBitmapFileBytes &&
      std::fseek(file, 0, SEEK_SET) == 0 &&
      (bytes.resize(static_cast<std::size_t>(layout.End())),
       std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size());
  std::fclose(file);
  return read && ReadBitmap(bytes.data(), bytes.size(), bitmap);
}
