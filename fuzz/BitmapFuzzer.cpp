// libFuzzer target for the bitmap reader: any bytes must be refused or read as a whole
// picture, without reading outside them (AddressSanitizer watches) and without
// undefined behaviour (UndefinedBehaviorSanitizer watches). The bytes are read both in
// memory and as a file through ReadBitmapFile, the path the game calls, which reads
// the headers first and then only what they place the pixels in: both must agree.
#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "render/Bitmap.h"

namespace {

bool Whole(const Bitmap& bitmap) {
  const bool sized = bitmap.width > 0 && bitmap.width <= kMaxBitmapSide && bitmap.height > 0 &&
                     bitmap.height <= kMaxBitmapSide;
  const bool formatted = bitmap.bitsPerPixel == 24 || bitmap.bitsPerPixel == 32;
  return sized && formatted &&
         bitmap.pixels.size() ==
             static_cast<std::size_t>(bitmap.width) * bitmap.height * (bitmap.bitsPerPixel / 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile file;
  if (!file.Hold(data, size)) __builtin_trap();

  Bitmap inMemory, fromFile;
  const bool read = ReadBitmap(data, size, inMemory);
  const bool readFromFile = ReadBitmapFile(file.Path(), fromFile);
  if (read != readFromFile) __builtin_trap();  // the game's path judges the file otherwise
  if (!read) return 0;
  if (!Whole(inMemory) || !Whole(fromFile)) __builtin_trap();  // GL would read past it
  if (inMemory.width != fromFile.width || inMemory.height != fromFile.height ||
      inMemory.pixels != fromFile.pixels) {
    __builtin_trap();
  }
  return 0;
}
