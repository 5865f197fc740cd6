#include <gtest/gtest.h>

#include <memory>

#include "GameScreen.h"

namespace {

class Menu : public GameTest {
 protected:
  // Pointer well above the button and the markers.
  void SetUp() override { Start(QuietGame(), 0.5f, 0.2f); }
  int MarkersAfter(const std::string& keys) {
    if (!keys.empty()) Xdo("key --delay 80 " + keys);
    Pause(0.4);
    return screen.MenuMarkers(Screenshot());
  }
};

TEST_F(Menu, TitleScreenShowsLogoButtonCornerPictureAndOneMarker) {
  Image image = Screenshot();
  EXPECT_TRUE(screen.ShowsLogo(image));
  const float aspect = screen.Aspect();
  auto bright = [](int r, int g, int b) { return r > 180 && g > 180 && b > 180; };
  const int button = screen.Count(image, 0.35f, (aspect - 0.1f) / 2, 0.3f, 0.075f, bright);
  EXPECT_GT(button, screen.Area(0.3f, 0.075f) / 40) << "the START GAME button";
  EXPECT_LT(button, screen.Area(0.3f, 0.075f) / 2);
  const int corner = screen.Count(image, 0.0f, aspect - 0.05f, 0.2f, 0.05f,
                                  [](int r, int g, int b) { return r + g + b > 450; });
  EXPECT_GT(corner, screen.Area(0.2f, 0.05f) / 40) << "the credit line in the corner";
  EXPECT_EQ(screen.MenuMarkers(image), 1);
}

TEST_F(Menu, LeftAndDownAddMarkersRightAndUpTakeThemAway) {
  EXPECT_EQ(MarkersAfter("Left Left"), 3);
  EXPECT_EQ(MarkersAfter("Down"), 4);
  EXPECT_EQ(MarkersAfter("Right"), 3);
  EXPECT_EQ(MarkersAfter("Up Up Up Up"), 1) << "never below stage 1";
}

TEST_F(Menu, PressingEscapeDoesNothingReleasingItQuits) {
  Xdo("keydown Escape");
  Pause(1.0);
  EXPECT_TRUE(game->Running());
  Xdo("keyup Escape");
  ASSERT_TRUE(game->WaitForExit(10));
  EXPECT_EQ(game->ExitStatus(), 0);
}

}  // namespace
