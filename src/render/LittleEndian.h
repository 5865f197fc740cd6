#pragma once

#include <cstdint>

// Fields of the bitmap and WAV files, which store them least significant byte first
// whatever the machine. `p` points at the field's first byte; the caller has checked
// that the field lies inside the file.

inline std::uint16_t ReadU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t ReadU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
