/*
 * Builds BMP files in memory for tests. MakeBmp turns a tightly packed picture into padded rows,
 * plus a grey palette for 8 bits, and BmpBytes writes any BmpFile out header by header. Each
 * optional field left unset is computed from the lengths BmpBytes actually writes, so a test may
 * change one field between the two calls and the rest stay consistent.
 */
#include "BmpWriter.h"

#include <algorithm>
#include <stdexcept>

#include "LittleEndianWriter.h"

namespace {

const std::size_t kFileHeaderBytes = 14;
const std::size_t kInfoHeaderBytes = 40;
const int kPixelsPerMetre = 2835;  // 72 dots per inch

}  // namespace

std::size_t BmpStride(int width, int bitCount) {
  // Rounds each row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31)
  // / 32 = 4 words, so 16 bytes.
  return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

BmpFile MakeBmp(int width, int height, int bitCount, const std::vector<std::uint8_t>& topRowFirst,
                bool topDown) {
  BmpFile file;
  file.width = width;
  // A negative height is how the file marks rows stored top row first.
  file.height = topDown ? -height : height;
  file.bitCount = static_cast<std::uint16_t>(bitCount);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * bitCount / 8;
  const std::size_t stride = BmpStride(width, bitCount);
  // For example, 5 by 2 pixels at 24 bits must be exactly 30 bytes.
  if (topRowFirst.size() != rowBytes * height)
    throw std::invalid_argument("picture size does not match");
  // Zero-filling first leaves each row's padding bytes zero.
  file.pixelArray.assign(stride * height, 0);
  for (int row = 0; row < height; ++row) {
    // A bottom-up file stores the picture's bottom row first.
    const int stored = topDown ? row : height - 1 - row;
    std::copy(topRowFirst.begin() + row * rowBytes, topRowFirst.begin() + (row + 1) * rowBytes,
              file.pixelArray.begin() + stored * stride);
  }
  if (bitCount == 8) {
    // 256 grey entries of 4 bytes make a 1024-byte palette; other bit counts get none here.
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t grey = static_cast<std::uint8_t>(i);
      file.palette.insert(file.palette.end(), {grey, grey, grey, 0});
    }
  }
  return file;
}

std::vector<std::uint8_t> PaletteOf(const std::vector<std::uint32_t>& colours) {
  std::vector<std::uint8_t> palette;
  for (std::uint32_t rgb : colours) {
    // Stored as blue, green, red, 0: 0xFF8000 becomes the bytes 00 80 FF 00.
    palette.insert(palette.end(),
                   {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                    static_cast<std::uint8_t>(rgb >> 16), 0});
  }
  return palette;
}

std::vector<std::uint8_t> BmpBytes(const BmpFile& file) {
  // At least 40 bytes are laid out, since the fields below fill that many; headerSize can still
  // claim another value.
  const std::size_t headerBytes =
      std::max(file.headerBytes, static_cast<std::uint32_t>(kInfoHeaderBytes));
  // For the default 8-bit file the pixels start at 14 + 40 + 1024 + 0 = 1078.
  const std::size_t pixelsAt = kFileHeaderBytes + headerBytes + file.palette.size() + file.gapBytes;
  const std::size_t length = pixelsAt + file.pixelArray.size() + file.trailer.size();

  std::vector<std::uint8_t> out;
  out.reserve(length);
  Put16(out, file.type);
  Put32(out, file.fileSize.value_or(static_cast<std::uint32_t>(length)));
  Put32(out, 0);  // two reserved words
  Put32(out, file.pixelOffset.value_or(static_cast<std::uint32_t>(pixelsAt)));

  Put32(out, file.headerSize.value_or(file.headerBytes));
  Put32(out, static_cast<std::uint32_t>(file.width));
  Put32(out, static_cast<std::uint32_t>(file.height));
  Put16(out, file.planes);
  Put16(out, file.bitCount);
  Put32(out, file.compression);
  Put32(out, file.imageSize.value_or(static_cast<std::uint32_t>(file.pixelArray.size())));
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, file.paletteCount.value_or(static_cast<std::uint32_t>(file.palette.size() / 4)));
  Put32(out, 0);  // important colours: all
  // Pads the info header out to headerBytes: for 108, the 54 bytes written so far grow to 122,
  // zeros after the 40 standard bytes.
  out.resize(kFileHeaderBytes + headerBytes, 0);

  out.insert(out.end(), file.palette.begin(), file.palette.end());
  out.resize(out.size() + file.gapBytes, 0);
  out.insert(out.end(), file.pixelArray.begin(), file.pixelArray.end());
  out.insert(out.end(), file.trailer.begin(), file.trailer.end());
  return out;
}
