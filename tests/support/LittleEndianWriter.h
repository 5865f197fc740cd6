#pragma once

#include <cstdint>
#include <vector>

// Appends the fields of the test's bitmap and WAV files, least significant byte first as
// both formats store them whatever the machine. Written here, apart from the game's
// readers, so that a fault in those cannot hide in the files the tests build.

inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
