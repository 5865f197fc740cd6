#include "render/WavCheck.h"

#include <cstdio>
#include <cstring>

#include "platform/RegularFile.h"
#include "render/LittleEndian.h"

namespace {

// The RIFF header: "RIFF", the size of what follows (not trusted), "WAVE".
const std::uint64_t kRiffHeaderBytes = 12;
const std::uint64_t kFormTypeAt = 8;
// Every chunk: a four-letter name and the size of its body, then the body, padded to
// an even length.
const std::uint64_t kChunkHeaderBytes = 8;

// The "fmt " chunk (WAVEFORMATEX), from the start of its body.
const std::uint64_t kFormatBytes = 16;  // without the extension
const std::uint64_t kTagAt = 0;
const std::uint64_t kChannelsAt = 2;
const std::uint64_t kRateAt = 4;
const std::uint64_t kBlockAlignAt = 12;
const std::uint64_t kBitsAt = 14;
const std::uint64_t kExtensionSizeAt = 16;
const std::uint64_t kExtensionAt = 18;
// WAVE_FORMAT_EXTENSIBLE's extension: valid bits, channel mask, sub-format GUID.
const std::uint64_t kExtensibleBytes = 22;
const std::uint64_t kSubFormatAt = kExtensionAt + 6;
// A sub-format GUID is the format tag followed by these bytes.
const unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

const std::uint16_t kPcm = 0x0001;
const std::uint16_t kMsAdpcm = 0x0002;
const std::uint16_t kFloat = 0x0003;
const std::uint16_t kALaw = 0x0006;
const std::uint16_t kMuLaw = 0x0007;
const std::uint16_t kImaAdpcm = 0x0011;
const std::uint16_t kExtensible = 0xFFFE;

// Bytes of an ADPCM block's header for each channel, and the sample frames it holds
// itself besides its 4-bit codes.
const std::uint64_t kMsBlockHeaderBytes = 7;
const std::uint64_t kMsHeaderFrames = 2;
const std::uint64_t kImaBlockHeaderBytes = 4;
const std::uint64_t kImaHeaderFrames = 1;

bool IsTag(const unsigned char* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The bytes an ADPCM block's headers take, for all its channels.
std::uint64_t HeaderBytes(const WavFormat& format) {
  return format.channels *
         (format.encoding == kMsAdpcm ? kMsBlockHeaderBytes : kImaBlockHeaderBytes);
}

// The most sample frames an ADPCM block of `blockAlign` bytes decodes to: two 4-bit
// codes a byte after the headers, and what the headers hold themselves.
std::uint64_t FramesPerBlock(const WavFormat& format, std::uint64_t blockAlign) {
  return (blockAlign - HeaderBytes(format)) * 2 / format.channels +
         (format.encoding == kMsAdpcm ? kMsHeaderFrames : kImaHeaderFrames);
}

// Reads the "fmt " chunk's body (`bytes` long) into `format`, and its block size into
// `blockAlign`. False when it is not a format SDL plays within the caps.
bool ReadFormat(const unsigned char* body, std::uint64_t bytes, WavFormat& format,
                std::uint64_t& blockAlign) {
  if (bytes < kFormatBytes) return false;
  format.encoding = ReadU16(body + kTagAt);
  format.channels = ReadU16(body + kChannelsAt);
  format.rate = ReadU32(body + kRateAt);
  blockAlign = ReadU16(body + kBlockAlignAt);
  format.bits = ReadU16(body + kBitsAt);
  // A chunk of 16 bytes has no extension; a longer one gives the extension's size.
  const std::uint64_t extension = bytes >= kExtensionAt ? ReadU16(body + kExtensionSizeAt) : 0;
  if (extension > 0 && kExtensionAt + extension > bytes) return false;

  if (format.encoding == kExtensible) {
    if (extension < kExtensibleBytes) return false;
    if (std::memcmp(body + kSubFormatAt + 2, kGuidTail, sizeof kGuidTail) != 0) return false;
    format.encoding = ReadU16(body + kSubFormatAt);
  }
  if (format.channels < 1 || format.channels > kMaxWavChannels) return false;
  if (format.rate < kMinWavRate || format.rate > kMaxWavRate) return false;

  const std::uint64_t channels = format.channels;
  switch (format.encoding) {
    case kPcm:
      if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32) {
        return false;
      }
      return blockAlign == channels * format.bits / 8;
    case kFloat:
      return format.bits == 32 && blockAlign == channels * 4;
    case kALaw:
    case kMuLaw:
      return format.bits == 8 && blockAlign == channels;
    case kMsAdpcm:
    case kImaAdpcm: {
      // The extension's samples per block may not promise more than a block holds.
      const std::uint64_t headerBytes = HeaderBytes(format);
      return format.bits == 4 && blockAlign > headerBytes && extension >= 2 &&
             ReadU16(body + kExtensionAt) <= FramesPerBlock(format, blockAlign);
    }
    default:
      return false;
  }
}

// The sample frames in `dataBytes` of data in `format`: for ADPCM, the most that the
// blocks can decode to whatever their headers say, a partial last block counted whole.
std::uint64_t FramesOf(const WavFormat& format, std::uint64_t blockAlign, std::uint64_t dataBytes) {
  if (format.encoding != kMsAdpcm && format.encoding != kImaAdpcm) return dataBytes / blockAlign;
  const std::uint64_t blocks = (dataBytes + blockAlign - 1) / blockAlign;
  return blocks * FramesPerBlock(format, blockAlign);
}

}  // namespace

// Every offset and size is 64-bit and bounded by the file's size (at most SIZE_MAX) plus
// a 32-bit field, so no sum can overflow; each is checked against the file before use.
bool CheckWav(const unsigned char* data, std::size_t size, WavFormat* format) {
  if (data == nullptr || size < kRiffHeaderBytes || size > kMaxWavFileBytes) return false;
  if (!IsTag(data, "RIFF") || !IsTag(data + kFormTypeAt, "WAVE")) return false;

  const std::uint64_t fileBytes = size;
  WavFormat found;
  std::uint64_t blockAlign = 0;
  bool haveFormat = false;
  // The RIFF size is not trusted: the chunks are walked to the data, within the file.
  for (std::uint64_t at = kRiffHeaderBytes; at + kChunkHeaderBytes <= fileBytes;) {
    const unsigned char* chunk = data + at;
    const std::uint64_t bodyAt = at + kChunkHeaderBytes;
    const std::uint64_t bodyBytes = ReadU32(chunk + 4);
    if (bodyBytes > fileBytes - bodyAt) return false;  // a chunk that runs past the end
    if (IsTag(chunk, "fmt ")) {
      if (haveFormat || !ReadFormat(data + bodyAt, bodyBytes, found, blockAlign)) return false;
      haveFormat = true;
    } else if (IsTag(chunk, "data")) {
      if (!haveFormat) return false;
      found.frames = FramesOf(found, blockAlign, bodyBytes);
      if (found.frames == 0) return false;  // no sound to play
      // At most kMaxWavSeconds: what the mixer makes of it stays small, whatever the rate.
      if (found.frames > static_cast<std::uint64_t>(kMaxWavSeconds) * found.rate) return false;
      if (format) *format = found;
      return true;
    }
    at = bodyAt + bodyBytes + (bodyBytes & 1);
  }
  return false;  // no data chunk
}

bool ReadWavFile(const char* path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  std::uint64_t fileBytes = 0;
  std::FILE* file = OpenRegularFile(path, &fileBytes);
  if (file == nullptr) return false;
  bool read = fileBytes <= kMaxWavFileBytes;
  if (read) {
    bytes.resize(static_cast<std::size_t>(fileBytes));
    read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!read || !CheckWav(bytes.data(), bytes.size(), nullptr)) {
    bytes.clear();
    return false;
  }
  return true;
}
