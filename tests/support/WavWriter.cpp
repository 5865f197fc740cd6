/*
 * Builds WAV files in memory and turns them into bytes for tests. MakeWav fills a WavFile with a
 * consistent header and data for one encoding. A test may then overwrite any field, and WavBytes
 * lays the result out as RIFF bytes, computing any size or byte rate left unset. WriteToneWav puts
 * a sine tone into the default 16-bit mono PCM WavFile and writes it to disk.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "LittleEndianWriter.h"

namespace {

const double kTwoPi = 6.283185307179586;

// The ADPCM blocks MakeWav writes: bytes a block takes for each channel, the bytes of a
// block's header for each channel, and the frames the header holds itself.
const std::uint16_t kAdpcmBlockBytes = 256;
const std::uint16_t kMsHeaderBytes = 7;
const std::uint16_t kMsHeaderFrames = 2;
const std::uint16_t kImaHeaderBytes = 4;
const std::uint16_t kImaHeaderFrames = 1;
const std::int16_t kMsInitialDelta = 16;  // the smallest step an MS ADPCM block starts with
// The MS ADPCM predictor coefficients every encoder writes, in pairs.
const std::int16_t kMsCoefficients[7][2] = {{256, 0},  {512, -256}, {0, 0},   {192, 64},
                                            {240, 0},  {460, -208}, {392, -232}};
// The tail of a WAVE_FORMAT_EXTENSIBLE sub-format GUID after its two-byte tag.
const std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The pad byte follows the body's real length, not `size`, so an overstated dataSize still leaves
// the chunks aligned.
void PutChunk(std::vector<std::uint8_t>& out, const std::string& name, std::uint32_t size,
              const std::vector<std::uint8_t>& body) {
  out.insert(out.end(), name.begin(), name.end());
  Put32(out, size);
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) out.push_back(0);
}

bool IsAdpcm(std::uint16_t encoding) { return encoding == kWavMsAdpcm || encoding == kWavImaAdpcm; }

}  // namespace

int WavSampleCount(double seconds) {
  // Rounds to the nearest sample, with halves rounded away from zero: 0.5 s gives 22050, and half
  // a sample's length gives 1.
  return static_cast<int>(std::lround(seconds * kWavSampleRate));
}

WavFile MakeWav(std::uint16_t encoding, int channels, std::uint32_t rate, int bits,
                std::uint64_t frames, bool extensible) {
  WavFile file;
  file.encoding = encoding;
  file.channels = static_cast<std::uint16_t>(channels);
  file.rate = rate;
  file.bits = static_cast<std::uint16_t>(bits);
  if (!IsAdpcm(encoding)) {
    // One frame holds one sample per channel, so 16-bit stereo gives 4 bytes.
    file.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    file.data.resize(frames * file.blockAlign);
    // Because 29 is odd, this pattern only repeats every 256 bytes, and it is the same on every
    // call.
    for (std::size_t i = 0; i < file.data.size(); ++i) file.data[i] = static_cast<std::uint8_t>(i * 29 + 7);
  } else {
    const bool ms = encoding == kWavMsAdpcm;
    const std::uint16_t headerBytes = ms ? kMsHeaderBytes : kImaHeaderBytes;
    file.blockAlign = static_cast<std::uint16_t>(kAdpcmBlockBytes * channels);
    // Each byte after the header holds two 4-bit codes, and the header adds its own frames: MS
    // gives (256-7)*2+2 = 500 frames per block, and IMA gives (256-4)*2+1 = 505.
    const std::uint16_t framesPerBlock = static_cast<std::uint16_t>(
        (kAdpcmBlockBytes - headerBytes) * 2 + (ms ? kMsHeaderFrames : kImaHeaderFrames));
    file.extended = true;
    Put16(file.extension, framesPerBlock);
    if (ms) {
      // Seven is the number of coefficient pairs that follow; the pairs are signed values stored
      // in 16 bits.
      Put16(file.extension, 7);
      for (const auto& pair : kMsCoefficients) {
        Put16(file.extension, static_cast<std::uint16_t>(pair[0]));
        Put16(file.extension, static_cast<std::uint16_t>(pair[1]));
      }
    }
    // The frame count is rounded up to whole blocks: 1000 MS frames take 2 blocks, so the data may
    // hold more frames than were asked for.
    const std::uint64_t blocks = (frames + framesPerBlock - 1) / framesPerBlock;
    file.data.assign(blocks * file.blockAlign, 0x21);
    for (std::uint64_t block = 0; block < blocks; ++block) {
      std::uint8_t* header = file.data.data() + block * file.blockAlign;
      if (ms) {
        // Per channel: predictor index 0, then the deltas, then two samples of 0.
        std::fill(header, header + kMsHeaderBytes * channels, 0);
        // The MS header lists every channel's predictor byte first, then every channel's 2-byte
        // delta, so channel c's delta starts at byte channels + 2c; its little-endian low byte
        // alone carries the 16.
        for (int c = 0; c < channels; ++c) header[channels + 2 * c] = kMsInitialDelta;
      } else {
        // Per channel: a sample of 0, step index 0, a reserved byte.
        std::fill(header, header + kImaHeaderBytes * channels, 0);
      }
    }
  }
  if (extensible) {
    file.extended = true;
    // This replaces any ADPCM extension with the extensible one: valid bits, channel mask and the
    // original tag inside the GUID, 22 bytes in all.
    file.extension.clear();
    Put16(file.extension, file.bits);  // valid bits
    // Mono is marked front centre (0x4); N channels take the lowest N speaker bits, so stereo
    // gives 0x3.
    Put32(file.extension, channels == 1 ? 0x4u : (1u << channels) - 1);  // speaker positions
    Put16(file.extension, file.encoding);
    file.extension.insert(file.extension.end(), std::begin(kGuidTail), std::end(kGuidTail));
    file.encoding = kWavExtensible;
  }
  return file;
}

std::vector<std::uint8_t> WavBytes(const WavFile& file) {
  std::vector<std::uint8_t> format;
  Put16(format, file.encoding);
  Put16(format, file.channels);
  Put32(format, file.rate);
  // The default is 44100 frames times a blockAlign of 2, which gives 88200.
  Put32(format, file.bytesPerSecond.value_or(file.rate * file.blockAlign));
  Put16(format, file.blockAlign);
  Put16(format, file.bits);
  if (file.extended) {
    Put16(format, static_cast<std::uint16_t>(file.extension.size()));
    format.insert(format.end(), file.extension.begin(), file.extension.end());
  }

  std::vector<std::uint8_t> chunks;
  const std::uint32_t dataSize = file.dataSize.value_or(static_cast<std::uint32_t>(file.data.size()));
  // When dataFirst is set, "data" comes before "fmt ", and the `before` chunks still follow "fmt
  // ".
  if (file.dataFirst) PutChunk(chunks, "data", dataSize, file.data);
  PutChunk(chunks, "fmt ", static_cast<std::uint32_t>(format.size()), format);
  for (const WavChunk& chunk : file.before) {
    PutChunk(chunks, chunk.name, static_cast<std::uint32_t>(chunk.body.size()), chunk.body);
  }
  if (!file.dataFirst) PutChunk(chunks, "data", dataSize, file.data);
  for (const WavChunk& chunk : file.after) {
    PutChunk(chunks, chunk.name, static_cast<std::uint32_t>(chunk.body.size()), chunk.body);
  }

  std::vector<std::uint8_t> out(file.riff.begin(), file.riff.end());
  // The default counts the form type's four bytes plus every chunk with its padding.
  Put32(out, file.riffSize.value_or(static_cast<std::uint32_t>(4 + chunks.size())));
  out.insert(out.end(), file.formType.begin(), file.formType.end());
  out.insert(out.end(), chunks.begin(), chunks.end());
  return out;
}

bool WriteToneWav(const std::string& path, double seconds, double amplitude, double frequency) {
  WavFile file;  // 16-bit PCM, mono, 44.1 kHz
  const int samples = WavSampleCount(seconds);
  for (int i = 0; i < samples; ++i) {
    const double value =
        amplitude * kWavFullScale * std::sin(kTwoPi * frequency * i / kWavSampleRate);
    // The clamp stops an amplitude above 1 from wrapping around. At 441 Hz, sample 25 lies at
    // sin(π/2), so amplitude 1 gives exactly 32767.
    const auto sample = static_cast<int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
    Put16(file.data, static_cast<std::uint16_t>(sample));
  }
  const std::vector<std::uint8_t> bytes = WavBytes(file);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Returns false if the file could not be opened or the write failed; an existing file is
  // truncated first.
  return static_cast<bool>(out);
}
