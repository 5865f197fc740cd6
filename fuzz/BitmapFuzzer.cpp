// libFuzzer target for the bitmap reader: any bytes must be refused or read as a whole
// picture, without reading outside them (AddressSanitizer watches) and without
// undefined behaviour (UndefinedBehaviorSanitizer watches).
#include <cstddef>
#include <cstdint>

#include "render/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bitmap bitmap;
  if (!ReadBitmap(data, size, bitmap)) return 0;
  const bool sized = bitmap.width > 0 && bitmap.width <= kMaxBitmapSide && bitmap.height > 0 &&
                     bitmap.height <= kMaxBitmapSide;
  const bool formatted = bitmap.bitsPerPixel == 24 || bitmap.bitsPerPixel == 32;
  if (!sized || !formatted ||
      bitmap.pixels.size() !=
          static_cast<std::size_t>(bitmap.width) * bitmap.height * (bitmap.bitsPerPixel / 8)) {
    __builtin_trap();  // an accepted picture that GL would read past
  }
  return 0;
}
