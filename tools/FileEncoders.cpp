#include "FileEncoders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "DataMath.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

void Put32BigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

const double kPeakLevel = 0.70794578;  // -3 dBFS, of full scale
const double kFadeSeconds = 0.005;     // the fade in and out at the ends

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// Writes bits least significant first, as deflate packs them.
class BitWriter {
 public:
  std::vector<uint8_t> bytes;

  void Bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // A Huffman code goes most significant bit first.
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  void Flush() {
    if (used > 0) bytes.push_back(current);
    current = 0;
    used = 0;
  }

 private:
  void Bit(uint32_t bit) {
    current |= static_cast<uint8_t>(bit << used);
    if (++used == 8) Flush();
  }
  uint8_t current = 0;
  int used = 0;
};

// A literal or length symbol in deflate's fixed Huffman code.
void FixedLiteral(BitWriter& out, int symbol) {
  if (symbol < 144) out.Code(0x30 + symbol, 8);
  else if (symbol < 256) out.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280) out.Code(symbol - 256, 7);
  else out.Code(0xC0 + symbol - 280, 8);
}

void FixedMatch(BitWriter& out, int length, int distance) {
  static const int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static const int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                        33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static const int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  int l = 28;
  while (kLengthBase[l] > length) --l;
  FixedLiteral(out, 257 + l);
  out.Bits(length - kLengthBase[l], kLengthExtra[l]);
  int d = 29;
  while (kDistanceBase[d] > distance) --d;
  out.Code(d, 5);
  out.Bits(distance - kDistanceBase[d], kDistanceExtra[d]);
}

// A zlib stream: one final deflate block in the fixed code, with greedy matches found
// through hash chains.
std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data) {
  const int kWindow = 32768;
  const int kMinMatch = 3;
  const int kMaxMatch = 258;
  const int kMaxChain = 128;
  const int kHashSize = 1 << 15;
  std::vector<int> head(kHashSize, -1);
  std::vector<int> previous(data.size(), -1);
  const int size = static_cast<int>(data.size());
  auto hash = [&data](int i) { return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1); };
  auto insert = [&](int i) {
    if (i + kMinMatch > size) return;
    const int h = hash(i);
    previous[i] = head[h];
    head[h] = i;
  };

  BitWriter out;
  out.Bits(1, 1);  // final block
  out.Bits(1, 2);  // fixed Huffman code
  int i = 0;
  while (i < size) {
    int bestLength = 0, bestDistance = 0;
    if (i + kMinMatch <= size) {
      int candidate = head[hash(i)];
      for (int chain = 0; candidate >= 0 && i - candidate <= kWindow && chain < kMaxChain; ++chain) {
        int length = 0;
        const int limit = std::min(kMaxMatch, size - i);
        while (length < limit && data[candidate + length] == data[i + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = i - candidate;
          if (length == limit) break;
        }
        candidate = previous[candidate];
      }
    }
    if (bestLength >= kMinMatch) {
      FixedMatch(out, bestLength, bestDistance);
      for (int k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      FixedLiteral(out, data[i]);
      insert(i);
      ++i;
    }
  }
  FixedLiteral(out, 256);  // end of block
  out.Flush();

  std::vector<uint8_t> stream{0x78, 0x9C};
  stream.insert(stream.end(), out.bytes.begin(), out.bytes.end());
  Put32BigEndian(stream, Adler32(data));
  return stream;
}

void PngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
  Put32BigEndian(png, static_cast<uint32_t>(body.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  Put32BigEndian(png, Crc32(png.data() + start, png.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Image& image) {
  const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(image.height);
  const uint32_t headerBytes = 14 + 40;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, headerBytes + pixelBytes);
  Put32(out, 0);  // two reserved words
  Put32(out, headerBytes);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(image.width));
  Put32(out, static_cast<uint32_t>(image.height));
  Put16(out, 1);   // planes
  Put16(out, 24);  // bits per pixel
  Put32(out, 0);   // no compression
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dots per inch, in dots per metre
  Put32(out, 2835);
  Put32(out, 0);  // palette colours
  Put32(out, 0);  // important colours
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb& c = image.At(x, y);
      out.push_back(ToByte(c.b));
      out.push_back(ToByte(c.g));
      out.push_back(ToByte(c.r));
    }
    for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32BigEndian(header, static_cast<uint32_t>(width));
  Put32BigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // depth, RGBA, deflate, filters, no interlace
  PngChunk(png, "IHDR", header);
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const auto row = rgba.begin() + static_cast<ptrdiff_t>(y) * width * 4;
    raw.insert(raw.end(), row, row + width * 4);
  }
  PngChunk(png, "IDAT", Zlib(raw));
  PngChunk(png, "IEND", {});
  return png;
}

std::vector<uint8_t> WindowIconHeader(const std::vector<IconPixels>& icons) {
  std::ostringstream text;
  text << "// Generated by tools/make_data from its own drawing of the icon; do not edit.\n"
          "#pragma once\n\n"
          "#include <cstddef>\n\n"
          "// The window icon at";
  for (size_t k = 0; k < icons.size(); ++k)
    text << (k == 0 ? " " : (k + 1 == icons.size() ? " and " : ", ")) << icons[k].side;
  text << " pixels, one after the other, as the\n"
          "// _NET_WM_ICON property's cardinals: for each size its width, its height, then one\n"
          "// 0xAARRGGBB value (straight alpha) per pixel, rows from the top.\n"
          "const unsigned long kWindowIcon[] = {";
  char word[16];
  for (const IconPixels& icon : icons) {
    text << "\n  " << icon.side << ", " << icon.side << ",";
    for (int i = 0; i < icon.side * icon.side; ++i) {
      const uint8_t* p = &icon.rgba[static_cast<size_t>(i) * 4];
      const uint32_t argb = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      std::snprintf(word, sizeof word, "0x%08X,", argb);
      text << (i % 8 == 0 ? "\n  " : " ") << word;
    }
  }
  text << "\n};\n\n"
          "// The number of cardinals in kWindowIcon.\n"
          "const std::size_t kWindowIconLength = sizeof(kWindowIcon) / sizeof(kWindowIcon[0]);\n";
  const std::string s = text.str();
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> EncodeWav(std::vector<double> samples) {
  const size_t count = samples.size();
  const size_t fade = static_cast<size_t>(kFadeSeconds * kSampleRate);
  for (size_t i = 0; i < fade && i < count; ++i) {
    const double gain = 0.5 - 0.5 * Cos(kPi * i / fade);
    samples[i] *= gain;
    samples[count - 1 - i] *= gain;
  }
  double peak = 0.0;
  for (double s : samples) peak = std::max(peak, std::fabs(s));
  const double scale = peak > 0.0 ? kPeakLevel * 32767.0 / peak : 0.0;

  const uint32_t dataBytes = static_cast<uint32_t>(count * 2);
  std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kSampleRate);
  Put32(out, kSampleRate * 2);  // bytes per second
  Put16(out, 2);                // bytes per frame
  Put16(out, 16);               // bits per sample
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (double s : samples) {
    const double v = std::floor(s * scale + 0.5);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::max(-32767.0, std::min(32767.0, v)))));
  }
  return out;
}
