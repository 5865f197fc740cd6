#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DiskAudio.h"
#include "GameTest.h"
#include "SoundServer.h"
#include "render/DataFiles.h"

namespace {

const double kServerStartSeconds = 15.0;
const double kRecorderStartSeconds = 5.0;
const double kArrivalSeconds = 5.0;   // from the key press to the alien's sound in the file
const double kFullScale = 32768.0;    // a 16-bit sample's magnitude at 0 dBFS
const int kSoundLevel = 300;          // sample magnitude below which a sample counts as silent
const double kHalfVolumeDb = 20.0 * std::log10(0.5);  // the game plays every sound at volume 0.5
const double kPeakToleranceDb = 1.5;
// Measured past the file's loudest moment: the resamplers between the game and the
// recording (the server runs at a rate of its own) delay it a little.
const double kArrivalMargin = 0.01;  // seconds
const int kAttempts = 3;              // stage starts, when the first ones are not the alien's alone
const double kStageSoundsStop = 0.5;  // seconds after Escape, by when the stage's sounds are gone
const int kFrameBytes = 2 * kRecordChannels;  // a sample frame of 16-bit samples
// Well past the moment a stage's first alien is heard, a few tenths of a second in.
const double kMutedListenSeconds = 2.0;  // seconds
// The sound server is away long enough that the game's first try to open its device
// again fails; the next one, two seconds later, finds the server back.
const double kOutageSeconds = 2.5;  // seconds
// From the server taking clients to the game's stream on it: a try every two seconds,
// and the server's own start-up.
const double kStreamSeconds = 4.0;  // seconds

double Dbfs(int magnitude) { return 20.0 * std::log10(magnitude / kFullScale); }

// The loudest sample of a sound file, and when it comes.
struct Peak {
  int magnitude = 0;
  double seconds = 0.0;
};

// Through SDL's own reader, which the game's mixer uses too. The game's sounds are
// 16-bit PCM; *format receives the file's, so that a test sees another.
Peak FilePeak(const std::string& path, SDL_AudioFormat* format) {
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  Peak peak;
  *format = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) return peak;
  *format = wav.format;
  if (wav.format == AUDIO_S16LSB) {
    const Sint16* samples = reinterpret_cast<const Sint16*>(buffer);
    for (Uint32 i = 0; i < length / 2; ++i) {
      if (std::abs(samples[i]) > peak.magnitude) {
        peak.magnitude = std::abs(samples[i]);
        peak.seconds = static_cast<double>(i / wav.channels) / wav.freq;
      }
    }
  }
  SDL_FreeWAV(buffer);
  return peak;
}

// The recording's samples so far, both channels interleaved.
std::vector<int16_t> ReadRecording(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / kFrameBytes * kRecordChannels);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                      (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  }
  return samples;
}

// The first sound at or after sample `from`: the index of its first sample, or the end.
size_t FirstSound(const std::vector<int16_t>& samples, size_t from) {
  const auto sound = std::find_if(samples.begin() + std::min(from, samples.size()), samples.end(),
                                  [](int16_t s) { return std::abs(s) > kSoundLevel; });
  return static_cast<size_t>(sound - samples.begin());
}

size_t RecordedSamples(const std::string& path) {
  return static_cast<size_t>(AudioBytes(path)) / kFrameBytes * kRecordChannels;
}

// The game on a PipeWire server of the test's own, through whatever driver SDL picks.
class PipeWire : public GameTest {
 protected:
  void SetUp() override {
    SDL_AudioFormat format = 0;
    alienFile = FilePeak(std::string(TETHERMOON_SOURCE_DIR) + "/" + kAlienSoundFile, &format);
    ASSERT_EQ(format, AUDIO_S16LSB) << "the alien's sound is 16-bit PCM";
  }
  // The game ends before the server it plays on.
  void TearDown() override {
    recorder.reset();
    game.reset();
  }

  void StartServer() {
    std::string error;
    ASSERT_TRUE(server.Start(kServerStartSeconds, &error)) << error;
  }

  // Records the sink's monitor into a new file, from now on.
  void StartRecording() {
    recording = MakeTempDir() + "/monitor.raw";
    recorder = server.Record(recording);
    ASSERT_TRUE(Eventually(kRecorderStartSeconds, [&] { return RecordedSamples(recording) > 0; }))
        << "the sink's monitor is recorded\n" << recorder->Log();
  }

  // The game in a window, its sound through SDL's own choice of driver, at the title.
  void StartTheGame() {
    GameProcess::Options options;
    options.args = {"-window"};
    options.env = server.ClientEnv();
    options.env.emplace_back("SDL_AUDIODRIVER", "");
    ASSERT_NO_FATAL_FAILURE(Start(options));
  }

  // The game's stream is on the server: the sink input that the game's name owns.
  bool GameStreamOnServer() const {
    return server.Pactl("list sink-inputs").find("application.name = \"tethermoon\"") != std::string::npos;
  }

  // The alien's file played at the game's volume of 0.5, in dBFS.
  double AlienAtHalfVolume() const { return Dbfs(alienFile.magnitude) + kHalfVolumeDb; }

  // Starts the stage the title shows (stage 2: stage 1 has no alien) and hears its first
  // alien: *peak receives the loudest moment of its sound, in dBFS. The stage's first
  // alien arrives in its first frame. The measured window runs from the stage's first
  // sound to just past the alien file's loudest moment (a few hundredths of a second in),
  // so that a refugee saved or killed later, with its own sound, falls after it. No wall
  // is drawn, so the planet bounces off none. Only two sounds can start as early: a
  // refugee that begins on the planet is saved in the first frame, and one the alien
  // lands on dies in the next. Either leaves a refugee's marker blue, and the stage is
  // started again.
  void HearFirstAlien(double* peak) {
    size_t arrival = 0, windowEnd = 0;
    std::vector<int16_t> samples;
    for (int attempt = 1;; ++attempt) {
      const size_t from = RecordedSamples(recording);
      TapKey("space");
      const bool heard = Eventually(kArrivalSeconds, [&] {
        samples = ReadRecording(recording);
        arrival = FirstSound(samples, from);
        windowEnd = arrival + static_cast<size_t>((alienFile.seconds + kArrivalMargin) * kRecordRate) * kRecordChannels;
        return windowEnd <= samples.size();
      });
      ASSERT_TRUE(heard) << "the alien's arrival is heard\n" << game->Stderr() << server.Log();
      if (SeenStageMarkers().gone == 0 || attempt == kAttempts) break;
      TapKey("Escape");  // the stage's sounds stop, and the title screen keeps stage 2
      Pause(kStageSoundsStop);
    }
    const int16_t loudest = *std::max_element(samples.begin() + arrival, samples.begin() + windowEnd,
                                              [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    *peak = Dbfs(std::abs(loudest));
    RecordProperty("recorded_peak_dbfs", std::to_string(*peak));
  }

  SoundServer server;
  Peak alienFile;
  std::string recording;
  std::unique_ptr<ServerProcess> recorder;
};

TEST_F(PipeWire, StageTwosFirstAlienIsRecordedAtHalfTheLoudnessOfItsFile) {
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  ASSERT_NO_FATAL_FAILURE(StartTheGame());
  TapKey("Left");
  Pause(0.2);

  const size_t titleEnd = RecordedSamples(recording);
  double peak = 0.0;
  ASSERT_NO_FATAL_FAILURE(HearFirstAlien(&peak));
  EXPECT_GE(FirstSound(ReadRecording(recording), 0), titleEnd) << "the title screen is silent";
  EXPECT_NEAR(peak, AlienAtHalfVolume(), kPeakToleranceDb)
      << "the alien's sound at half volume: its file peaks at " << Dbfs(alienFile.magnitude) << " dBFS";
}

TEST_F(PipeWire, MutedAtTheTitleAStageIsSilentAndUnmutedItsAlienIsHeard) {
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(StartRecording());
  ASSERT_NO_FATAL_FAILURE(StartTheGame());
  TapKey("m");
  TapKey("Left");
  Pause(0.2);

  const size_t from = RecordedSamples(recording);
  TapKey("space");
  Pause(kMutedListenSeconds);
  EXPECT_GT(SeenStageMarkers().Total(), 0) << "the stage is in play";
  const std::vector<int16_t> muted = ReadRecording(recording);
  EXPECT_EQ(muted.size(), FirstSound(muted, from)) << "a muted stage is silent";

  TapKey("Escape");
  Pause(kStageSoundsStop);
  TapKey("m");
  double peak = 0.0;
  ASSERT_NO_FATAL_FAILURE(HearFirstAlien(&peak));
  EXPECT_NEAR(peak, AlienAtHalfVolume(), kPeakToleranceDb) << "unmuted, the alien is heard at half volume";
}

TEST_F(PipeWire, ServerRestartedAtTheTitleHasTheGamesStreamBackAndItsSoundsHeard) {
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(StartTheGame());
  ASSERT_TRUE(Eventually(kStreamSeconds, [&] { return GameStreamOnServer(); }))
      << "the game plays on the server\n" << server.Pactl("list sink-inputs");

  server.Stop();
  Pause(kOutageSeconds);
  ASSERT_TRUE(game->Running()) << game->Stderr();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  const auto back = std::chrono::steady_clock::now();
  ASSERT_TRUE(Eventually(kStreamSeconds, [&] { return GameStreamOnServer(); }))
      << "the game's stream is back\n" << game->Stderr() << server.Log();
  RecordProperty("stream_back_seconds",
                 std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count()));

  ASSERT_NO_FATAL_FAILURE(StartRecording());
  TapKey("Left");
  Pause(0.2);
  double peak = 0.0;
  ASSERT_NO_FATAL_FAILURE(HearFirstAlien(&peak));
  EXPECT_NEAR(peak, AlienAtHalfVolume(), kPeakToleranceDb) << "the alien is heard at half volume";
  EXPECT_EQ("", game->Stderr()) << "the game goes on silently while the server is away";
}

}  // namespace
