#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "XDisplay.h"

namespace {

const double kTapGap = 0.08;  // seconds from one arrow tap to the next

class Menu : public GameTest {
 protected:
  // The pointer at the centre: it has the keyboard, and the stars stand still.
  void SetUp() override { StartCentred(QuietGame()); }
  int MarkersAfter(const std::vector<std::string>& keys) {
    TapKeys(keys, kTapGap);
    Pause(0.4);
    return screen.MenuMarkers(GrabScreen());
  }
};

TEST_F(Menu, TitleScreenShowsLogoButtonCornerPictureAndOneMarker) {
  Image image = GrabScreen();
  EXPECT_TRUE(screen.ShowsLogo(image));
  auto bright = [](int r, int g, int b) { return r > 180 && g > 180 && b > 180; };
  const MenuRect button = screen.StartButton();
  const int buttonLit = screen.Count(image, button, bright);
  EXPECT_GT(buttonLit, screen.Area(button) / 40) << "the START GAME button";
  EXPECT_LT(buttonLit, screen.Area(button) / 2);
  const MenuRect corner = CornerPictureRect(screen.Aspect());
  const int cornerLit = screen.Count(image, corner, [](int r, int g, int b) { return r + g + b > 450; });
  EXPECT_GT(cornerLit, screen.Area(corner) / 40) << "the credit line in the corner";
  EXPECT_EQ(screen.MenuMarkers(image), 1);
}

TEST_F(Menu, LeftAndDownAddMarkersRightAndUpTakeThemAway) {
  EXPECT_EQ(MarkersAfter({"Left", "Left"}), 3);
  EXPECT_EQ(MarkersAfter({"Down"}), 4);
  EXPECT_EQ(MarkersAfter({"Right"}), 3);
  EXPECT_EQ(MarkersAfter({"Up", "Up", "Up", "Up"}), 1) << "never below stage 1";
}

// The stars drift away from the side the pointer is on, and stand still while it is at
// the centre of the window. Seen in a band clear of the pictures, the cursor and the
// markers, the flickering button left out wherever it lies.
TEST_F(Menu, StarsDriftAgainstThePointerAndStandStillWhenItIsCentred) {
  const float aspect = screen.Aspect();
  const float bandTop = aspect * 0.6f, bandHeight = aspect * 0.25f;
  const MenuRect button = screen.StartButton();
  const int buttonLeft = screen.PixelX(button.x), buttonRight = screen.PixelX(button.x + button.w);
  const int buttonTop = screen.PixelY(button.y), buttonBottom = screen.PixelY(button.y + button.h);
  auto changedOverASecond = [&] {
    const Image before = GrabScreen();
    Pause(1.0);
    const Image after = GrabScreen();
    int changed = 0;
    for (int y = screen.PixelY(bandTop); y < screen.PixelY(bandTop + bandHeight); ++y)
      for (int x = screen.PixelX(0.05f); x < screen.PixelX(0.95f); ++x) {
        if (x >= buttonLeft && x <= buttonRight && y >= buttonTop && y <= buttonBottom) continue;
        const uint8_t* a = before.At(x, y);
        const uint8_t* b = after.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++changed;
      }
    return changed;
  };

  screen.MoveTo(0.5f, aspect / 2);
  Pause(0.3);
  EXPECT_EQ(changedOverASecond(), 0) << "pointer at the centre";
  screen.MoveTo(0.999f, aspect / 2);
  Pause(0.3);
  EXPECT_GT(changedOverASecond(), 100) << "pointer at the right edge";
}

TEST_F(Menu, PressingEscapeDoesNothingReleasingItQuits) {
  PressKey("Escape");
  Pause(1.0);
  EXPECT_TRUE(game->Running());
  ReleaseKey("Escape");
  ASSERT_TRUE(game->WaitForExit(10));
  EXPECT_EQ(game->ExitStatus(), 0);
}

}  // namespace
