#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Eventually.h"
#include "GameProcess.h"
#include "GameScreen.h"
#include "Image.h"

// Tests that play the real game: a fixture that starts it and finds its window, and
// checks on how it behaves while it runs.

// Starts the game and waits for its window: false when no window appeared. Without
// "-window" among the options' arguments the game opens full screen.
bool StartGame(const GameProcess::Options& options, GameProcess** game, GameScreen* screen);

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
