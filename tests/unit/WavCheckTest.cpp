// The WAV check over files written here: every honest format that SDL plays passes it
// and loads through the sound layer; every hostile header and every file that is no
// WAV is refused, as a missing sound, before the mixer sees it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "WavWriter.h"
#include "render/DataFiles.h"
#include "render/Sound.h"
#include "render/SoundSystem.h"
#include "render/WavCheck.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The channel count passed to Init and the mode flags passed to CreateSound in every test of this
// file.
const int kGameChannels = 32;
const unsigned int kGameSoundMode = SOUND_LOOP_OFF | SOUND_2D;

// A tenth of a second at `rate`.
std::uint64_t Tenth(std::uint32_t rate) { return rate / 10; }

// A mono 16-bit PCM file of `frames` frames at `rate`, serialised by WavBytes; for example
// Pcm16(44100, 4410) is a tenth of a second.
Bytes Pcm16(std::uint32_t rate, std::uint64_t frames) {
  return WavBytes(MakeWav(kWavPcm, 1, rate, 16, frames));
}

// A file that begins with `magic` and goes on with a kilobyte of pattern.
Bytes Headed(const std::string& magic) {
  Bytes bytes(magic.begin(), magic.end());
  // The 1024 filler bytes wrap modulo 256 in the cast; only the leading magic identifies the
  // file's kind.
  for (int i = 0; i < 1024; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 13 + 5));
  return bytes;
}

// One row: the gtest name (letters, digits and underscores only), a generator for the file's
// bytes, and whether the check must accept it.
struct WavCase {
  std::string name;
  std::function<Bytes()> make;
  bool accepted;
};

void PrintTo(const WavCase& row, std::ostream* out) { *out << row.name; }

std::vector<WavCase> Cases() {
  std::vector<WavCase> cases = {
      // Honest files of every kind SDL's WAV loader plays.
      {"Pcm8BitMono8kHz", [] { return WavBytes(MakeWav(kWavPcm, 1, 8000, 8, 800)); }, true},
      {"Pcm16BitMono44kHz", [] { return Pcm16(44100, 4410); }, true},
      {"Pcm24BitStereo48kHz", [] { return WavBytes(MakeWav(kWavPcm, 2, 48000, 24, 4800)); }, true},
      {"Pcm32BitMono96kHz", [] { return WavBytes(MakeWav(kWavPcm, 1, 96000, 32, 9600)); }, true},
      {"FloatStereo44kHz", [] { return WavBytes(MakeWav(kWavFloat, 2, 44100, 32, 4410)); }, true},
      {"ALawMono8kHz", [] { return WavBytes(MakeWav(kWavALaw, 1, 8000, 8, 800)); }, true},
      {"MuLawStereo11kHz", [] { return WavBytes(MakeWav(kWavMuLaw, 2, 11025, 8, 1102)); }, true},
      {"MsAdpcmMono22kHz", [] { return WavBytes(MakeWav(kWavMsAdpcm, 1, 22050, 4, 2205)); }, true},
      {"MsAdpcmStereo44kHz", [] { return WavBytes(MakeWav(kWavMsAdpcm, 2, 44100, 4, 4410)); }, true},
      {"ImaAdpcmMono22kHz", [] { return WavBytes(MakeWav(kWavImaAdpcm, 1, 22050, 4, 2205)); }, true},
      {"ImaAdpcmStereo44kHz", [] { return WavBytes(MakeWav(kWavImaAdpcm, 2, 44100, 4, 4410)); }, true},
      {"Extensible24BitStereo", [] { return WavBytes(MakeWav(kWavPcm, 2, 48000, 24, 4800, true)); }, true},
      {"ExtensibleFloatMono", [] { return WavBytes(MakeWav(kWavFloat, 1, 44100, 32, 4410, true)); }, true},
      {"EightChannels", [] { return WavBytes(MakeWav(kWavPcm, kMaxWavChannels, 44100, 16, 4410)); }, true},
      {"LowestRate", [] { return Pcm16(kMinWavRate, Tenth(kMinWavRate)); }, true},
      {"HighestRate", [] { return Pcm16(kMaxWavRate, Tenth(kMaxWavRate)); }, true},
      {"LongestSound", [] { return WavBytes(MakeWav(kWavPcm, 1, 8000, 8, 8000 * kMaxWavSeconds)); }, true},
      {"ChunksAroundTheDataOddSizedAndPadded",
       [] {
         // Extra chunks before and after the data, one of them odd-sized, which the check has to
         // step over, padding included.
         WavFile file = MakeWav(kWavPcm, 1, 44100, 16, 4410);
         file.before = {{"LIST", {'a', 'b', 'c'}}, {"fact", {0x3A, 0x11, 0, 0}}};
         file.after = {{"id3 ", {1, 2, 3, 4, 5}}};
         return WavBytes(file);
       },
       true},
      {"RiffSizeOfAStreamingWriter",
       [] {
         WavFile file = MakeWav(kWavPcm, 1, 44100, 16, 4410);
         // A RIFF size that no longer matches the file's length; the row expects it accepted all
         // the same.
         file.riffSize = 0xFFFFFFFF;
         return WavBytes(file);
       },
       true},

      // The hostile headers: a low rate, a long sound, a large file.
      {"FourPerSecond62KB", [] { return Pcm16(4, 31000); }, false},
      {"JustBelowTheLowestRate", [] { return Pcm16(kMinWavRate - 1, Tenth(kMinWavRate)); }, false},
      {"JustAboveTheHighestRate", [] { return Pcm16(kMaxWavRate + 1, Tenth(kMaxWavRate)); }, false},
      {"RateZero", [] { return Pcm16(0, 100); }, false},
      {"OneFrameLongerThanTheCap",
       [] { return WavBytes(MakeWav(kWavPcm, 1, 8000, 8, 8000 * kMaxWavSeconds + 1)); },
       false},
      {"LargerThanTheFileCap",
       [] { return WavBytes(MakeWav(kWavFloat, 8, kMaxWavRate, 32, kMaxWavFileBytes / 32)); },
       false},
      {"AdpcmBlocksPromisingMoreThanTheyHold",
       [] {
         WavFile file = MakeWav(kWavImaAdpcm, 1, 8000, 4, 800);
         // Replaces the ADPCM extension with two bytes at their largest value; the row expects the
         // check to refuse it.
         file.extension = {0xFF, 0xFF};
         return WavBytes(file);
       },
       false},
      // Formats and layouts SDL does not play.
      {"NoChannels", [] { return WavBytes(MakeWav(kWavPcm, 0, 44100, 16, 0)); }, false},
      {"NineChannels", [] { return WavBytes(MakeWav(kWavPcm, kMaxWavChannels + 1, 44100, 16, 4410)); }, false},
      {"Pcm12Bit",
       [] {
         WavFile file = MakeWav(kWavPcm, 1, 44100, 16, 4410);
         file.bits = 12;
         return WavBytes(file);
       },
       false},
      {"Float64Bit", [] { return WavBytes(MakeWav(kWavFloat, 1, 44100, 64, 4410)); }, false},
      {"ALaw16Bit", [] { return WavBytes(MakeWav(kWavALaw, 1, 8000, 16, 800)); }, false},
      {"BlockAlignOfAnotherFormat",
       [] {
         // A block alignment of 1 for 2-channel 16-bit PCM, which does not fit the format.
         WavFile file = MakeWav(kWavPcm, 2, 44100, 16, 4410);
         file.blockAlign = 1;
         return WavBytes(file);
       },
       false},
      {"MpegLayer3InRiff",
       [] {
         WavFile file = MakeWav(kWavPcm, 1, 44100, 8, 4410);
         // Only the encoding tag changes; the rest of the layout stays valid PCM, so refusal must
         // come from the tag alone.
         file.encoding = 0x0055;
         return WavBytes(file);
       },
       false},
      {"ExtensibleOfAnUnknownSubFormat",
       [] {
         WavFile file = MakeWav(kWavPcm, 1, 44100, 16, 4410, true);
         // Flips the last byte of the extensible block, so its sub-format no longer matches any
         // the check knows.
         file.extension.back() ^= 0xFF;
         return WavBytes(file);
       },
       false},
      {"DataBeforeFormat",
       [] {
         WavFile file = MakeWav(kWavPcm, 1, 44100, 16, 4410);
         file.dataFirst = true;
         return WavBytes(file);
       },
       false},
      {"DataRunningPastTheEnd",
       [] {
         WavFile file = MakeWav(kWavPcm, 1, 44100, 16, 4410);
         // Declares two bytes more data than the file holds.
         file.dataSize = static_cast<std::uint32_t>(file.data.size() + 2);
         return WavBytes(file);
       },
       false},
      {"DataOfFourGibibytes",
       [] {
         WavFile file = MakeWav(kWavPcm, 1, 44100, 16, 4410);
         file.dataSize = 0xFFFFFFFF;
         return WavBytes(file);
       },
       false},
      {"NoSamples", [] { return Pcm16(44100, 0); }, false},
      {"NoDataChunk",
       [] {
         Bytes bytes = Pcm16(44100, 0);
         // With no samples, cutting the last eight bytes leaves a file without a data chunk, as
         // the case name says.
         bytes.resize(bytes.size() - 8);
         return bytes;
       },
       false},
      {"TruncatedInTheFormat", [] { Bytes bytes = Pcm16(44100, 4410); bytes.resize(30); return bytes; }, false},
      {"Empty", [] { return Bytes(); }, false},

      // Other kinds of file under a .wav name, which SDL_mixer would decode whole.
      {"OggVorbis", [] { return Headed("OggS"); }, false},
      {"Mp3", [] { return Headed("ID3\x04"); }, false},
      {"Flac", [] { return Headed("fLaC"); }, false},
      {"Midi", [] { return Headed("MThd"); }, false},
      {"MidiInRiff", [] { Bytes bytes = Pcm16(44100, 4410); std::copy_n("RMID", 4, bytes.begin() + 8); return bytes; }, false},
      {"Module", [] { Bytes bytes = Headed("a module"); bytes.resize(2048); std::copy_n("M.K.", 4, bytes.begin() + 1080); return bytes; }, false},
      {"PlainText", [] { const std::string text = "RIFF? no, plain text\n"; return Bytes(text.begin(), text.end()); }, false},
  };
  // SDL_mixer 2.6 computes a negative size from these rates and calls calloc with it.
  for (std::uint32_t rate : {2u, 3u, 6u, 7u, 8u, 9u, 10u}) {
    // The lambda captures `rate` by value, so each row keeps its own rate after the loop ends; for
    // example, rate 2 gives the name "2PerSecond".
    cases.push_back({std::to_string(rate) + "PerSecond", [rate] { return Pcm16(rate, 1000); }, false});
  }
  return cases;
}

// Each test opens the sound layer on SDL's dummy driver and writes its files into a
// scratch folder of its own.
class SoundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process id, so test processes running at once write into different folders.
    dir = fs::temp_directory_path() / ("tethermoon-wav-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Must be set before SoundSystemCreate and Init so that SDL opens its dummy audio driver
    // rather than a real device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // If either ASSERT fails, TearDown still runs, which is why it checks soundSystem for null.
    ASSERT_EQ(SOUND_OK, SoundSystemCreate(&soundSystem));
    ASSERT_EQ(SOUND_OK, soundSystem->Init(kGameChannels, SOUND_INIT_NORMAL, nullptr));
  }
  void TearDown() override {
    if (soundSystem) soundSystem->Release();
    // Removes every file a test wrote; the next SetUp creates the folder again.
    fs::remove_all(dir);
  }

  // The layer's answer for the file at `path`, the sound released again.
  SoundResult Create(const std::string& path) {
    CSound* sound = nullptr;
    const SoundResult result = soundSystem->CreateSound(path.c_str(), kGameSoundMode, nullptr, &sound);
    // A success code must come with a sound and a failure without one; any sound is released at
    // once so none outlives the call.
    EXPECT_EQ(result == SOUND_OK, sound != nullptr);
    if (sound) sound->Release();
    return result;
  }

  fs::path dir;
  CSoundSystem* soundSystem = nullptr;
};

// Gives the parameterised test the same SetUp and TearDown as the plain fixture tests.
class WavCheckTest : public SoundFileTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavCheckTest, HonestFilesPlayAndHostileOnesAreMissingSounds) {
  const WavCase& row = GetParam();
  // Built once, so the same bytes go through CheckWav in memory and through the file path on disk.
  const Bytes bytes = row.make();
  WavFormat format;
  EXPECT_EQ(row.accepted, CheckWav(bytes.data(), bytes.size(), &format));
  if (row.accepted) {
    EXPECT_GE(format.rate, kMinWavRate);
    // The widening cast makes the product 64-bit, so a high rate times the maximum seconds cannot
    // overflow before the comparison.
    EXPECT_LE(format.frames, static_cast<std::uint64_t>(kMaxWavSeconds) * format.rate);
  }

  const std::string path = (dir / "sound.wav").string();
  ASSERT_TRUE(WriteBytes(path, bytes));
  std::vector<unsigned char> read;
  EXPECT_EQ(row.accepted, ReadWavFile(path.c_str(), read));
  // On acceptance ReadWavFile returns the whole file; on refusal it must leave `read` empty.
  EXPECT_EQ(row.accepted ? bytes.size() : 0u, read.size());
  EXPECT_EQ(row.accepted ? SOUND_OK : SOUND_ERR_FILE, Create(path));
}

// Cases() runs once, when the suite is registered, and each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Files, WavCheckTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WavCase>& info) { return info.param.name; });

// Files larger than the cap are refused by their size, unread: a good header followed
// by a hole of 200 MB, or of 4 GiB, that takes no room on the disk.
TEST_F(SoundFileTest, LargeFilesAreRefusedUnread) {
  // 200 << 20 is 209,715,200 bytes and 4 << 30 is 4,294,967,296 bytes.
  for (const std::uint64_t size : {200ull << 20, 4ull << 30}) {
    SCOPED_TRACE(size);
    WavFile file = MakeWav(kWavPcm, 1, 44100, 16, 4410);
    // The declared data size is the file size less 44; for 4 GiB that is 4,294,967,252, still
    // under 0xFFFFFFFF, so min leaves both values unchanged and the cast never truncates.
    file.dataSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(size - 44, 0xFFFFFFFF));
    const std::string path = (dir / "large.wav").string();
    ASSERT_TRUE(WriteBytes(path, WavBytes(file)));
    // Resized after writing, so the good header stays at the front and the rest is extended to the
    // target size.
    fs::resize_file(path, size);
    std::vector<unsigned char> read;
    // Refused by size, so nothing is read into the vector and CreateSound reports a file error.
    EXPECT_FALSE(ReadWavFile(path.c_str(), read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(SOUND_ERR_FILE, Create(path));
  }
}

TEST_F(SoundFileTest, TheGamesOwnSoundsPass) {
  for (const char* name : {kAlienSoundFile, kHomeSoundFile, kDeadSoundFile, kBounceSoundFile}) {
    SCOPED_TRACE(name);
    // Paths are built from TETHERMOON_SOURCE_DIR, so the game's four sound files are read from the
    // source tree; each must pass both the read and the sound layer.
    const std::string path = std::string(TETHERMOON_SOURCE_DIR) + "/" + name;
    std::vector<unsigned char> read;
    EXPECT_TRUE(ReadWavFile(path.c_str(), read));
    EXPECT_EQ(SOUND_OK, Create(path));
  }
}

}  // namespace
