// make_data: makes the game's pictures, sounds and icons, the source of truth for every
// file in data/ and icons/ and for src/platform/WindowIcon.h.
//
//   make_data OUTDIR
//
// writes OUTDIR/data/*.bmp and *.wav, OUTDIR/icons/hicolor/<N>x<N>/apps/tethermoon.png
// and OUTDIR/src/platform/WindowIcon.h. The output is the same byte for byte on every run
// and machine: no clock, noise from a fixed-seed generator, and the exponential and the
// sine computed here from IEEE arithmetic alone (a C library's last bit may differ).
//
// Everything the game shows is added onto a black screen, so every picture is light on
// black: letters are neon tubes (a near-white core in a soft halo of the picture's hue)
// drawn along the strokes of a small font of our own.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;
const double kLn2 = 0.69314718055994530942;

// e^x from a range reduction and a Taylor series: the same bits everywhere.
double Exp(double x) {
  if (x < -700.0) return 0.0;
  const double k = std::floor(x / kLn2 + 0.5);
  const double r = x - k * kLn2;  // |r| <= ln 2 / 2
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 20; ++n) {
    term *= r / n;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

// sin x from a reduction to [-pi, pi] and a Taylor series.
double Sin(double x) {
  x -= 2.0 * kPi * std::floor(x / (2.0 * kPi) + 0.5);
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int n = 1; n <= 16; ++n) {
    term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sum;
}

double Cos(double x) { return Sin(x + kPi / 2.0); }

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// A light level in [0, 1] as a byte, rounded half up.
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::floor(Clamp01(v) * 255.0 + 0.5)); }

// xorshift32: the noise of the sounds, seeded with a constant.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state(seed) {}
  // Uniform in [-1, 1).
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state;
};

// ---------------------------------------------------------------------------------------
// Output files

struct Output {
  std::filesystem::path root;
  bool ok = true;

  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = root / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << "make_data: cannot write " << path.string() << "\n";
      ok = false;
    }
  }
};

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

// ---------------------------------------------------------------------------------------
// Pictures

struct Rgb {
  double r, g, b;
};

Rgb operator*(const Rgb& c, double k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb operator+(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// Light on black, top row first; channels in [0, 1] once clamped.
struct Image {
  int width;
  int height;
  std::vector<Rgb> pixels;

  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Rgb{0, 0, 0}) {}
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// 24-bit uncompressed BMP with a BITMAPINFOHEADER, bottom row first.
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

// The profile of the game's glow, 1 at the centre (u = 0) and 0 from u = 1 on: a bright
// core in a wider halo, brought smoothly to black.
double GlowProfile(double u) {
  if (u >= 1.0) return 0.0;
  const double window = (1.0 - u * u) * (1.0 - u * u);
  const double core = Exp(-(u / 0.18) * (u / 0.18));
  const double halo = Exp(-(u / 0.48) * (u / 0.48));
  return window * (0.5 * core + 0.5 * halo);
}

// The beam and glow texture: a round glow filling the square, dark at its edges.
Image MakeGlowPicture(int side) {
  const double kReach = 0.94;  // radius where the glow reaches black, in half-sides
  Image image(side, side);
  const double half = side / 2.0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Pixel centres, mirrored exactly about the middle in both directions.
      const double u = (x + 0.5 - half) / half;
      const double v = (y + 0.5 - half) / half;
      const double level = GlowProfile(std::sqrt(u * u + v * v) / kReach);
      image.At(x, y) = Rgb{level, level, level};
    }
  }
  return image;
}

struct Point {
  double x, y;
};

// A straight piece of a stroke, with its bounding box for quick rejection.
struct Segment {
  Point a, b;
  double minX, minY, maxX, maxY;
};

Segment MakeSegment(Point a, Point b) {
  return {a, b, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double DistanceToSegment(const Segment& s, double px, double py) {
  const double dx = s.b.x - s.a.x;
  const double dy = s.b.y - s.a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = 0.0;
  if (lengthSquared > 0.0) t = Clamp01(((px - s.a.x) * dx + (py - s.a.y) * dy) / lengthSquared);
  const double ex = px - (s.a.x + t * dx);
  const double ey = py - (s.a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// A polyline; strokes are drawn as connected tubes.
using Stroke = std::vector<Point>;

// Appends an elliptic arc from deg0 to deg1 (counter-clockwise when deg1 > deg0, with y up).
void AddArc(Stroke& stroke, double cx, double cy, double rx, double ry, double deg0, double deg1) {
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(deg1 - deg0) / 5.0)));
  for (int i = 0; i <= steps; ++i) {
    const double angle = (deg0 + (deg1 - deg0) * i / steps) * kPi / 180.0;
    stroke.push_back({cx + rx * Cos(angle), cy + ry * Sin(angle)});
  }
}

// A letter of the stroke font: coordinates in cap heights, x from the left of the letter,
// y up from the baseline.
struct Glyph {
  double width = 0.0;
  std::vector<Stroke> strokes;
};

// Letter spacing between neighbouring glyphs, in cap heights.
const double kLetterGap = 0.22;
// The width of a space, in cap heights.
const double kSpaceWidth = 0.42;

bool MakeGlyph(char c, Glyph& g) {
  auto line = [&g](std::initializer_list<Point> points) { g.strokes.emplace_back(points); };
  double w = 0.0;
  switch (c) {
    case ' ':
      w = kSpaceWidth;
      break;
    case 'A':
      w = 0.64;
      line({{0, 0}, {w / 2, 1}, {w, 0}});
      line({{0.16 * w, 0.32}, {0.84 * w, 0.32}});
      break;
    case 'C': {
      w = 0.60;
      Stroke s;
      AddArc(s, w / 2, 0.5, w / 2, 0.5, 45, 315);
      g.strokes.push_back(s);
      break;
    }
    case 'E':
      w = 0.52;
      line({{w, 1}, {0, 1}, {0, 0}, {w, 0}});
      line({{0, 0.5}, {0.85 * w, 0.5}});
      break;
    case 'G': {
      w = 0.62;
      Stroke s;
      AddArc(s, w / 2, 0.5, w / 2, 0.5, 50, 360);
      s.push_back({0.55 * w, 0.5});
      g.strokes.push_back(s);
      break;
    }
    case 'H':
      w = 0.58;
      line({{0, 0}, {0, 1}});
      line({{w, 0}, {w, 1}});
      line({{0, 0.5}, {w, 0.5}});
      break;
    case 'L':
      w = 0.50;
      line({{0, 1}, {0, 0}, {w, 0}});
      break;
    case 'M':
      w = 0.72;
      line({{0, 0}, {0, 1}, {w / 2, 0.4}, {w, 1}, {w, 0}});
      break;
    case 'N':
      w = 0.60;
      line({{0, 0}, {0, 1}, {w, 0}, {w, 1}});
      break;
    case 'O':
    case '0': {
      w = c == 'O' ? 0.66 : 0.56;
      Stroke s;
      AddArc(s, w / 2, 0.5, w / 2, 0.5, 0, 360);
      g.strokes.push_back(s);
      break;
    }
    case 'R': {
      w = 0.58;
      Stroke s{{0, 0}, {0, 1}};
      AddArc(s, w - 0.25, 0.75, 0.25, 0.25, 90, -90);
      s.push_back({0, 0.5});
      g.strokes.push_back(s);
      line({{0.45 * w, 0.5}, {w, 0}});
      break;
    }
    case 'S': {
      w = 0.56;
      Stroke s;
      AddArc(s, w / 2, 0.75, w / 2, 0.25, 15, 270);
      AddArc(s, w / 2, 0.25, w / 2, 0.25, 90, -165);
      g.strokes.push_back(s);
      break;
    }
    case 'T':
      w = 0.62;
      line({{0, 1}, {w, 1}});
      line({{w / 2, 1}, {w / 2, 0}});
      break;
    case 'W':
      w = 0.86;
      line({{0, 1}, {0.22 * w, 0}, {0.5 * w, 0.7}, {0.78 * w, 0}, {w, 1}});
      break;
    case '2': {
      w = 0.56;
      Stroke s;
      AddArc(s, w / 2, 0.72, w / 2, 0.28, 160, -35);
      s.push_back({0, 0});
      s.push_back({w, 0});
      g.strokes.push_back(s);
      break;
    }
    case '6': {
      w = 0.56;
      Stroke s;
      AddArc(s, w / 2, 0.5, w / 2, 0.5, 65, 180);
      AddArc(s, w / 2, 0.3, w / 2, 0.3, 180, 540);
      g.strokes.push_back(s);
      break;
    }
    case '@': {  // the copyright sign: a C in a circle
      w = 1.0;
      Stroke ring;
      AddArc(ring, 0.5, 0.5, 0.5, 0.5, 0, 360);
      g.strokes.push_back(ring);
      Stroke inner;
      AddArc(inner, 0.5, 0.5, 0.24, 0.24, 45, 315);
      g.strokes.push_back(inner);
      break;
    }
    default:
      return false;
  }
  g.width = w;
  return true;
}

// How a picture's tubes glow, in pixels.
struct TubeStyle {
  Rgb core;           // colour of the tube's core
  Rgb halo;           // colour of the light around it
  double coreRadius;  // half the width of the core
  double haloSigma;   // spread of the inner halo; the outer one is 2.6 times wider
};

// How far the light of a tube reaches, in pixels: nothing lies beyond.
double TubeReach(const TubeStyle& style) { return 6.0 * style.haloSigma; }

Rgb TubeLight(const TubeStyle& style, double d) {
  const double reach = TubeReach(style);
  if (d >= reach) return {0, 0, 0};
  const double core = Clamp01(style.coreRadius + 0.5 - d);
  const double inner = d / style.haloSigma;
  const double outer = d / (2.6 * style.haloSigma);
  const double window = (1.0 - (d / reach) * (d / reach)) * (1.0 - (d / reach) * (d / reach));
  const double halo = window * (0.8 * Exp(-inner * inner) + 0.3 * Exp(-outer * outer));
  return style.core * core + style.halo * halo;
}

// Draws tubes along the segments: every pixel takes the light of its nearest segment, so
// that joints and crossings do not flare.
void DrawTubes(Image& image, const std::vector<Segment>& segments, const TubeStyle& style) {
  const double reach = TubeReach(style);
  for (int y = 0; y < image.height; ++y) {
    const double py = y + 0.5;
    for (int x = 0; x < image.width; ++x) {
      const double px = x + 0.5;
      double nearest = reach;
      for (const Segment& s : segments) {
        if (px < s.minX - nearest || px > s.maxX + nearest || py < s.minY - nearest || py > s.maxY + nearest)
          continue;
        nearest = std::min(nearest, DistanceToSegment(s, px, py));
      }
      image.At(x, y) = image.At(x, y) + TubeLight(style, nearest);
    }
  }
}

void AddStroke(std::vector<Segment>& segments, const Stroke& stroke) {
  for (size_t i = 1; i < stroke.size(); ++i) segments.push_back(MakeSegment(stroke[i - 1], stroke[i]));
}

// One line of text: its letters, its cap height in pixels and the y of its baseline.
struct TextLine {
  std::string text;
  double capHeight;
  double baseline;
};

double TextWidth(const std::string& text) {
  double width = 0.0;
  for (size_t i = 0; i < text.size(); ++i) {
    Glyph g;
    MakeGlyph(text[i], g);
    width += g.width + (i > 0 ? kLetterGap : 0.0);
  }
  return width;
}

// The segments of a line of text centred across a picture `pictureWidth` pixels wide.
bool LayOutLine(const TextLine& line, int pictureWidth, std::vector<Segment>& segments) {
  double x = (pictureWidth - TextWidth(line.text) * line.capHeight) / 2.0;
  for (char c : line.text) {
    Glyph g;
    if (!MakeGlyph(c, g)) {
      std::cerr << "make_data: no letter for '" << c << "'\n";
      return false;
    }
    for (const Stroke& s : g.strokes) {
      Stroke placed;
      for (const Point& p : s) placed.push_back({x + p.x * line.capHeight, line.baseline - p.y * line.capHeight});
      AddStroke(segments, placed);
    }
    x += (g.width + kLetterGap) * line.capHeight;
  }
  return true;
}

// A rounded rectangle inset `inset` pixels from the edges, with corners of `radius`.
Stroke FrameStroke(int width, int height, double inset, double radius) {
  const double left = inset, right = width - inset, top = inset, bottom = height - inset;
  // y grows downward in the picture: a negative vertical radius keeps the angles running
  // counter-clockwise on screen, from the right side over the top.
  Stroke s;
  auto corner = [&s, radius](double cx, double cy, double deg0, double deg1) {
    AddArc(s, cx, cy, radius, -radius, deg0, deg1);
  };
  corner(right - radius, top + radius, 0, 90);
  corner(left + radius, top + radius, 90, 180);
  corner(left + radius, bottom - radius, 180, 270);
  corner(right - radius, bottom - radius, 270, 360);
  s.push_back(s.front());
  return s;
}

struct TextPicture {
  const char* file;
  int width;
  int height;
  std::vector<TextLine> lines;
  TubeStyle style;
  bool framed;  // a button: a dimmer rounded frame around the text
};

bool MakeTextPicture(const TextPicture& picture, Image& image) {
  std::vector<Segment> segments;
  for (const TextLine& line : picture.lines)
    if (!LayOutLine(line, picture.width, segments)) return false;
  DrawTubes(image, segments, picture.style);
  if (picture.framed) {
    TubeStyle frameStyle = picture.style;
    frameStyle.core = frameStyle.core * 0.55;
    frameStyle.halo = frameStyle.halo * 0.55;
    frameStyle.coreRadius *= 0.6;
    frameStyle.haloSigma *= 0.6;
    const double inset = TubeReach(frameStyle) + 1.0;
    std::vector<Segment> frame;
    AddStroke(frame, FrameStroke(picture.width, picture.height, inset, picture.height * 0.22));
    DrawTubes(image, frame, frameStyle);
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Icons: the planet's yellow ring with a small cyan refugee, on transparency.

// An icon on black, as light; turned into colour and alpha when written.
Image MakeIconLight(int side) {
  Image light(side, side);
  const double n = side;
  // The game's rings are sixteen beams round a circle (or an ellipse, for a refugee).
  auto ring = [n](double cx, double cy, double r, double yScale, double phase) {
    std::vector<Segment> segments;
    Stroke s;
    for (int i = 0; i <= 16; ++i) {
      const double angle = i * 2.0 * kPi / 16.0 + phase;
      s.push_back({cx * n + Cos(angle) * r * n, cy * n + Sin(angle) * r * yScale * n});
    }
    AddStroke(segments, s);
    return segments;
  };
  const double kPlanetHalfWidth = 0.085;   // beam half-width, in icon sides
  const double kRefugeeHalfWidth = 0.055;  // beam half-width, in icon sides
  const auto planet = ring(0.42, 0.58, 0.30, 1.0, 0.2);
  const auto refugee = ring(0.76, 0.20, 0.15, 0.5, -0.3);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      double dPlanet = 1e9, dRefugee = 1e9;
      for (const Segment& s : planet) dPlanet = std::min(dPlanet, DistanceToSegment(s, px, py));
      for (const Segment& s : refugee) dRefugee = std::min(dRefugee, DistanceToSegment(s, px, py));
      const double p = 1.35 * GlowProfile(dPlanet / (kPlanetHalfWidth * n));
      const double q = 1.35 * GlowProfile(dRefugee / (kRefugeeHalfWidth * n));
      light.At(x, y) = Rgb{1.0, 1.0, 0.5} * p + Rgb{0.0, 1.0, 1.0} * q;
    }
  }
  return light;
}

// Light on black as straight (not premultiplied) RGBA bytes that look the same when laid
// over black, and let any other background show through where the light is faint.
std::vector<uint8_t> LightToRgba(const Image& light) {
  std::vector<uint8_t> rgba;
  for (const Rgb& raw : light.pixels) {
    const Rgb c{Clamp01(raw.r), Clamp01(raw.g), Clamp01(raw.b)};
    const uint8_t alpha = ToByte(std::max({c.r, c.g, c.b}));
    if (alpha == 0) {
      rgba.insert(rgba.end(), {0, 0, 0, 0});
      continue;
    }
    const double a = alpha / 255.0;
    rgba.insert(rgba.end(), {ToByte(c.r / a), ToByte(c.g / a), ToByte(c.b / a), alpha});
  }
  return rgba;
}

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

// An 8-bit RGBA PNG, no filtering, not interlaced.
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

// The window's icon as _NET_WM_ICON wants it: width, height, then ARGB pixels by rows.
std::vector<uint8_t> WindowIconHeader(int side, const std::vector<uint8_t>& rgba) {
  std::ostringstream text;
  text << "// Generated by tools/make_data from its own drawing of the icon; do not edit.\n"
          "#pragma once\n\n"
          "#include <cstddef>\n\n"
          "// The "
       << side << " by " << side
       << " window icon as the _NET_WM_ICON property's cardinals: width, height,\n"
          "// then one 0xAARRGGBB value (straight alpha) per pixel, rows from the top.\n"
          "const unsigned long kWindowIcon[] = {\n  "
       << side << ", " << side << ",";
  char word[16];
  for (int i = 0; i < side * side; ++i) {
    const uint8_t* p = &rgba[static_cast<size_t>(i) * 4];
    const uint32_t argb = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    std::snprintf(word, sizeof word, "0x%08X,", argb);
    text << (i % 8 == 0 ? "\n  " : " ") << word;
  }
  text << "\n};\n\n"
          "// The number of cardinals in kWindowIcon.\n"
          "const std::size_t kWindowIconLength = sizeof(kWindowIcon) / sizeof(kWindowIcon[0]);\n";
  const std::string s = text.str();
  return std::vector<uint8_t>(s.begin(), s.end());
}

// ---------------------------------------------------------------------------------------
// Sounds

const int kSampleRate = 44100;        // samples per second
const double kPeakLevel = 0.70794578;  // -3 dBFS, of full scale
const double kFadeSeconds = 0.005;     // the fade in and out at the ends

// Shapes the ends with raised-cosine fades, sets the peak to kPeakLevel, and writes a
// 16-bit mono PCM WAV file.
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

size_t SampleCount(double seconds) { return static_cast<size_t>(seconds * kSampleRate); }

// An alien arrives: a low growl sliding down from 330 Hz towards 70 Hz, with a warble.
std::vector<double> AlienSound() {
  const double kSeconds = 0.7;
  std::vector<double> out(SampleCount(kSeconds));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double f = 70.0 + 260.0 * Exp(-t / 0.25);
    phase += 2.0 * kPi * f / kSampleRate;
    if (phase > 2.0 * kPi) phase -= 2.0 * kPi;
    const double tone = Sin(phase) + 0.3 * Sin(2.0 * phase) + 0.12 * Sin(3.0 * phase);
    const double warble = 0.65 + 0.35 * Sin(2.0 * kPi * 13.0 * t);
    const double envelope = Clamp01(t / 0.02) * Clamp01((kSeconds - t) / 0.25) * (1.0 - 0.3 * t / kSeconds);
    out[i] = tone * warble * envelope;
  }
  return out;
}

// A refugee is saved: a rising arpeggio of bell tones, C6 E6 G6 C7.
std::vector<double> HomeSound() {
  const double kSeconds = 0.65;
  const double kNotes[] = {1046.50, 1318.51, 1567.98, 2093.00};  // Hz
  const double kSpacing = 0.065;                                  // seconds between notes
  std::vector<double> out(SampleCount(kSeconds), 0.0);
  for (int n = 0; n < 4; ++n) {
    const double start = n * kSpacing;
    const double decay = 0.09 + 0.05 * n;  // the last note rings longest, seconds
    for (size_t i = SampleCount(start); i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate - start;
      const double w = 2.0 * kPi * kNotes[n] * t;
      const double attack = Clamp01(t / 0.003);
      out[i] += attack * Exp(-t / decay) * (Sin(w) + 0.35 * Sin(2.0 * w) * Exp(-t / 0.05));
    }
  }
  const double kRelease = 0.12;  // seconds of the closing fade
  for (size_t i = 0; i < out.size(); ++i)
    out[i] *= Clamp01((kSeconds - static_cast<double>(i) / kSampleRate) / kRelease);
  return out;
}

// A refugee is killed: a harsh burst of noise over a crushed falling thump.
std::vector<double> DeadSound() {
  const double kSeconds = 0.45;
  std::vector<double> out(SampleCount(kSeconds));
  Noise noise(0x9E3779B9u);
  double phase = 0.0;
  double held = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Sample-and-hold noise, renewed more rarely as the burst dies: from hiss to crackle.
    const int hold = 1 + static_cast<int>(t * 12.0);
    if (i % static_cast<size_t>(hold) == 0) held = noise.Next();
    const double f = 140.0 * Exp(-t / 0.15) + 45.0;
    phase += 2.0 * kPi * f / kSampleRate;
    const double thump = std::max(-0.5, std::min(0.5, 1.5 * Sin(phase)));
    const double envelope = Clamp01(t / 0.004) * Exp(-t / 0.13);
    out[i] = envelope * (0.9 * held + 0.35 * thump);
  }
  return out;
}

// The planet hits a wall: a short bright ping that drops a little in pitch.
std::vector<double> BounceSound() {
  const double kSeconds = 0.12;
  std::vector<double> out(SampleCount(kSeconds));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double f = 1100.0 + 500.0 * Exp(-t / 0.02);
    phase += 2.0 * kPi * f / kSampleRate;
    out[i] = Clamp01(t / 0.002) * Exp(-t / 0.028) * (Sin(phase) + 0.25 * Sin(2.0 * phase));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_data OUTDIR\n";
    return 2;
  }
  Output output{argv[1]};

  output.Write("data/Lazer2.bmp", EncodeBmp(MakeGlowPicture(128)));

  const Rgb white{1.0, 1.0, 1.0};
  const std::vector<TextPicture> pictures = {
      {"data/Logo.bmp", 512, 128, {{"TETHERMOON", 54.0, 91.0}},
       {{0.80, 1.00, 1.00}, {0.10, 0.75, 1.00}, 3.0, 4.4}, false},
      {"data/StartGame.bmp", 512, 128, {{"START GAME", 44.0, 86.0}},
       {white, {0.70, 0.75, 0.90}, 2.4, 3.4}, true},
      {"data/Copyright.bmp", 256, 64, {{"@ 2026 TETHERMOON", 16.0, 40.0}},
       {{0.90, 0.90, 1.00}, {0.45, 0.50, 0.90}, 1.1, 1.4}, false},
      {"data/StageWon.bmp", 512, 256, {{"STAGE", 60.0, 104.0}, {"WON", 84.0, 212.0}},
       {{0.95, 1.00, 0.80}, {0.55, 1.00, 0.15}, 2.8, 4.6}, false},
      {"data/StageLost.bmp", 512, 256, {{"STAGE", 60.0, 104.0}, {"LOST", 84.0, 212.0}},
       {{1.00, 0.85, 0.80}, {1.00, 0.12, 0.06}, 2.8, 4.6}, false},
  };
  for (const TextPicture& picture : pictures) {
    Image image(picture.width, picture.height);
    if (!MakeTextPicture(picture, image)) return 1;
    output.Write(picture.file, EncodeBmp(image));
  }

  output.Write("data/SndAlien.wav", EncodeWav(AlienSound()));
  output.Write("data/SndHome.wav", EncodeWav(HomeSound()));
  output.Write("data/SndDead.wav", EncodeWav(DeadSound()));
  output.Write("data/SndBounce.wav", EncodeWav(BounceSound()));

  for (int side : {32, 48, 64, 128, 256}) {
    const std::vector<uint8_t> rgba = LightToRgba(MakeIconLight(side));
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    output.Write("icons/hicolor/" + size + "/apps/tethermoon.png", EncodePng(side, side, rgba));
    if (side == 32) output.Write("src/platform/WindowIcon.h", WindowIconHeader(side, rgba));
  }
  return output.ok ? 0 : 1;
}
