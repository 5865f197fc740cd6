#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "BmpWriter.h"
#include "ChildProcess.h"
#include "DiskAudio.h"
#include "GameProcess.h"
#include "GameTest.h"
#include "ProcessLoad.h"
#include "WavWriter.h"
#include "XDisplay.h"
#include "app/Startup.h"
#include "modes/MenuMode.h"
#include "render/DataFiles.h"

namespace {

bool Planet(int r, int g, int b) { return r > 150 && g > 150 && std::abs(r - g) < 50 && b > r / 4 && b < r * 3 / 4; }
// Cyan, green and blue alike: the green and blue markers are not refugees.
bool Refugee(int r, int g, int b) { return r < 60 && g > 100 && b > 100 && std::abs(g - b) < 50; }
bool Alien(int r, int g, int b) { return r > 150 && g < 60 && b < 60; }
bool TimeBar(int r, int g, int b) { return g > 150 && b < 60 && r > g / 4 && r < g * 3 / 4; }
bool White(int r, int g, int b) { return r > 240 && g > 240 && b > 240; }
// The start button away from the pointer: each channel flickers between 0.8 and 1.
bool NearWhite(int r, int g, int b) { return r >= 200 && g >= 200 && b >= 200; }

// The peak resident memory of the game with hostile sounds: well above its usual
// 100 MB, far below the gigabytes that SDL_mixer's conversion of one took.
const long kPeakMemoryKib = 300 * 1024;
// How long a stage may take to show before the run counts as hung: a limit for a stuck
// game, not the measure of a slow start (that is printed).
const double kHungStartSeconds = 60;

const double kKeyStepSeconds = 0.1;  // from one key tap to the next
const int kPlanetPixels = 150;  // a planet ring lights far more; two stars together far fewer
const int kRingPixels = 12;     // a refugee's or an alien's ring; a star lights fewer

class Hostile : public GameTest {
 protected:
  bool OnTitle() { return screen.ShowsLogo(GrabScreen()); }
  // The share of the world rectangle, less two pixels round its edges, that matches.
  double Share(const Image& image, const MenuRect& rect, bool (*predicate)(int, int, int)) {
    const float edge = 2.0f / screen.window.width;
    const MenuRect inner{rect.x + edge, rect.y + edge, rect.w - 2 * edge, rect.h - 2 * edge};
    return static_cast<double>(screen.Count(image, inner, predicate)) / screen.Area(inner);
  }
  // Escape back to the title screen from a stage, then Escape again ends the game.
  void LeaveAndQuit(const std::function<bool()>& onTitle) {
    screen.MoveTo(0.5f, 0.15f);
    Pause(0.2);
    TapKey("Escape");
    ASSERT_TRUE(Eventually(5, onTitle)) << "back on the title screen";
    Pause(0.3);
    TapKey("Escape");
    ASSERT_TRUE(game->WaitForExit(10));
    EXPECT_EQ(game->ExitStatus(), 0);
  }
};

TEST_F(Hostile, WithoutAnyDataFolderPicturesArePlainRectanglesAndTheStagesPlaySilently) {
  // The game alone in a folder tree with no data/ anywhere: not in the working
  // directory, not where an installed game would look from its own folder.
  const std::string dir = MakeTempDir();
  int status = -1;
  RunCommand("mkdir '" + dir + "/bin' && cp '" + GameBinary() + "' '" + dir + "/bin/'", &status);
  ASSERT_EQ(status, 0);
  const std::string audio = dir + "/audio.raw";
  GameProcess::Options options;
  options.args = {"-window"};
  options.binary = dir + "/bin/tethermoon";
  options.workingDirectory = dir;
  options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio}};
  Start(options);

  Image title = GrabScreen();
  const float aspect = screen.Aspect();
  EXPECT_GT(Share(title, kLogoRect, White), 0.95) << "the logo's place";
  EXPECT_GT(Share(title, CornerPictureRect(aspect), White), 0.95) << "the corner picture's place";
  EXPECT_GT(Share(title, screen.StartButton(), NearWhite), 0.95) << "the button's place";

  // Stage 2: its alien arrives in the first frame, which with the sounds is heard.
  TapKeys({"Left", "space"}, kKeyStepSeconds);
  ASSERT_TRUE(Eventually(5, [&] { return Share(GrabScreen(), kLogoRect, White) < 0.5; }))
      << "the stage has begun";
  Pause(1.5);
  Image stage = GrabScreen();
  // Without the glow picture every ring is a chain of plain quads: the refugees stay
  // cyan, the time bar green.
  EXPECT_GE(screen.Shapes(stage, screen.BetweenBars(), Refugee, kRingPixels), 1) << "the refugees";
  EXPECT_GT(screen.Count(stage, GameScreen::TimeBarBand(0.6f, 0.95f), TimeBar), 500)
      << "the bright end of the time bar";
  EXPECT_TRUE(game->Running());
  EXPECT_GT(AudioBytes(audio), 0) << "the mixer runs";
  EXPECT_EQ(Loudness(audio), 0.0) << "and plays nothing";
  LeaveAndQuit([&] { return Share(GrabScreen(), kLogoRect, White) > 0.95; });
  EXPECT_EQ(game->Stdout(), "");
}

TEST_F(Hostile, SoundsWhoseHeadersLieStartTheStageAtOnceWithoutTheirMemory) {
  // The game's own data, but each sound a 62 KB file whose header says 4 samples a
  // second: converted whole to the mixer's 44.1 kHz stereo, each would take gigabytes
  // and seconds inside the frame that starts the stage.
  const std::string dir = MakeTempDir();
  int status = -1;
  RunCommand("cp -r '" + std::string(TETHERMOON_SOURCE_DIR) + "/data' '" + dir + "/'", &status);
  ASSERT_EQ(status, 0);
  const std::vector<std::uint8_t> hostile = WavBytes(MakeWav(kWavPcm, 1, 4, 16, 31000));
  for (const char* name : {kAlienSoundFile, kHomeSoundFile, kDeadSoundFile, kBounceSoundFile}) {
    ASSERT_TRUE(WriteBytes(dir + "/" + name, hostile));
  }
  GameProcess::Options options = QuietGame();
  options.workingDirectory = dir;
  Start(options);
  ASSERT_TRUE(OnTitle());

  // Stage 1 from the title screen: timed from the key to the first frame that shows it.
  // The screen is read again at once after each look, so that the time is the first
  // frame's to within one read.
  const auto pressed = std::chrono::steady_clock::now();
  TapKey("space");
  const bool shown = Eventually(kHungStartSeconds, [&] {
    const Image image = GrabScreen();
    return screen.Count(image, GameScreen::TimeBarBand(), TimeBar) > 500 && !screen.ShowsLogo(image);
  }, 0);
  const double startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
  ASSERT_TRUE(shown) << "stage 1 within " << kHungStartSeconds << " s";
  std::cout << "stage start with four hostile sounds: " << startMs << " ms from the key to the frame on screen\n";
  RecordProperty("stage_start_ms", std::to_string(startMs));
  EXPECT_TRUE(Eventually(5, [&] {
    return screen.Shapes(GrabScreen(), 0, 0, 1, screen.Aspect(), Planet, kPlanetPixels) == 1;
  })) << "the planet of stage 1";

  Pause(1.0);
  ASSERT_TRUE(game->Running());
  const long peakKib = StatusKib(game->Pid(), "VmHWM:");
  ASSERT_GT(peakKib, 0);
  EXPECT_LT(peakKib, kPeakMemoryKib) << "peak resident memory, KiB";
  std::cout << "peak resident memory: " << peakKib / 1024 << " MiB\n";
  LeaveAndQuit([&] { return OnTitle(); });
}

TEST_F(Hostile, WithoutAnAudioDeviceTheStagesPlaySilently) {
  GameProcess::Options options = QuietGame();
  options.env = {{"SDL_AUDIODRIVER", "no-such-driver"}};
  Start(options);
  ASSERT_TRUE(OnTitle());
  TapKeys({"Left", "space"}, kKeyStepSeconds);
  ASSERT_TRUE(Eventually(5, [&] { return !OnTitle(); }));
  // The alien of stage 2 arrives in the first frame: the rules run without sound.
  EXPECT_TRUE(Eventually(5, [&] {
    Image image = GrabScreen();
    return screen.Shapes(image, screen.BetweenBars(), Alien, kRingPixels) >= 1 &&
           screen.Shapes(image, 0, 0, 1, screen.Aspect(), Planet, kPlanetPixels) == 1;
  })) << "an alien and the planet";
  Pause(2.0);
  EXPECT_TRUE(game->Running());
  LeaveAndQuit([&] { return OnTitle(); });
  EXPECT_EQ(game->Stdout(), "");
}

TEST_F(Hostile, ResizedWhilePlayingItRunsOnAndEveryEntityComesBackInside) {
  Start(QuietGame());
  // An entity off the window is not drawn in it, so "every entity is inside" shows as:
  // the stage is in play (a red marker: a rescue is still needed), one planet ring is
  // on screen, and as many refugee rings as the markers count in play. Stage 1 has no
  // aliens and cannot be lost. Rings that overlap (each other, the cursor, a star) may
  // count wrong for a moment, so the check polls.
  auto everyEntityInside = [&] {
    const Image image = GrabScreen();
    const GameScreen::Markers markers = screen.StageMarkers(image);
    if (markers.needed == 0) return false;
    return screen.Shapes(image, 0, 0, 1, screen.Aspect(), Planet, kPlanetPixels) == 1 &&
           screen.Shapes(image, 0, 0, 1, screen.Aspect(), Refugee, kRingPixels) == markers.needed + markers.inPlay;
  };
  // Wide: most of the stage is below the bottom edge. Tall, for a while: entities
  // wander below where the bottom edge will be. Then no area to speak of, then the
  // first size again. An entity that is out goes on to the edge and turns back, so it
  // is back in at most as long after the last resize as it went on out before it: the
  // sizes together last well under 30 s.
  struct Size {
    int width, height;
    double seconds;  // how long the window keeps it
  };
  const Size kSizes[] = {{1600, 400, 1.5}, {400, 1200, 12.0}, {1, 1, 1.5}, {1024, 768, 0.5}};
  const WindowInfo first = screen.window;
  // A stage that begins while the window is tall places its refugees down to where the
  // tall window ends, and turns them back only as fast as they happen to move: that is
  // not a return from a resize. So stage 1 is played again should it be won early
  // enough during the resizes for stage 2 to begin before the last one. That happens in
  // about 2 attempts of 7, so five attempts all won come about once in 500 runs.
  const int kAttempts = 5;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    screen.window = first;
    screen.MoveTo(0.5f, 0.15f);
    Pause(0.2);
    TapKey("space");
    ASSERT_TRUE(Eventually(5, [&] { return !OnTitle(); }));
    ASSERT_TRUE(Eventually(5, everyEntityInside)) << "the count sees the stage as it begins";

    // The pointer in the corner: inside every size but the smallest, off the rings' way.
    screen.MoveTo(0.02f, 0.03f);
    for (const auto& [width, height, seconds] : kSizes) {
      ASSERT_TRUE(ResizeWindow(screen.window, width, height));
      Pause(seconds);
      ASSERT_TRUE(game->Running()) << width << "x" << height << "\n" << game->Stderr();
    }
    ASSERT_TRUE(WaitForWindow("Tethermoon", 1000, 10, &screen.window));
    ASSERT_EQ(screen.window.width, 1024);
    ASSERT_EQ(screen.window.height, 768);
    const GameScreen::Markers markers = screen.StageMarkers(GrabScreen());
    if (markers.needed + markers.inPlay + markers.gone == 1) {
      EXPECT_TRUE(Eventually(30, everyEntityInside)) << "within 30 s of the last resize";
      EXPECT_TRUE(game->Running());
      LeaveAndQuit([&] { return OnTitle(); });
      return;
    }
    // Back to the title screen, and from the stage it offers back to stage 1.
    screen.MoveTo(0.5f, 0.15f);
    Pause(0.2);
    TapKey("Escape");
    ASSERT_TRUE(Eventually(5, [&] { return OnTitle(); }));
    TapKeys({"Right", "Right", "Right"}, kKeyStepSeconds);
  }
  FAIL() << "stage 1 was won during the resizes every time";
}

TEST_F(Hostile, UnrecognisedOptionShowsTheWarningBoxAndTheGameWaitsForIt) {
  // Standard output goes to a file, not a terminal: the help is also shown in a box.
  GameProcess game(QuietGame({"-window", "-bogus"}));
  WindowInfo box;
  ASSERT_TRUE(Eventually(15, [&] {
    for (const WindowInfo& w : FindWindows(kGameTitle)) {
      if (w.width < 1024 && w.height < 768) {
        box = w;
        return true;
      }
    }
    return false;
  })) << "a box captioned with the game's title, smaller than the game's window\n" << game.Stderr();
  Pause(1.5);
  EXPECT_TRUE(game.Running());
  for (const WindowInfo& w : FindWindows(kGameTitle)) EXPECT_LT(w.width, 1024) << "no game window before the box is acknowledged";

  MovePointer(box.x + box.width / 2, box.y + box.height / 2);
  Pause(0.2);
  TapKey("Return");
  WindowInfo window;
  ASSERT_TRUE(WaitForWindow(kGameTitle, 1000, 15, &window)) << "the game starts once the box is acknowledged";
  EXPECT_EQ(window.width, 1024);
  for (const WindowInfo& w : FindWindows(kGameTitle)) EXPECT_GE(w.width, 1024) << "the box is gone";
  EXPECT_EQ(game.Stdout(), kHelpText);

  GameScreen screen{window};
  screen.MoveTo(0.5f, 0.15f);
  Pause(0.5);
  EXPECT_TRUE(screen.ShowsLogo(GrabScreen()));
  TapKey("Escape");
  ASSERT_TRUE(game.WaitForExit(10));
  EXPECT_EQ(game.ExitStatus(), 0);
}

}  // namespace
