#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

#include "DiskAudio.h"
#include "Eventually.h"
#include "WavWriter.h"
#include "platform/LinuxPlatform.h"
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
const double kUpdateEvery = 0.005;    // seconds between two updates while a test waits
const double kLevelTolerance = 0.01;  // of full scale
const long kOutputFrameBytes = 4;     // a stereo frame of 16-bit samples in the disk driver's file
// A change of mute or hold is heard within two of the mixer's passes of 1024 frames.
const long kSettleBytes = 2 * 1024 * kOutputFrameBytes;

// One side of the disk driver's output.
struct SideLevels {
  int peak = 0;       // largest absolute sample
  long nonSilent = 0;  // samples that are not 0
  long first = -1;    // frame of the first non-silent sample; -1 when there is none
  long last = -1;     // frame of the last one
};

// Reads the disk driver's raw output: 16-bit native-endian samples, left and right
// interleaved, as the mixer opens the device. From byte `from` to byte `to` (at most
// the end); frames are counted from `from`.
std::array<SideLevels, 2> MeasureOutput(const fs::path& file, long from = 0,
                                        long to = std::numeric_limits<long>::max()) {
  std::array<SideLevels, 2> sides;
  std::ifstream in(file, std::ios::binary);
  in.seekg(from);
  int16_t frame[2];
  for (long index = 0; index < (to - from) / kOutputFrameBytes &&
                       in.read(reinterpret_cast<char*>(frame), sizeof frame);
       ++index) {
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

  // Updates the system, as the frame loop does, until `done` holds.
  bool UpdateUntil(const std::function<bool()>& done) {
    return Eventually(kPlayTimeout, [&] {
      if (done()) return true;
      EXPECT_EQ(SOUND_OK, soundSystem->Update());
      return false;
    }, kUpdateEvery);
  }

  // Until `channel` has played to its end.
  bool WaitForEnd(int channel) {
    return UpdateUntil([channel] { return Mix_Playing(channel) == 0; });
  }

  // Until the disk driver has written `bytes` bytes to `output`.
  bool WaitForOutput(const fs::path& output, long bytes) {
    return UpdateUntil([&] { return AudioBytes(output) >= bytes; });
  }

  // Starts `sound` on a free channel and returns the channel; -1 (and a failure) when
  // it does not start.
  int Play(CSound* sound) {
    int channel = -1;
    EXPECT_EQ(SOUND_OK, soundSystem->PlaySound(SOUND_CHANNEL_FREE, sound, false, &channel));
    return channel;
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

// The peak of a side over the tone's peak: 1 for a tone heard at full volume.
double PeakFraction(const SideLevels& side) {
  return side.peak / std::round(kToneAmplitude * kWavFullScale);
}

TEST_F(SoundLayerTest, MuteSilencesPlayingAndNewSoundsAndUnmuteLetsThemBeHeard) {
  const fs::path output = dir / "output.raw";
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_EQ(SOUND_OK, Open("disk"));
  CSound* playing = Load(Tone("long.wav", kLongToneSeconds));
  CSound* later = Load(Tone("tone.wav", kToneSeconds));
  ASSERT_NE(nullptr, playing);
  ASSERT_NE(nullptr, later);

  const int channel = Play(playing);
  ASSERT_TRUE(WaitForOutput(output, AudioBytes(output) + kSettleBytes * 2));
  const long muted = AudioBytes(output);
  soundSystem->SetMuted(true);
  EXPECT_TRUE(soundSystem->Muted());
  ASSERT_TRUE(WaitForEnd(Play(later)));  // started while muted, on a channel of its own
  const long unmuted = AudioBytes(output);
  soundSystem->SetMuted(false);
  EXPECT_FALSE(soundSystem->Muted());
  ASSERT_TRUE(WaitForOutput(output, unmuted + kSettleBytes * 2));
  EXPECT_EQ(1, Mix_Playing(channel)) << "the long tone outlasts the test";
  EXPECT_EQ(SOUND_OK, playing->Release());
  EXPECT_EQ(SOUND_OK, later->Release());
  CloseSystem();

  const struct {
    const char* name;
    long from, to;
    double peak;  // of the tone's
  } spans[] = {
      {"BeforeMute", 0, muted, 1.0},
      {"Muted", muted + kSettleBytes, unmuted, 0.0},
      {"AfterMute", unmuted + kSettleBytes, std::numeric_limits<long>::max(), 1.0},
  };
  for (const auto& span : spans) {
    SCOPED_TRACE(span.name);
    const std::array<SideLevels, 2> sides = MeasureOutput(output, span.from, span.to);
    EXPECT_NEAR(span.peak, PeakFraction(sides[0]), kLevelTolerance);
    EXPECT_NEAR(span.peak, PeakFraction(sides[1]), kLevelTolerance);
  }
}

TEST_F(SoundLayerTest, HeldSoundWaitsSilentlyAndResumesWhereItStopped) {
  const fs::path output = dir / "output.raw";
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_EQ(SOUND_OK, Open("disk"));
  // Long enough that a test slowed down by a busy machine still holds it in the middle.
  const double kHeldToneSeconds = 1.0;  // seconds
  CSound* sound = Load(Tone("tone.wav", kHeldToneSeconds));
  ASSERT_NE(nullptr, sound);
  const long frames = WavSampleCount(kHeldToneSeconds);

  const long start = AudioBytes(output);
  const int channel = Play(sound);
  ASSERT_TRUE(WaitForOutput(output, start + frames / 3 * kOutputFrameBytes));
  const long held = AudioBytes(output);
  soundSystem->SetHeld(true);
  EXPECT_EQ(SOUND_ERR_SILENT, soundSystem->PlaySound(SOUND_CHANNEL_FREE, sound, false, nullptr))
      << "nothing starts while the sounds are held";
  // The device goes on writing silence while the sound waits.
  ASSERT_TRUE(WaitForOutput(output, held + frames / 4 * kOutputFrameBytes));
  EXPECT_EQ(1, Mix_Playing(channel));
  const long resumed = AudioBytes(output);
  soundSystem->SetHeld(false);
  ASSERT_TRUE(WaitForEnd(channel));
  EXPECT_EQ(SOUND_OK, sound->Release());
  CloseSystem();

  const std::array<SideLevels, 2> gap = MeasureOutput(output, held + kSettleBytes, resumed);
  EXPECT_EQ(0, gap[0].nonSilent + gap[1].nonSilent) << "heard while held";
  // Every sample once: the tone is silent only where its sine crosses zero (one sample
  // in 50), so a restart would add samples and a skip would lose some.
  const std::array<SideLevels, 2> whole = MeasureOutput(output);
  EXPECT_GE(whole[0].nonSilent, frames * 97 / 100);
  EXPECT_LE(whole[0].nonSilent, frames);
}

// The frame clock of the game, set by the test.
class SetClock : public CLinuxPlatform {
 public:
  uint32_t MultimediaTime() override { return now; }
  uint32_t now = 0;  // milliseconds
};

// Posts the device event SDL's audio thread posts when a device comes or goes.
void PostDeviceEvent(Uint32 type, bool capture) {
  SDL_Event event{};
  event.adevice.type = type;
  event.adevice.iscapture = capture ? 1 : 0;
  ASSERT_EQ(1, SDL_PushEvent(&event));
}

struct LossCase {
  const char* name;
  uint32_t lostAt;  // the clock when the device goes, in milliseconds
};

const LossCase kLossCases[] = {
    {"Ordinary", 600000},
    {"ClockWrapsMeanwhile", 0xFFFFFFFFu - 999},  // the reopen is due at 1000 past the wrap
};

void PrintTo(const LossCase& row, std::ostream* out) { *out << row.name; }

class DeviceLossTest : public SoundLayerTest, public ::testing::WithParamInterface<LossCase> {
 protected:
  void SetUp() override {
    SoundLayerTest::SetUp();
    SetPlatform(&clock);
  }
  void TearDown() override {
    SoundLayerTest::TearDown();
    SetPlatform(nullptr);
  }
  SetClock clock;
};

TEST_P(DeviceLossTest, LostDeviceReopensEveryTwoSecondsAtMostWithMuteAndSoundsKept) {
  setenv("SDL_DISKAUDIOFILE", (dir / "before.raw").c_str(), 1);
  ASSERT_EQ(SOUND_OK, Open("disk"));
  soundSystem->SetMuted(true);
  CSound* before = Load(Tone("before.wav", kToneSeconds));
  ASSERT_NE(nullptr, before);
  ASSERT_EQ(SOUND_OK, before->SetDefaults(kGameFrequency, 1.0f, -1.0f, kGamePriority));

  // Devices SDL adds to its lists, and a lost recording device, leave the output alone.
  PostDeviceEvent(SDL_AUDIODEVICEADDED, false);
  PostDeviceEvent(SDL_AUDIODEVICEREMOVED, true);
  ASSERT_EQ(SOUND_OK, soundSystem->Update());
  EXPECT_TRUE(soundSystem->DeviceOpen());

  clock.now = GetParam().lostAt;
  PostDeviceEvent(SDL_AUDIODEVICEREMOVED, false);
  ASSERT_EQ(SOUND_OK, soundSystem->Update());
  EXPECT_FALSE(soundSystem->DeviceOpen());
  EXPECT_TRUE(soundSystem->IsOpen());
  EXPECT_EQ(0, Mix_QuerySpec(nullptr, nullptr, nullptr)) << "the mixer's device is closed";

  // A stage begun meanwhile: its files are checked now, and its plays are skipped.
  std::ofstream(dir / "text.wav") << "not a sound\n";
  CSound* refused = nullptr;
  EXPECT_EQ(SOUND_ERR_FILE, soundSystem->CreateSound((dir / "text.wav").c_str(), kGameSoundMode,
                                                     nullptr, &refused));
  EXPECT_EQ(nullptr, refused);
  CSound* during = Load(Tone("during.wav", kToneSeconds));
  ASSERT_NE(nullptr, during);
  ASSERT_EQ(SOUND_OK, during->SetDefaults(kGameFrequency, 0.5f, 1.0f, kGamePriority));
  EXPECT_EQ(SOUND_ERR_SILENT, soundSystem->PlaySound(SOUND_CHANNEL_FREE, during, false, nullptr));
  EXPECT_EQ(SOUND_ERR_SILENT, soundSystem->PlaySound(SOUND_CHANNEL_FREE, before, false, nullptr));

  // The device is back only when the driver can open it (its output file's folder
  // exists); a failed try puts the next one off as much as the loss did.
  const fs::path after = dir / "after.raw";
  const fs::path nowhere = dir / "missing" / "after.raw";
  const struct {
    uint32_t sinceLoss;  // milliseconds
    bool deviceThere;
    bool opened;
  } steps[] = {
      {1, true, false},
      {kReopenInterval - 1, true, false},
      {kReopenInterval, false, false},
      {2 * kReopenInterval - 1, true, false},
      {2 * kReopenInterval, true, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.sinceLoss);
    setenv("SDL_DISKAUDIOFILE", (step.deviceThere ? after : nowhere).c_str(), 1);
    clock.now = GetParam().lostAt + step.sinceLoss;
    ASSERT_EQ(SOUND_OK, soundSystem->Update());
    ASSERT_EQ(step.opened, soundSystem->DeviceOpen());  // the mixer's calls need the device
  }
  EXPECT_EQ(kGameChannels, Mix_AllocateChannels(-1));

  // Still muted: the sound read before the loss plays unheard. Then both are heard,
  // each at its own volume on its own side.
  EXPECT_TRUE(soundSystem->Muted());
  ASSERT_TRUE(WaitForEnd(Play(before)));
  const long unmuted = AudioBytes(after);
  soundSystem->SetMuted(false);
  const int left = Play(before);
  const int right = Play(during);
  ASSERT_TRUE(WaitForEnd(left));
  ASSERT_TRUE(WaitForEnd(right));
  EXPECT_EQ(SOUND_OK, before->Release());
  EXPECT_EQ(SOUND_OK, during->Release());
  CloseSystem();

  const std::array<SideLevels, 2> whileMuted = MeasureOutput(after, 0, unmuted);
  EXPECT_EQ(0, whileMuted[0].nonSilent + whileMuted[1].nonSilent);
  const std::array<SideLevels, 2> heard = MeasureOutput(after, unmuted);
  EXPECT_NEAR(1.0, PeakFraction(heard[0]), kLevelTolerance);
  EXPECT_NEAR(0.5, PeakFraction(heard[1]), kLevelTolerance);
  EXPECT_EQ(soundsBefore, CSound::LiveCount());
}

INSTANTIATE_TEST_SUITE_P(Disk, DeviceLossTest, ::testing::ValuesIn(kLossCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
