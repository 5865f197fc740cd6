/*
 * Measures the raw file that SDL's disk audio driver writes. Loudness reads each byte pair as a
 * little-endian signed 16-bit sample and returns the share of samples louder than kSilenceLevel.
 * AudioBytes gives the file's size through stat.
 */
#include "DiskAudio.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
const int kSilenceLevel = 300;  // sample magnitude below which a sample counts as silent
}

double Loudness(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t samples = bytes.size() / 2;
  size_t loud = 0;
  for (size_t i = 0; i < samples; ++i) {
    // Low byte first: the bytes 0x2C, 0x01 give 300, which is not counted because the test is
    // strictly above kSilenceLevel. An odd trailing byte is ignored.
    const int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                           (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    if (std::abs(s) > kSilenceLevel) ++loud;
  }
  return samples ? static_cast<double>(loud) / samples : 0.0;
}

long AudioBytes(const std::string& path) {
  struct stat info;
  // A path that stat cannot read gives 0.
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}
