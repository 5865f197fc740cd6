/*
 * End-to-end checks of a stage in play. Each test starts the game through the GameTest fixture and
 * presses space on the title screen to begin a stage. Most then grab the screen and count pixels
 * that a colour predicate accepts inside regions given in world units. The audio test instead
 * sends SDL's output to a file through the disk driver and compares its loudness before and after
 * the stage starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DiskAudio.h"
#include "GameTest.h"
#include "XDisplay.h"

namespace {

// Yellow: red and green high, blue between a quarter and three quarters of red; (200, 200, 100)
// passes, since 50 < 100 < 150.
bool Planet(int r, int g, int b) { return r > 150 && g > 150 && b > r / 4 && b < r * 3 / 4; }
bool Refugee(int r, int g, int b) { return r < 60 && g > 120 && b > 120; }
bool TimeBar(int r, int g, int b) { return g > 150 && b < 60 && r > g / 4 && r < g * 3 / 4; }
bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

using Stage = GameTest;

TEST_F(Stage, SpaceStartsStageOneWithPlanetRefugeeTimeBarAndMarker) {
  StartCentred(QuietGame());
  // The one refugee may begin on the planet's ring and be saved in the first frames: the
  // stage is then won before it is seen (its marker blue), and is started again.
  Image image;
  // At most three tries; the third frame is kept whatever its markers show.
  for (int attempt = 1;; ++attempt) {
    TapKey("space");
    Pause(0.3);
    image = GrabScreen();
    if (screen.StageMarkers(image).gone == 0 || attempt == 3) break;
    TapKey("Escape");
    ASSERT_TRUE(Eventually(3, [&] { return screen.ShowsLogo(GrabScreen()); }));
  }
  EXPECT_FALSE(screen.ShowsLogo(image)) << "the title screen is gone";
  // The planet starts at (0.5, 0.3) and moves at most 0.2 units a second.
  EXPECT_GT(screen.Count(image, 0.4f, 0.2f, 0.2f, 0.2f, Planet), 50) << "the yellow planet";
  EXPECT_GT(screen.Count(image, 0, 0, 1, screen.Aspect(), Refugee), 10) << "a cyan refugee";
  EXPECT_GT(screen.Count(image, GameScreen::TimeBarBand(), TimeBar), 500) << "the full time bar";
  const GameScreen::Markers markers = SeenStageMarkers();
  EXPECT_EQ(markers.needed, 1) << "the one refugee still needed";
  EXPECT_EQ(markers.Total(), 1);
}

TEST_F(Stage, ADragDrawsAWhiteWallThatIsGoneAfterFiveSeconds) {
  StartCentred(QuietGame());
  TapKey("space");
  Pause(0.3);
  auto wallPixels = [&] {
    // A thin strip across y 0.6 from x 0.3 to 0.7, inside the drag from x 0.2 to 0.8, so the drawn
    // wall crosses it.
    return screen.Count(GrabScreen(), 0.3f, 0.59f, 0.4f, 0.02f, White);
  };
  EXPECT_LT(wallPixels(), 150);
  screen.MoveTo(0.2f, 0.6f);
  Pause(0.1);
  screen.DragAlong(0.6f, 0.2f, 0.8f, 6);
  Pause(0.3);
  EXPECT_GT(wallPixels(), 400) << "the wall";
  // Together with the 0.3 s already waited, this passes the five-second life of the wall.
  Pause(5.2);
  EXPECT_LT(wallPixels(), 150) << "five seconds later";
}

TEST_F(Stage, EscapeGoesBackToTheTitleScreen) {
  StartCentred(QuietGame());
  TapKey("space");
  Pause(0.5);
  ASSERT_FALSE(screen.ShowsLogo(GrabScreen()));
  TapKey("Escape");
  Pause(0.5);
  EXPECT_TRUE(game->Running());
  Image image = GrabScreen();
  EXPECT_TRUE(screen.ShowsLogo(image));
  EXPECT_EQ(screen.MenuMarkers(image), 1) << "the stage that was played";
}

TEST_F(Stage, StageTwoBringsAnAlienThatIsHeard) {
  const std::string output = MakeTempDir() + "/audio.raw";
  GameProcess::Options options = QuietGame();
  // Assigning replaces every variable QuietGame set, so only these two reach the game.
  options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", output}};
  Start(options);
  // Waits for output to build up before silence is measured.
  ASSERT_TRUE(Eventually(5, [&] { return AudioBytes(output) > 44100; })) << "the mixer runs";
  EXPECT_EQ(Loudness(output), 0.0) << "the title screen is silent";
  // Left adds a marker, choosing stage two before space starts it.
  TapKey("Left");
  Pause(0.2);
  TapKey("space");
  Pause(1.5);
  EXPECT_GT(Loudness(output), 0.0) << "the alien's arrival";
}

}  // namespace
