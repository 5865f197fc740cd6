#pragma once

#include <functional>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameProcess.h"
#include "XDisplay.h"
#include "app/Field.h"

// The game's window on screen, in the game's own units: x 0..1 across the view (the
// rectangle the game draws in), y downwards, one unit = the view's width in pixels.
struct GameScreen {
  WindowInfo window;
  // The window is the game's full-screen one: the view is its 4:3 field, black around
  // it. Otherwise the view is the whole window.
  bool fullScreen = false;
  // The view in screen pixels.
  Field View() const;
  int PixelX(float wx) const { return View().x + static_cast<int>(wx * View().width); }
  int PixelY(float wy) const { return View().y + static_cast<int>(wy * View().width); }
  float Aspect() const { return static_cast<float>(View().height) / View().width; }

  // Pixels in the world rectangle (x, y, w, h) of `image` that satisfy `predicate`.
  template <typename F>
  int Count(const Image& image, float x, float y, float w, float h, F predicate) const {
    return image.Count(PixelX(x), PixelY(y), PixelX(x + w), PixelY(y + h), predicate);
  }
  int Area(float w, float h) const {
    return static_cast<int>(w * View().width) * static_cast<int>(h * View().width);
  }

  // The pointer to world (x, y), by an XTest motion as a mouse moves it (never a warp).
  void MoveTo(float wx, float wy) const;
  // The pointer to the window's centre, where the stars stand still.
  void MoveToCentre() const { MoveTo(0.5f, Aspect() / 2); }
  // The title logo drawn from its picture: cyan letters on black, not a plain rectangle.
  bool ShowsLogo(const Image& image) const;
  // How many stage markers the title screen shows: the yellow glows along the bottom
  // edge. Like StageMarkers, it may fall short when something covers the row's end.
  int MenuMarkers(const Image& image) const;
  // Pixels of the window in `image` that lie outside the view and are not black: none
  // where the view is the window, or the field between black bars.
  int LitOutsideView(const Image& image) const;
  // The same screen in a picture of the window alone (GrabWindow), which begins at the
  // window's corner.
  GameScreen InWindowPicture() const {
    GameScreen inPicture = *this;
    inPicture.window.x = inPicture.window.y = 0;
    return inPicture;
  }

  // The refugee markers of a stage along the bottom edge, by colour, read from the right
  // until the row ends. A star or a ring's line over part of a marker does not hide it;
  // the planet's broad ring may. Hidden markers between others still count, those at the
  // left end of the row do not, so a reading may fall short of the row but never goes
  // beyond it.
  struct Markers {
    int needed = 0;   // red: rescues still needed
    int inPlay = 0;   // green: refugees in play beyond those needed
    int gone = 0;     // blue: saved or killed
    int covered = 0;  // between two markers of different colours, colour hidden
    int Total() const { return needed + inPlay + gone + covered; }
  };
  Markers StageMarkers(const Image& image) const;

  // Separate shapes (rings, glows) of pixels matching `predicate` in the world rectangle
  // (x, y, w, h): pixels up to two apart belong to one shape, and shapes of fewer than
  // `minPixels` pixels are not counted.
  int Shapes(const Image& image, float x, float y, float w, float h,
             bool (*predicate)(int r, int g, int b), int minPixels) const;
};

// Starts the game and waits for its window: false when no window appeared. Without
// "-window" among the options' arguments the game opens full screen.
bool StartGame(const GameProcess::Options& options, GameProcess** game, GameScreen* screen);

// Options for starting the game silently on SDL's dummy driver, with `args`.
GameProcess::Options QuietGame(std::vector<std::string> args = {"-window"});

void Pause(double seconds);

// A test that plays the real game: Start launches it, waits for its window and puts the
// pointer at (pointerX, pointerY), over the window so that it has the keyboard. The game
// is killed at the end of the test unless it has ended.
class GameTest : public ::testing::Test {
 protected:
  void Start(const GameProcess::Options& options, float pointerX = 0.5f, float pointerY = 0.15f);
  // Start with the pointer at the window's centre: the stars stand still, so that none
  // drifts over what the test reads.
  void StartCentred(const GameProcess::Options& options);
  // The refugee markers seen over half a second of the stage: the reading with the most
  // markers. Something passing over the end of the row may hide its last marker in a
  // frame, and no reading goes beyond the row.
  GameScreen::Markers SeenStageMarkers() const;
  std::unique_ptr<GameProcess> game;
  GameScreen screen;

 private:
  // Launches the game and waits for its window; a fatal failure when none appears.
  void Launch(const GameProcess::Options& options);
};

// Polls `condition` every tenth of a second for up to `seconds`; true once it holds.
bool Eventually(double seconds, const std::function<bool()>& condition);

// A game that waits for its player costs next to nothing: over `seconds` it uses under
// 5% of a core and its main thread wakes fewer than 200 times a second. The message
// gives both figures.
::testing::AssertionResult WaitsQuietly(const GameProcess& game, double seconds);
// How a test reads the game's picture: the whole screen (GrabScreen), or the window's
// own picture (GrabWindow) on a server that reads no root window.
using PictureSource = std::function<Image()>;
// The game stands still and waits quietly: two pictures of it, `seconds` apart, are
// identical, and meanwhile WaitsQuietly holds. A failure saves the pictures and names
// them.
::testing::AssertionResult HeldStill(const GameProcess& game, const PictureSource& picture, double seconds);
// The game's picture changes within `seconds`: something on it moves.
::testing::AssertionResult Moves(const PictureSource& picture, double seconds);
