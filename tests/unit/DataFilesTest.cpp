// The data files, icons and window icon come from tools/make_data: running it again must
// give the committed files byte for byte, and the files must be what the game expects of
// them (picture sizes and proportions, light on black, sounds that tell events apart).

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/WindowIcon.h"
#include "render/DataFiles.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Le32(const Bytes& b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }
uint32_t Be32(const Bytes& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

const fs::path kSourceDir = TETHERMOON_SOURCE_DIR;

// Every file the generator makes, relative to its output folder and to the source tree.
const char* const kGeneratedFiles[] = {
    kBeamPictureFile,
    kLogoFile,
    kCornerPictureFile,
    kStartButtonFile,
    kStageWonFile,
    kStageLostFile,
    kAlienSoundFile,
    kHomeSoundFile,
    kDeadSoundFile,
    kBounceSoundFile,
    kHeldLabelFile,
    kMutedMarkFile,
    "icons/hicolor/16x16/apps/tethermoon.png",
    "icons/hicolor/32x32/apps/tethermoon.png",
    "icons/hicolor/48x48/apps/tethermoon.png",
    "icons/hicolor/64x64/apps/tethermoon.png",
    "icons/hicolor/128x128/apps/tethermoon.png",
    "icons/hicolor/256x256/apps/tethermoon.png",
    "src/platform/WindowIcon.h",
};

// Runs the generator once into a temporary folder for the whole suite.
class DataFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "tethermoon-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    outDir = pattern;
    const std::string command = "'" TETHERMOON_BINARY_DIR "/make_data' '" + outDir.string() + "'";
    exitStatus = std::system(command.c_str());
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(outDir, ignored);
  }

  static fs::path outDir;
  static int exitStatus;
};

fs::path DataFilesTest::outDir;
int DataFilesTest::exitStatus = -1;

// The one place the paths are written out: the names every part of the game uses must
// stay the files the game has always read, whatever the header is refactored into.
TEST(DataFileNames, AreThePathsTheGameHasAlwaysRead) {
  struct NameCase {
    const char* name;
    const char* path;
  };
  const NameCase cases[] = {
      {kBeamPictureFile, "data/Lazer2.bmp"},   {kLogoFile, "data/Logo.bmp"},
      {kCornerPictureFile, "data/Copyright.bmp"}, {kStartButtonFile, "data/StartGame.bmp"},
      {kStageWonFile, "data/StageWon.bmp"},    {kStageLostFile, "data/StageLost.bmp"},
      {kAlienSoundFile, "data/SndAlien.wav"},  {kHomeSoundFile, "data/SndHome.wav"},
      {kDeadSoundFile, "data/SndDead.wav"},    {kBounceSoundFile, "data/SndBounce.wav"},
  };
  for (const NameCase& c : cases) EXPECT_STREQ(c.name, c.path);
  ASSERT_EQ(std::size(kDataFiles), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_STREQ(kDataFiles[i], cases[i].path);

  const NameCase shellCases[] = {
      {kHeldLabelFile, "data/Paused.bmp"},
      {kMutedMarkFile, "data/Muted.bmp"},
  };
  ASSERT_EQ(std::size(kShellDataFiles), std::size(shellCases));
  for (size_t i = 0; i < std::size(shellCases); ++i) {
    EXPECT_STREQ(shellCases[i].name, shellCases[i].path);
    EXPECT_STREQ(kShellDataFiles[i], shellCases[i].path);
  }
}

TEST_F(DataFilesTest, GeneratorRemakesEveryCommittedFileByteForByte) {
  ASSERT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << "status " << exitStatus;
  std::set<std::string> expected(std::begin(kGeneratedFiles), std::end(kGeneratedFiles));
  std::set<std::string> made;
  for (const auto& entry : fs::recursive_directory_iterator(outDir))
    if (entry.is_regular_file()) made.insert(fs::relative(entry.path(), outDir).generic_string());
  EXPECT_EQ(made, expected);

  for (const char* file : kGeneratedFiles) {
    SCOPED_TRACE(file);
    const Bytes committed = ReadFile(kSourceDir / file);
    const Bytes generated = ReadFile(outDir / file);
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(committed.size(), generated.size());
    EXPECT_TRUE(committed == generated) << "the committed file differs from the generator's";
  }
}

// ---------------------------------------------------------------------------------------
// Pictures

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;  // top row first, tightly packed

  const uint8_t* At(int x, int y) const { return &bgr[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Reads the committed picture, checking it is a plain 24-bit bottom-up BMP.
Picture ReadBmp(const char* file) {
  Picture picture;
  const Bytes b = ReadFile(kSourceDir / file);
  EXPECT_GE(b.size(), 54u);
  if (b.size() < 54) return picture;
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le32(b, 2), b.size());     // bfSize
  EXPECT_EQ(Le32(b, 14), 40u);         // BITMAPINFOHEADER
  EXPECT_EQ(Le16(b, 26), 1u);          // planes
  EXPECT_EQ(Le16(b, 28), 24u);         // bits per pixel
  EXPECT_EQ(Le32(b, 30), 0u);          // BI_RGB
  const int32_t width = static_cast<int32_t>(Le32(b, 18));
  const int32_t height = static_cast<int32_t>(Le32(b, 22));
  EXPECT_GT(height, 0) << "stored bottom row first";
  const uint32_t offset = Le32(b, 10);
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  EXPECT_EQ(b.size(), offset + rowBytes * height);
  if (width <= 0 || height <= 0 || b.size() < offset + rowBytes * height) return picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y) {
    const size_t row = offset + rowBytes * (height - 1 - y);
    picture.bgr.insert(picture.bgr.end(), b.begin() + row, b.begin() + row + width * 3);
  }
  return picture;
}

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

enum class Hue { kGrey, kRed, kGreen, kBlue };

struct PictureCase {
  const char* file;
  int widthPerHeight;  // the proportions of its rectangle on screen
  int screenWidth;     // the pixels its rectangle spans across at 1024 by 768 (0: any)
  Hue hue;             // the channel whose light dominates (grey: all equal)
};

const PictureCase kPictures[] = {
    {kBeamPictureFile, 1, 0, Hue::kGrey},
    {kLogoFile, 4, 410, Hue::kBlue},
    {kCornerPictureFile, 4, 205, Hue::kBlue},
    {kStartButtonFile, 4, 307, Hue::kBlue},
    {kStageWonFile, 2, 512, Hue::kGreen},
    {kStageLostFile, 2, 512, Hue::kRed},
    {kHeldLabelFile, 4, 410, Hue::kBlue},
    {kMutedMarkFile, 4, 82, Hue::kRed},
};

TEST(DataPictures, AreLightOnBlackInTheProportionsOfTheirRectangles) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.file);
    const Picture p = ReadBmp(c.file);
    ASSERT_GT(p.width, 0);
    EXPECT_TRUE(PowerOfTwo(p.width) && PowerOfTwo(p.height)) << p.width << " x " << p.height;
    EXPECT_EQ(p.width, c.widthPerHeight * p.height);
    if (c.screenWidth > 0) {
      EXPECT_GE(p.width, c.screenWidth / 2) << "too coarse to be crisp on screen";
      EXPECT_LE(p.width, c.screenWidth * 2) << "shrinks too far for minification without mipmaps";
    }

    // The edges are black, so nothing wraps round under GL_REPEAT nor ends in a hard line.
    int edgeLight = 0;
    for (int x = 0; x < p.width; ++x)
      for (int y : {0, p.height - 1}) edgeLight = std::max({edgeLight, +p.At(x, y)[0], +p.At(x, y)[1], +p.At(x, y)[2]});
    for (int y = 0; y < p.height; ++y)
      for (int x : {0, p.width - 1}) edgeLight = std::max({edgeLight, +p.At(x, y)[0], +p.At(x, y)[1], +p.At(x, y)[2]});
    EXPECT_EQ(edgeLight, 0);

    // Bright somewhere (tube cores, the glow's centre), mostly dark, in its own hue.
    double sum[3] = {0, 0, 0};  // blue, green, red
    int brightest = 0;
    size_t dark = 0;
    for (size_t i = 0; i < p.bgr.size(); i += 3) {
      for (int k = 0; k < 3; ++k) sum[k] += p.bgr[i + k];
      brightest = std::max({brightest, +p.bgr[i], +p.bgr[i + 1], +p.bgr[i + 2]});
      if (std::max({p.bgr[i], p.bgr[i + 1], p.bgr[i + 2]}) < 16) ++dark;
    }
    EXPECT_GE(brightest, 240);
    EXPECT_GT(dark, p.bgr.size() / 3 / 2) << "more than half the picture should be black";
    switch (c.hue) {
      case Hue::kGrey:
        EXPECT_TRUE(sum[0] == sum[1] && sum[1] == sum[2]);
        break;
      case Hue::kRed:
        EXPECT_GT(sum[2], std::max(sum[0], sum[1]));
        break;
      case Hue::kGreen:
        EXPECT_GT(sum[1], std::max(sum[0], sum[2]));
        break;
      case Hue::kBlue:
        EXPECT_GT(sum[0], std::max(sum[1], sum[2]));
        break;
    }
  }
}

// Its left half is a beam's start cap, its right half the end cap and its middle column
// the body, so the glow must be mirror-symmetric, brightest in the middle and fall off
// smoothly to black.
TEST(DataPictures, BeamGlowIsSymmetricAndFadesFromWhiteToBlack) {
  const Picture p = ReadBmp(kBeamPictureFile);
  ASSERT_EQ(p.width, p.height);
  ASSERT_TRUE(p.width == 64 || p.width == 128) << p.width;
  const int n = p.width;
  int asymmetric = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      for (int k = 0; k < 3; ++k) {
        const uint8_t v = p.At(x, y)[k];
        if (v != p.At(n - 1 - x, y)[k] || v != p.At(x, n - 1 - y)[k] || v != p.At(y, x)[k]) ++asymmetric;
      }
  EXPECT_EQ(asymmetric, 0);

  EXPECT_GE(p.At(n / 2, n / 2)[0], 245) << "near white at the centre";
  // Along the middle row and the diagonal, the light never rises going outwards and is
  // gone before the edge.
  for (int i = n / 2; i + 1 < n; ++i) {
    EXPECT_GE(p.At(i, n / 2)[0], p.At(i + 1, n / 2)[0]) << "row, x = " << i;
    EXPECT_GE(p.At(i, i)[0], p.At(i + 1, i + 1)[0]) << "diagonal, x = " << i;
  }
  EXPECT_EQ(p.At(n - 2, n / 2)[0], 0);
  EXPECT_GT(p.At(n / 2 + n / 4, n / 2)[0], 0) << "the glow reaches well out from the centre";

  // Round: every pixel is as bright as the middle row at the same distance from the
  // centre, give or take a pixel and two levels. A square or diamond fall-off is not.
  const double c = (n - 1) / 2.0;
  auto rowAt = [&](double distance) {
    const int x = std::clamp(static_cast<int>(std::lround(c + distance)), n / 2, n - 1);
    return static_cast<int>(p.At(x, n / 2)[0]);
  };
  int unround = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double d = std::hypot(x - c, y - c);
      const int v = p.At(x, y)[0];
      if (v > rowAt(d - 1.5) + 2 || v < rowAt(d + 1.5) - 2) ++unround;
    }
  EXPECT_EQ(unround, 0);
}

TEST(DataPictures, IconsAreRgbaPngsOfTheirSize) {
  for (int side : {16, 32, 48, 64, 128, 256}) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    SCOPED_TRACE(size);
    const Bytes b = ReadFile(kSourceDir / ("icons/hicolor/" + size + "/apps/tethermoon.png"));
    ASSERT_GE(b.size(), 33u);
    EXPECT_TRUE(Bytes(b.begin(), b.begin() + 8) == (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
    EXPECT_EQ(Be32(b, 16), static_cast<uint32_t>(side));
    EXPECT_EQ(Be32(b, 20), static_cast<uint32_t>(side));
    EXPECT_EQ(b[24], 8);  // bits per channel
    EXPECT_EQ(b[25], 6);  // RGBA
  }
}

// One icon after the other, each as width, height and its pixels, so that the window
// manager picks the size it draws best.
TEST(DataPictures, WindowIconIsAnArgbCardinalArrayOfFourSizes) {
  size_t at = 0;
  for (unsigned long side : {16ul, 32ul, 48ul, 64ul}) {
    SCOPED_TRACE(side);
    ASSERT_LE(at + 2 + side * side, kWindowIconLength);
    EXPECT_EQ(kWindowIcon[at], side);
    EXPECT_EQ(kWindowIcon[at + 1], side);
    const unsigned long* pixels = &kWindowIcon[at + 2];
    unsigned long maxAlpha = 0;
    for (size_t i = 0; i < side * side; ++i) {
      EXPECT_LE(pixels[i], 0xFFFFFFFFul) << "pixel " << i << " does not fit 32 bits";
      maxAlpha = std::max(maxAlpha, pixels[i] >> 24);
    }
    EXPECT_GE(maxAlpha, 0xF0ul) << "the ring is opaque where it is bright";
    // A dark plate with rounded corners: transparent at the corners, opaque and dark in
    // the middle of each edge, so that it reads on a white panel as on a black one.
    for (size_t corner : {0ul, side - 1, side * (side - 1), side * side - 1})
      EXPECT_EQ(pixels[corner] >> 24, 0u) << corner;
    const size_t middle = side / 2;
    for (size_t edge : {middle, side * middle, side * middle + side - 1, side * (side - 1) + middle}) {
      EXPECT_EQ(pixels[edge] >> 24, 0xFFul) << edge;
      EXPECT_LT((pixels[edge] >> 16) & 0xFF, 0x80ul) << edge << ": red";
      EXPECT_LT((pixels[edge] >> 8) & 0xFF, 0x80ul) << edge << ": green";
    }
    at += 2 + side * side;
  }
  EXPECT_EQ(at, kWindowIconLength) << "nothing follows the four icons";
}

// ---------------------------------------------------------------------------------------
// Sounds

const int kRate = 44100;  // samples per second
const double kPi = 3.14159265358979323846;

// Reads the committed sound, checking it is 16-bit mono PCM at 44100 Hz.
std::vector<double> ReadWav(const char* file) {
  std::vector<double> samples;
  const Bytes b = ReadFile(kSourceDir / file);
  EXPECT_GE(b.size(), 12u);
  if (b.size() < 12) return samples;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(Le32(b, 4) + 8, b.size());
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const uint32_t size = Le32(b, at + 4);
    const size_t body = at + 8;
    EXPECT_LE(body + size, b.size()) << id << " chunk runs past the end";
    if (body + size > b.size()) break;
    if (id == "fmt ") {
      EXPECT_GE(size, 16u);
      EXPECT_EQ(Le16(b, body), 1u);                    // PCM
      EXPECT_EQ(Le16(b, body + 2), 1u);                // mono
      EXPECT_EQ(Le32(b, body + 4), uint32_t{kRate});   // samples per second
      EXPECT_EQ(Le32(b, body + 8), uint32_t{kRate * 2});
      EXPECT_EQ(Le16(b, body + 12), 2u);               // bytes per frame
      EXPECT_EQ(Le16(b, body + 14), 16u);              // bits per sample
      haveFormat = true;
    } else if (id == "data") {
      EXPECT_TRUE(haveFormat) << "data before fmt";
      for (size_t i = 0; i + 1 < size; i += 2)
        samples.push_back(static_cast<int16_t>(Le16(b, body + i)) / 32768.0);
    }
    at = body + size + (size & 1);
  }
  EXPECT_TRUE(haveFormat);
  return samples;
}

// Power spectrum of the samples, zero-padded to a power of two; bin i is i * rate / size Hz.
std::vector<double> PowerSpectrum(const std::vector<double>& samples, double& binHz) {
  size_t n = 1;
  while (n < samples.size()) n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (size_t i = 0; i < samples.size(); ++i) a[i] = samples[i];
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j |= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2.0 * kPi / len);
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1.0;
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  binHz = static_cast<double>(kRate) / n;
  std::vector<double> power(n / 2);
  for (size_t i = 0; i < n / 2; ++i) power[i] = std::norm(a[i]);
  return power;
}

// The share of the energy between lowHz and highHz.
double EnergyShare(const std::vector<double>& power, double binHz, double lowHz, double highHz) {
  double inside = 0.0, total = 0.0;
  for (size_t i = 1; i < power.size(); ++i) {
    total += power[i];
    if (i * binHz >= lowHz && i * binHz < highHz) inside += power[i];
  }
  return inside / total;
}

// Spectral flatness over 100 Hz bands from 200 Hz to 10 kHz: near 1 for broadband noise,
// near 0 for tones.
double Flatness(const std::vector<double>& power, double binHz) {
  std::vector<double> bands;
  for (double low = 200.0; low < 10000.0; low += 100.0) {
    double sum = 0.0;
    int count = 0;
    for (size_t i = static_cast<size_t>(low / binHz); i < power.size() && i * binHz < low + 100.0; ++i, ++count)
      sum += power[i];
    bands.push_back(sum / count);
  }
  double mean = 0.0;
  for (double p : bands) mean += p / bands.size();
  double logMean = 0.0;
  for (double p : bands) logMean += std::log(p + 1e-9 * mean) / bands.size();
  return std::exp(logMean) / mean;
}

// The energy-weighted mean frequency of a stretch of the sound, in Hz.
double Centroid(const std::vector<double>& samples, size_t from, size_t to) {
  double binHz = 0.0;
  const std::vector<double> power =
      PowerSpectrum(std::vector<double>(samples.begin() + from, samples.begin() + to), binHz);
  double weighted = 0.0, total = 0.0;
  for (size_t i = 1; i < power.size(); ++i) {
    weighted += i * binHz * power[i];
    total += power[i];
  }
  return weighted / total;
}

enum class Pitch { kAny, kFalling, kRising };

// What tells the four apart, and what keeps them in balance with each other: shares of the
// energy in bands that laptop speakers and ears weigh differently, and levels.
struct SoundCase {
  const char* file;
  double maxSeconds;
  double minShareBelow400;  // of the energy, below 400 Hz
  double minShareAbove800;  // of the energy, above 800 Hz
  double minShareMiddle;    // of the energy, from 250 Hz to 4 kHz: what small speakers play
  double maxShareAbove6k;   // of the energy, above 6 kHz: the harsh part
  bool tonal;               // tones only, no broadband noise
  Pitch pitch;              // first third against last third
};

const SoundCase kSounds[] = {
    {kAlienSoundFile, 1.0, 0.0, 0.0, 0.5, 0.15, true, Pitch::kFalling},
    {kHomeSoundFile, 1.0, 0.0, 0.9, 0.5, 0.15, true, Pitch::kRising},
    {kDeadSoundFile, 1.0, 0.4, 0.0, 0.5, 0.15, false, Pitch::kFalling},
    {kBounceSoundFile, 0.15, 0.0, 0.0, 0.5, 0.15, true, Pitch::kAny},
};

// The loudest and quietest of the four, by RMS level, are this close.
const double kMaxRmsSpreadDb = 3.0;

double Db(double level) { return 20.0 * std::log10(level); }

TEST(DataSounds, AreShortCleanBalancedAndTellTheirEventsApart) {
  double loudestDb = -1000.0, quietestDb = 0.0;
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.file);
    const std::vector<double> s = ReadWav(c.file);
    ASSERT_GT(s.size(), size_t{kRate / 50});
    EXPECT_LT(s.size(), c.maxSeconds * kRate);

    double peak = 0.0, sumSquares = 0.0;
    for (double v : s) {
      peak = std::max(peak, std::fabs(v));
      sumSquares += v * v;
    }
    const double peakDb = Db(peak);
    const double rmsDb = Db(std::sqrt(sumSquares / s.size()));
    EXPECT_GE(peakDb, -6.0);
    EXPECT_LE(peakDb, -1.0);
    loudestDb = std::max(loudestDb, rmsDb);
    quietestDb = std::min(quietestDb, rmsDb);

    // Fades at both ends: zero at the very ends and still quiet a millisecond in.
    EXPECT_EQ(s.front(), 0.0);
    EXPECT_EQ(s.back(), 0.0);
    const size_t ms = kRate / 1000;
    double startLevel = 0.0, endLevel = 0.0;
    for (size_t i = 0; i < ms; ++i) {
      startLevel = std::max(startLevel, std::fabs(s[i]));
      endLevel = std::max(endLevel, std::fabs(s[s.size() - 1 - i]));
    }
    EXPECT_LE(startLevel, 0.2 * peak);
    EXPECT_LE(endLevel, 0.2 * peak);

    double binHz = 0.0;
    const std::vector<double> power = PowerSpectrum(s, binHz);
    const double below400 = EnergyShare(power, binHz, 0.0, 400.0);
    const double above800 = EnergyShare(power, binHz, 800.0, kRate);
    const double middle = EnergyShare(power, binHz, 250.0, 4000.0);
    const double above6k = EnergyShare(power, binHz, 6000.0, kRate);
    EXPECT_GE(below400, c.minShareBelow400);
    EXPECT_GE(above800, c.minShareAbove800);
    EXPECT_GE(middle, c.minShareMiddle);
    EXPECT_LE(above6k, c.maxShareAbove6k);
    const double flatness = Flatness(power, binHz);
    if (c.tonal) {
      EXPECT_LT(flatness, 0.05);
    }

    const size_t third = s.size() / 3;
    const double early = Centroid(s, 0, third), late = Centroid(s, s.size() - third, s.size());
    if (c.pitch == Pitch::kFalling) {
      EXPECT_GT(early, 1.3 * late);
    } else if (c.pitch == Pitch::kRising) {
      EXPECT_GT(late, 1.1 * early);
    }

    // The figures a change of the sounds is judged by, in the test's log.
    std::printf("%-19s %.3f s  energy <400 Hz %4.1f%%  250 Hz-4 kHz %4.1f%%  >800 Hz %4.1f%%  >6 kHz %4.1f%%"
                "  flatness %.3f  centroid %4.0f -> %4.0f Hz  RMS %5.1f dB  peak %4.1f dBFS"
                "  first/last sample %g/%g\n",
                c.file, static_cast<double>(s.size()) / kRate, 100.0 * below400, 100.0 * middle,
                100.0 * above800, 100.0 * above6k, flatness, early, late, rmsDb, peakDb, s.front(), s.back());
  }
  EXPECT_LE(loudestDb - quietestDb, kMaxRmsSpreadDb)
      << "loudest " << loudestDb << " dB, quietest " << quietestDb << " dB";
  std::printf("RMS spread of the four: %.1f dB\n", loudestDb - quietestDb);
}

}  // namespace
