#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace {

const int kBytesPerSample = 2;      // 16-bit PCM
const int kChannels = 1;            // mono
const uint32_t kFormatChunkSize = 16;
const uint16_t kFormatPcm = 1;
const uint32_t kHeaderAfterSize = 36;  // bytes of the RIFF chunk before the samples
const double kTwoPi = 6.283185307179586;

// WAV fields are little-endian whatever the machine.
void PutLittleEndian(std::vector<char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

int WavSampleCount(double seconds) {
  return static_cast<int>(std::lround(seconds * kWavSampleRate));
}

bool WriteToneWav(const std::string& path, double seconds, double amplitude, double frequency) {
  const int samples = WavSampleCount(seconds);
  const uint32_t dataBytes = static_cast<uint32_t>(samples) * kBytesPerSample;

  std::vector<char> file;
  file.reserve(kHeaderAfterSize + 8 + dataBytes);
  PutTag(file, "RIFF");
  PutLittleEndian(file, kHeaderAfterSize + dataBytes, 4);
  PutTag(file, "WAVE");
  PutTag(file, "fmt ");
  PutLittleEndian(file, kFormatChunkSize, 4);
  PutLittleEndian(file, kFormatPcm, 2);
  PutLittleEndian(file, kChannels, 2);
  PutLittleEndian(file, kWavSampleRate, 4);
  PutLittleEndian(file, kWavSampleRate * kChannels * kBytesPerSample, 4);  // bytes a second
  PutLittleEndian(file, kChannels * kBytesPerSample, 2);                   // bytes a frame
  PutLittleEndian(file, 8 * kBytesPerSample, 2);                           // bits a sample
  PutTag(file, "data");
  PutLittleEndian(file, dataBytes, 4);

  for (int i = 0; i < samples; ++i) {
    const double value =
        amplitude * kWavFullScale * std::sin(kTwoPi * frequency * i / kWavSampleRate);
    const auto sample = static_cast<int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
    PutLittleEndian(file, static_cast<uint16_t>(sample), 2);
  }

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}
