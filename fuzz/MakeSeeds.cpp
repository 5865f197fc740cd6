// Writes the bitmap fuzzer's seed corpus: small files of every kind the reader accepts
// and a few of the kinds it refuses, made by the tests' own BMP writer.
//   bitmap_seeds [--check] FOLDER   writes the seeds, or checks them (SeedCorpus.h)
// The folder may hold more (inputs the fuzzer found and that were kept as seeds).
#include <cstdint>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "SeedCorpus.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Sequence(std::size_t count) {
  Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 29 + 7);
  return bytes;
}

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  auto add = [&](const std::string& name, const BmpFile& file) {
    seeds.push_back({name, BmpBytes(file)});
  };

  for (int width : {1, 2, 3, 5}) {
    add("24bit-" + std::to_string(width) + "x2.bmp",
        MakeBmp(width, 2, 24, Sequence(width * 2 * 3)));
  }
  add("24bit-topdown-3x2.bmp", MakeBmp(3, 2, 24, Sequence(18), true));
  add("32bit-3x2.bmp", MakeBmp(3, 2, 32, Sequence(24)));

  BmpFile v4 = MakeBmp(2, 2, 24, Sequence(12));
  v4.headerBytes = 108;
  add("24bit-v4-2x2.bmp", v4);
  BmpFile v5 = MakeBmp(2, 3, 32, Sequence(24), true);
  v5.headerBytes = 124;
  add("32bit-v5-topdown-2x3.bmp", v5);

  add("8bit-grey-2x2.bmp", MakeBmp(2, 2, 8, {0, 85, 170, 255}));
  BmpFile coloured = MakeBmp(3, 2, 8, {0, 1, 2, 3, 4, 5});
  coloured.palette = PaletteOf({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF});
  add("8bit-short-palette-3x2.bmp", coloured);
  BmpFile byCount0 = MakeBmp(2, 2, 8, {9, 8, 7, 6}, true);
  byCount0.paletteCount = 0;
  add("8bit-count0-topdown-2x2.bmp", byCount0);

  BmpFile spaced = MakeBmp(3, 2, 24, Sequence(18));
  spaced.gapBytes = 6;
  spaced.trailer = Bytes(5, 0xEE);
  spaced.fileSize = 0;
  spaced.imageSize = 0;
  add("24bit-gap-trailer-3x2.bmp", spaced);

  // Kinds the reader refuses, so that the fuzzer starts next to those checks.
  BmpFile fourBit = MakeBmp(2, 2, 24, Sequence(12));
  fourBit.bitCount = 4;
  add("refused-4bit.bmp", fourBit);
  BmpFile sixteenBit = MakeBmp(2, 2, 24, Sequence(12));
  sixteenBit.bitCount = 16;
  add("refused-16bit.bmp", sixteenBit);
  BmpFile runLength = MakeBmp(2, 2, 8, {1, 2, 3, 4});
  runLength.compression = 1;
  add("refused-rle8.bmp", runLength);
  BmpFile bitFields = MakeBmp(2, 2, 32, Sequence(16));
  bitFields.headerBytes = 124;
  bitFields.compression = 3;
  add("refused-bitfields.bmp", bitFields);
  return seeds;
}

}  // namespace

int main(int argc, char** argv) { return WriteOrCheckSeeds(argc, argv, Seeds()); }
