/*
 * Starts the game for a gtest fixture and judges it from outside. StartGame launches the process,
 * retries once when the display refused the connection, and waits for the window, and the fixture
 * then places the pointer. The checks compare screen pictures over time and sample the process's
 * CPU use and wake-ups, saving the pictures to a temporary folder when a stillness check fails.
 */
#include "GameTest.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ChildProcess.h"
#include "ProcessLoad.h"
#include "XDisplay.h"

void GameTest::Start(const GameProcess::Options& options, float pointerX, float pointerY) {
  Launch(options);
  // The ASSERT_TRUE in Launch returns only from Launch, so its fatal failure must be checked here
  // before the pointer is moved.
  if (HasFatalFailure()) return;
  screen.MoveTo(pointerX, pointerY);
  Pause(0.3);
}

void GameTest::StartCentred(const GameProcess::Options& options) {
  Launch(options);
  if (HasFatalFailure()) return;
  screen.MoveToCentre();
  Pause(0.3);
}

GameScreen::Markers GameTest::SeenStageMarkers() const {
  const int kFrames = 5;
  const double kFrameGap = 0.1;  // seconds
  GameScreen::Markers most;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame > 0) Pause(kFrameGap);
    const GameScreen::Markers markers = screen.StageMarkers(GrabScreen());
    // Only a strictly greater total replaces the kept reading, so on a tie the earliest frame
    // wins.
    if (markers.Total() > most.Total()) most = markers;
  }
  return most;
}

void GameTest::Launch(const GameProcess::Options& options) {
  GameProcess* started = nullptr;
  const bool shown = StartGame(options, &started, &screen);
  // The fixture takes ownership before the assertion, so the process is killed at teardown even
  // when no window appeared, and its Stderr can still go into the message.
  game.reset(started);
  ASSERT_TRUE(shown) << game->Stderr();
}

bool StartGame(const GameProcess::Options& options, GameProcess** game, GameScreen* screen) {
  *game = new GameProcess(options);
  // An X server started without -noreset refuses connections for a moment after its
  // last client leaves; a game started then ends at once, saying so, and is started once
  // more. Any other failure stands.
  if ((*game)->WaitForExit(0.3) && (*game)->Stderr().find("failed to open display") != std::string::npos) {
    delete *game;
    Pause(0.5);
    *game = new GameProcess(options);
  }
  if (!WaitForWindow("Tethermoon", 200, 15, &screen->window)) return false;
  // The game is full screen exactly when "-window" is absent, and this setting changes how View
  // maps world units to pixels.
  screen->fullScreen = std::find(options.args.begin(), options.args.end(), "-window") == options.args.end();
  Pause(0.5);
  return true;
}

::testing::AssertionResult WaitsQuietly(const GameProcess& game, double seconds) {
  const double kMostOfACore = 0.05;
  const double kMostWakeUpsPerSecond = 200;
  const ProcessLoad load = MeasureLoad(game.Pid(), seconds);
  const bool quiet = load.ofACore < kMostOfACore && load.wakeUpsPerSecond < kMostWakeUpsPerSecond;
  return (quiet ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
         << load.ofACore * 100 << "% of a core, " << load.wakeUpsPerSecond << " wake-ups a second over "
         << seconds << " s";
}

::testing::AssertionResult HeldStill(const GameProcess& game, const PictureSource& picture, double seconds) {
  const Image before = picture();
  const ::testing::AssertionResult quiet = WaitsQuietly(game, seconds);
  const Image after = picture();
  // An empty first picture never counts as still, so a failed grab cannot pass.
  const bool still = !before.rgb.empty() && before.width == after.width && before.height == after.height &&
                     before.rgb == after.rgb;
  if (still && quiet) return quiet;
  const std::string folder = MakeTempDir();
  SavePng(before, folder + "/before.png");
  SavePng(after, folder + "/after.png");
  return ::testing::AssertionFailure() << (still ? "still, " : "the pictures differ, ") << quiet.message()
                                       << "; the pictures are in " << folder;
}

::testing::AssertionResult Moves(const PictureSource& picture, double seconds) {
  const double kFrameGap = 0.2;  // seconds between the pictures compared
  Image before = picture();
  const bool moved = Eventually(seconds, [&] {
    Pause(kFrameGap);
    Image after = picture();
    // Each look compares with the picture just before it, not with the first one, and an empty
    // picture on either side counts as no change.
    const bool changed = !before.rgb.empty() && !after.rgb.empty() && after.rgb != before.rgb;
    before = std::move(after);
    return changed;
  });
  return moved ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "the picture stayed the same for " << seconds << " s";
}
