#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "WavWriter.h"
#include "render/Sound.h"
#include "render/SoundSystem.h"

namespace {

namespace fs = std::filesystem;

const int kGameChannels = 32;                                   // what start-up asks for
const unsigned int kGameSoundMode = SOUND_LOOP_OFF | SOUND_2D;  // what the stage asks for
const float kGameFrequency = 44100.0f;                          // Hz
const int kGamePriority = 128;
const double kToneAmplitude = 0.5;    // of full scale
const double kToneSeconds = 0.25;
const double kLongToneSeconds = 3.0;  // outlasts every play a test starts at once
const double kPlayTimeout = 5.0;      // seconds a short play may take to end
const double kLevelTolerance = 0.01;  // of full scale

// One side of the disk driver's output.
struct SideLevels {
  int peak = 0;       // largest absolute sample
  long nonSilent = 0;  // samples that are not 0
  long first = -1;    // frame of the first non-silent sample; -1 when there is none
  long last = -1;     // frame of the last one
};

// Reads the disk driver's raw output: 16-bit native-endian samples, left and right
// interleaved, as the mixer opens the device.
std::array<SideLevels, 2> MeasureOutput(const fs::path& file) {
  std::array<SideLevels, 2> sides;
  std::ifstream in(file, std::ios::binary);
  int16_t frame[2];
  for (long index = 0; in.read(reinterpret_cast<char*>(frame), sizeof frame); ++index) {
    for (int side = 0; side < 2; ++side) {
      const int level = std::abs(static_cast<int>(frame[side]));
      if (level == 0) continue;
      SideLevels& s = sides[side];
      s.peak = std::max(s.peak, level);
      ++s.nonSilent;
      if (s.first < 0) s.first = index;
      s.last = index;
    }
  }
  return sides;
}

// Each test gets a scratch folder for its fixtures and output, and whatever system it
// leaves open is released, so that the tests also pass one after another in a process.
class SoundLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    dir = fs::temp_directory_path() / ("tethermoon-sound-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    soundsBefore = CSound::LiveCount();
    systemsBefore = CSoundSystem::LiveCount();
  }

  void TearDown() override {
    if (soundSystem) soundSystem->Release();
    fs::remove_all(dir);
  }

  // Creates a system and opens it on SDL's audio driver `driver` (null: SDL's choice).
  SoundResult Open(const char* driver, int channels = kGameChannels) {
    if (driver) {
      setenv("SDL_AUDIODRIVER", driver, 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(SOUND_OK, SoundSystemCreate(&soundSystem));
    return soundSystem->Init(channels, SOUND_INIT_NORMAL, nullptr);
  }

  // Closes the system the test opened.
  void CloseSystem() {
    EXPECT_EQ(SOUND_OK, soundSystem->Release());
    soundSystem = nullptr;
  }

  // Writes a tone fixture into the scratch folder and returns its path.
  std::string Tone(const char* name, double seconds) {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(WriteToneWav(path, seconds, kToneAmplitude));
    return path;
  }

  // Reads `path` through the open system; null (and a failure) when it cannot.
  CSound* Load(const std::string& path) {
    CSound* sound = nullptr;
    EXPECT_EQ(SOUND_OK, soundSystem->CreateSound(path.c_str(), kGameSoundMode, nullptr, &sound));
    return sound;
  }

  // Updates the system, as the frame loop does, until `channel` has played to its end.
  bool WaitForEnd(int channel) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kPlayTimeout);
    while (Mix_Playing(channel)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      EXPECT_EQ(SOUND_OK, soundSystem->Update());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  fs::path dir;
  CSoundSystem* soundSystem = nullptr;
  int soundsBefore = 0;
  int systemsBefore = 0;
};

// Under SDL's disk driver: volume and pan as set, level per side as a fraction of the
// tone's peak.
struct LevelCase {
  const char* name;
  float volume;
  float pan;
  double left;
  double right;
};

const LevelCase kLevelCases[] = {
    {"GameDefaults", 0.5f, 0.0f, 0.5, 0.5},  // what the stage sets on its sounds
    {"FullVolume", 1.0f, 0.0f, 1.0, 1.0},
    {"HardLeft", 1.0f, -1.0f, 1.0, 0.0},
    {"HardRight", 1.0f, 1.0f, 0.0, 1.0},
    {"HalfRightAtHalfVolume", 0.5f, 0.5f, 0.25, 0.5},
    {"BeyondRangeClamped", 4.0f, 3.0f, 0.0, 1.0},
    {"Muted", 0.0f, 0.0f, 0.0, 0.0},
};

void PrintTo(const LevelCase& row, std::ostream* out) { *out << row.name; }

class SoundLevelTest : public SoundLayerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SoundLevelTest, PlayedSoundReachesTheOutputOnceAtItsLevel) {
  const LevelCase& row = GetParam();
  const fs::path output = dir / "output.raw";
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_EQ(SOUND_OK, Open("disk"));
  CSound* sound = Load(Tone("tone.wav", kToneSeconds));
  ASSERT_NE(nullptr, sound);
  ASSERT_EQ(SOUND_OK, sound->SetDefaults(kGameFrequency, row.volume, row.pan, kGamePriority));

  int channel = -1;
  ASSERT_EQ(SOUND_OK, soundSystem->PlaySound(SOUND_CHANNEL_FREE, sound, false, &channel));
  ASSERT_TRUE(WaitForEnd(channel));
  EXPECT_EQ(SOUND_OK, sound->Release());
  CloseSystem();  // the driver has written every mixed buffer once the device is closed

  const std::array<SideLevels, 2> sides = MeasureOutput(output);
  const double tonePeak = std::lround(kToneAmplitude * kWavFullScale);
  const long frames = WavSampleCount(kToneSeconds);
  const double expected[2] = {row.left, row.right};
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side == 0 ? "left" : "right");
    EXPECT_NEAR(expected[side] * tonePeak, sides[side].peak, kLevelTolerance * kWavFullScale);
    if (expected[side] == 0.0) {
      EXPECT_EQ(0, sides[side].nonSilent);
      continue;
    }
    // The whole tone, once and without a gap: it is silent only where the sine
    // crosses zero, and its first (index 1) and last samples lie frames - 2 apart.
    EXPECT_GE(sides[side].nonSilent, frames * 9 / 10);
    EXPECT_LE(sides[side].nonSilent, frames);
    EXPECT_NEAR(frames - 2, sides[side].last - sides[side].first, 2);
  }
  EXPECT_EQ(soundsBefore, CSound::LiveCount());
}

INSTANTIATE_TEST_SUITE_P(Disk, SoundLevelTest, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Under SDL's dummy driver: every channel takes a play, the next one is skipped.
struct ChannelCase {
  const char* name;
  int channels;
};

const ChannelCase kChannelCases[] = {
    {"GameChannels", kGameChannels},
    {"OneChannel", 1},
};

void PrintTo(const ChannelCase& row, std::ostream* out) { *out << row.name; }

class ChannelLimitTest : public SoundLayerTest,
                         public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelLimitTest, PlayWithEveryChannelBusyIsSkippedAndCounted) {
  const int channels = GetParam().channels;
  struct sigaction before {};
  ASSERT_EQ(0, sigaction(SIGINT, nullptr, &before));
  ASSERT_EQ(SOUND_OK, Open("dummy", channels));
  struct sigaction after {};
  ASSERT_EQ(0, sigaction(SIGINT, nullptr, &after));
  EXPECT_EQ(before.sa_handler, after.sa_handler) << "SDL took SIGINT: Ctrl-C would not end it";
  EXPECT_TRUE(soundSystem->IsOpen());
  EXPECT_EQ(channels, soundSystem->ChannelCount());
  EXPECT_EQ(SOUND_OK, soundSystem->Update());

  CSound* busy = Load(Tone("long.wav", kLongToneSeconds));
  CSound* next = Load(Tone("next.wav", kToneSeconds));
  ASSERT_NE(nullptr, busy);
  ASSERT_NE(nullptr, next);
  std::set<int> used;
  for (int i = 0; i < channels; ++i) {
    int channel = -1;
    ASSERT_EQ(SOUND_OK, soundSystem->PlaySound(SOUND_CHANNEL_FREE, busy, false, &channel));
    used.insert(channel);
  }
  EXPECT_EQ(static_cast<size_t>(channels), used.size());
  EXPECT_EQ(0, *used.begin());
  EXPECT_EQ(channels - 1, *used.rbegin());
  EXPECT_EQ(channels, Mix_Playing(-1));

  int channel = 0;
  EXPECT_EQ(SOUND_ERR_NO_CHANNEL,
            soundSystem->PlaySound(SOUND_CHANNEL_FREE, next, false, &channel));
  EXPECT_EQ(-1, channel);
  EXPECT_EQ(static_cast<unsigned>(channels), soundSystem->PlaysStarted());
  EXPECT_EQ(1u, soundSystem->PlaysSkipped());

  // Releasing the sound that fills every channel stops it everywhere and frees them.
  EXPECT_EQ(SOUND_OK, busy->Release());
  EXPECT_EQ(0, Mix_Playing(-1));
  EXPECT_EQ(SOUND_OK, soundSystem->PlaySound(SOUND_CHANNEL_FREE, next, false, &channel));
  EXPECT_EQ(0, channel);
  EXPECT_EQ(static_cast<unsigned>(channels) + 1, soundSystem->PlaysStarted());
  EXPECT_EQ(SOUND_OK, next->Release());
  EXPECT_EQ(soundsBefore, CSound::LiveCount());
}

INSTANTIATE_TEST_SUITE_P(Dummy, ChannelLimitTest, ::testing::ValuesIn(kChannelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundLayerTest, FailedInitLeavesNothingOpenAndEverythingAfterItANoOp) {
  const std::string path = Tone("tone.wav", kToneSeconds);
  ASSERT_EQ(SOUND_ERR_INIT, Open("no-such-driver"));
  EXPECT_FALSE(soundSystem->IsOpen());
  EXPECT_EQ(0, soundSystem->ChannelCount());
  EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << "SDL audio left running";
  EXPECT_EQ(0, Mix_QuerySpec(nullptr, nullptr, nullptr)) << "mixer left open";

  int staleMarker = 0;
  CSound* const stale = reinterpret_cast<CSound*>(&staleMarker);
  CSound* sound = stale;
  EXPECT_EQ(SOUND_ERR_NOT_READY,
            soundSystem->CreateSound(path.c_str(), kGameSoundMode, nullptr, &sound));
  EXPECT_EQ(nullptr, sound);
  int channel = 0;
  EXPECT_EQ(SOUND_ERR_INVALID, soundSystem->PlaySound(SOUND_CHANNEL_FREE, sound, false, &channel));
  EXPECT_EQ(-1, channel);
  EXPECT_EQ(SOUND_ERR_INVALID, soundSystem->PlaySound(SOUND_CHANNEL_FREE, sound, false, nullptr));
  EXPECT_EQ(SOUND_ERR_NOT_READY, soundSystem->Update());
  EXPECT_EQ(0u, soundSystem->PlaysStarted());
  EXPECT_EQ(0u, soundSystem->PlaysSkipped());
  EXPECT_EQ(soundsBefore, CSound::LiveCount());

  CloseSystem();
  EXPECT_EQ(systemsBefore, CSoundSystem::LiveCount());
  EXPECT_EQ(SOUND_ERR_INVALID, SoundSystemCreate(nullptr));
}

// Runs `step` with standard error sent to `file`, and returns what it wrote there.
std::string StandardErrorOf(const fs::path& file, const std::function<void()>& step) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int capture = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(capture, STDERR_FILENO);
  close(capture);
  step();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether or not a device opens, trying one reports nothing: on a machine without a
// sound card the game runs silent without a word. SDL's own choice tries every driver.
const char* const kQuietDrivers[] = {"alsa", nullptr};

TEST_F(SoundLayerTest, OpeningTheDeviceWritesNothingToStandardError) {
  for (const char* driver : kQuietDrivers) {
    SCOPED_TRACE(driver ? driver : "SDL's choice");
    SoundResult result = SOUND_OK;
    const std::string written = StandardErrorOf(dir / "stderr.txt", [&] {
      result = Open(driver);
      CloseSystem();
    });
    EXPECT_TRUE(result == SOUND_OK || result == SOUND_ERR_INIT) << result;
    EXPECT_EQ("", written);
  }
}

// Reading sounds that cannot be played, on an open system.
struct CreateCase {
  const char* name;
  const char* file;  // in the scratch folder; null passes a null path
  bool nullResult;   // passes no place for the sound
  SoundResult expected;
};

const CreateCase kCreateCases[] = {
    {"MissingFile", "absent.wav", false, SOUND_ERR_FILE},
    {"NotASoundFile", "text.wav", false, SOUND_ERR_FILE},
    {"NoSamples", "empty.wav", false, SOUND_ERR_FILE},
    {"NullPath", nullptr, false, SOUND_ERR_INVALID},
    {"NullResult", "tone.wav", true, SOUND_ERR_INVALID},
};

TEST_F(SoundLayerTest, UnusableArgumentsAreRefusedAndStartNothing) {
  ASSERT_EQ(SOUND_OK, Open("dummy"));
  Tone("tone.wav", kToneSeconds);
  ASSERT_TRUE(WriteToneWav((dir / "empty.wav").string(), 0.0, kToneAmplitude));
  std::ofstream(dir / "text.wav") << "RIFF? no, plain text\n";

  int staleMarker = 0;
  CSound* const stale = reinterpret_cast<CSound*>(&staleMarker);
  for (const CreateCase& row : kCreateCases) {
    SCOPED_TRACE(row.name);
    const std::string path = row.file ? (dir / row.file).string() : std::string();
    CSound* sound = stale;
    EXPECT_EQ(row.expected, soundSystem->CreateSound(row.file ? path.c_str() : nullptr,
                                                     kGameSoundMode, nullptr,
                                                     row.nullResult ? nullptr : &sound));
    if (!row.nullResult) {
      EXPECT_EQ(nullptr, sound);
    }
  }
  EXPECT_EQ(soundsBefore, CSound::LiveCount());

  CSound* sound = Load((dir / "tone.wav").string());
  ASSERT_NE(nullptr, sound);
  const struct {
    const char* name;
    int channelIndex;
    bool nullSound;
    bool paused;
  } refusedPlays[] = {
      {"NullSound", SOUND_CHANNEL_FREE, true, false},
      {"PastLastChannel", kGameChannels, false, false},
      {"NegativeChannel", -2, false, false},
      {"Paused", SOUND_CHANNEL_FREE, false, true},
  };
  for (const auto& row : refusedPlays) {
    SCOPED_TRACE(row.name);
    int channel = 0;
    EXPECT_EQ(SOUND_ERR_INVALID, soundSystem->PlaySound(row.channelIndex,
                                                        row.nullSound ? nullptr : sound,
                                                        row.paused, &channel));
    EXPECT_EQ(-1, channel);
    EXPECT_EQ(0, Mix_Playing(-1));
  }

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    float frequency;
    float volume;
    float pan;
  } refusedDefaults[] = {
      {"ZeroFrequency", 0.0f, 0.5f, 0.0f},
      {"NegativeFrequency", -kGameFrequency, 0.5f, 0.0f},
      {"InfiniteFrequency", std::numeric_limits<float>::infinity(), 0.5f, 0.0f},
      {"VolumeNotANumber", kGameFrequency, nan, 0.0f},
      {"PanNotANumber", kGameFrequency, 0.5f, nan},
  };
  for (const auto& row : refusedDefaults) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SOUND_ERR_INVALID, sound->SetDefaults(row.frequency, row.volume, row.pan,
                                                    kGamePriority));
  }
  EXPECT_EQ(0u, soundSystem->PlaysStarted());
  EXPECT_EQ(0u, soundSystem->PlaysSkipped());

  // A named channel is used as asked, and a refused SetDefaults left the sound playable.
  int channel = -1;
  EXPECT_EQ(SOUND_OK, soundSystem->PlaySound(5, sound, false, &channel));
  EXPECT_EQ(5, channel);
  EXPECT_EQ(1, Mix_Playing(5));
  EXPECT_EQ(SOUND_OK, sound->Release());
  EXPECT_EQ(0, Mix_Playing(-1));
}

// A named pipe where a sound should be: refused at once, not waited on for a writer.
// Read in a child that an alarm ends, so that a layer that waits fails the test instead
// of holding it.
TEST_F(SoundLayerTest, NamedPipeIsRefusedWithoutWaiting) {
  const std::string pipe = (dir / "pipe.wav").string();
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(5);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        CSoundSystem* system = nullptr;
        SoundSystemCreate(&system);
        CSound* sound = nullptr;
        const bool refused =
            system->Init(kGameChannels, SOUND_INIT_NORMAL, nullptr) == SOUND_OK &&
            system->CreateSound(pipe.c_str(), kGameSoundMode, nullptr, &sound) == SOUND_ERR_FILE &&
            sound == nullptr;
        std::exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(SoundLayerTest, OneSystemHoldsTheDeviceAndSoundsMayOutliveIt) {
  ASSERT_EQ(SOUND_OK, Open("dummy"));
  CSound* sound = Load(Tone("long.wav", kLongToneSeconds));
  ASSERT_NE(nullptr, sound);
  int channel = -1;
  ASSERT_EQ(SOUND_OK, soundSystem->PlaySound(SOUND_CHANNEL_FREE, sound, false, &channel));

  // A second system cannot open the process's one mixer, and releasing it leaves the
  // first one playing.
  CSoundSystem* second = nullptr;
  ASSERT_EQ(SOUND_OK, SoundSystemCreate(&second));
  EXPECT_EQ(SOUND_ERR_INIT, second->Init(kGameChannels, SOUND_INIT_NORMAL, nullptr));
  EXPECT_FALSE(second->IsOpen());
  EXPECT_EQ(SOUND_OK, second->Release());
  EXPECT_TRUE(soundSystem->IsOpen());
  EXPECT_EQ(1, Mix_Playing(channel));

  // Closed under a playing sound: the sound can still be set up and released.
  CloseSystem();
  EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));
  EXPECT_EQ(SOUND_OK, sound->SetDefaults(kGameFrequency, 0.5f, 0.0f, kGamePriority));
  EXPECT_EQ(SOUND_OK, sound->Release());
  EXPECT_EQ(soundsBefore, CSound::LiveCount());
  EXPECT_EQ(systemsBefore, CSoundSystem::LiveCount());

  // And the device opens again afterwards.
  EXPECT_EQ(SOUND_OK, Open("dummy"));
}

}  // namespace
