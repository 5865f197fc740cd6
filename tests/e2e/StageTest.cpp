#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DiskAudio.h"
#include "GameScreen.h"

namespace {

bool Planet(int r, int g, int b) { return r > 150 && g > 150 && b > r / 4 && b < r * 3 / 4; }
bool Refugee(int r, int g, int b) { return r < 60 && g > 120 && b > 120; }
bool TimeBar(int r, int g, int b) { return g > 150 && b < 60 && r > g / 4 && r < g * 3 / 4; }
bool Needed(int r, int g, int b) { return r > 150 && g < 60 && b < 60; }
bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

using Stage = GameTest;

TEST_F(Stage, SpaceStartsStageOneWithPlanetRefugeeTimeBarAndMarker) {
  Start(QuietGame());
  Xdo("key space");
  Pause(0.3);
  Image image = Screenshot();
  EXPECT_FALSE(screen.ShowsLogo(image)) << "the title screen is gone";
  // The planet starts at (0.5, 0.3) and moves at most 0.2 units a second.
  EXPECT_GT(screen.Count(image, 0.4f, 0.2f, 0.2f, 0.2f, Planet), 50) << "the yellow planet";
  EXPECT_GT(screen.Count(image, 0, 0, 1, screen.Aspect(), Refugee), 10) << "a cyan refugee";
  EXPECT_GT(screen.Count(image, 0.0f, 0.0f, 1.0f, 0.02f, TimeBar), 500) << "the full time bar";
  EXPECT_GT(screen.Count(image, 0.98f, screen.Aspect() - 0.02f, 0.02f, 0.02f, Needed), 3)
      << "the one refugee still needed";
}

TEST_F(Stage, ADragDrawsAWhiteWallThatIsGoneAfterFiveSeconds) {
  Start(QuietGame());
  Xdo("key space");
  Pause(0.3);
  auto wallPixels = [&] {
    return screen.Count(Screenshot(), 0.3f, 0.59f, 0.4f, 0.02f, White);
  };
  EXPECT_LT(wallPixels(), 150);
  screen.MoveTo(0.2f, 0.6f);
  Pause(0.1);
  Xdo("mousedown 1");
  for (int step = 1; step <= 6; ++step) {
    screen.MoveTo(0.2f + 0.1f * step, 0.6f);
    Pause(0.05);
  }
  Xdo("mouseup 1");
  screen.MoveTo(0.5f, 0.15f);
  Pause(0.3);
  EXPECT_GT(wallPixels(), 400) << "the wall";
  Pause(5.2);
  EXPECT_LT(wallPixels(), 150) << "five seconds later";
}

TEST_F(Stage, EscapeGoesBackToTheTitleScreen) {
  Start(QuietGame());
  Xdo("key space");
  Pause(0.5);
  ASSERT_FALSE(screen.ShowsLogo(Screenshot()));
  Xdo("key Escape");
  Pause(0.5);
  EXPECT_TRUE(game->Running());
  Image image = Screenshot();
  EXPECT_TRUE(screen.ShowsLogo(image));
  EXPECT_EQ(screen.MenuMarkers(image), 1) << "the stage that was played";
}

TEST_F(Stage, StageTwoBringsAnAlienThatIsHeard) {
  const std::string output = MakeTempDir() + "/audio.raw";
  GameProcess::Options options = QuietGame();
  options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output}};
  Start(options);
  ASSERT_TRUE(Eventually(5, [&] { return AudioBytes(output) > 44100; })) << "the mixer runs";
  EXPECT_EQ(Loudness(output), 0.0) << "the title screen is silent";
  Xdo("key Left");
  Pause(0.2);
  Xdo("key space");
  Pause(1.5);
  EXPECT_GT(Loudness(output), 0.0) << "the alien's arrival";
}

}  // namespace
