// libFuzzer target for the WAV check: any bytes must be refused or accepted within the
// caps that keep the mixer's conversion small, without reading outside them
// (AddressSanitizer watches) and without undefined behaviour (UndefinedBehaviorSanitizer
// watches). The bytes are checked both in memory and as a file through ReadWavFile, the
// path the sound layer calls: both must agree, and the file must come back whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "MemoryFile.h"
#include "render/WavCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile file;
  if (!file.Hold(data, size)) __builtin_trap();

  WavFormat format;
  const bool accepted = CheckWav(data, size, &format);
  std::vector<unsigned char> read;
  const bool readFromFile = ReadWavFile(file.Path(), read);
  if (accepted != readFromFile) __builtin_trap();  // the game's path judges the file otherwise
  if (!accepted) {
    if (!read.empty()) __builtin_trap();  // a refused file's bytes kept
    return 0;
  }
  if (read.size() != size || std::memcmp(read.data(), data, size) != 0) __builtin_trap();
  const bool withinCaps =
      size <= kMaxWavFileBytes && format.rate >= kMinWavRate && format.rate <= kMaxWavRate &&
      format.channels >= 1 && format.channels <= kMaxWavChannels && format.frames > 0 &&
      format.frames <= static_cast<std::uint64_t>(kMaxWavSeconds) * format.rate;
  if (!withinCaps) __builtin_trap();  // the mixer would convert more than a sound effect
  return 0;
}
