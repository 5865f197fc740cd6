#pragma once

#include "Image.h"
#include "XDisplay.h"
#include "app/Field.h"
#include "modes/MenuMode.h"
#include "modes/Overlay.h"
#include "modes/TethermoonMode.h"

// The game's window on screen, in the game's own units: x 0..1 across the view (the
// rectangle the game draws in), y downwards, one unit = the view's width in pixels. The
// places it reads (the logo, the markers) are the game's own, from its headers.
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
  template <typename F>
  int Count(const Image& image, const MenuRect& rect, F predicate) const {
    return Count(image, rect.x, rect.y, rect.w, rect.h, predicate);
  }
  int Area(float w, float h) const {
    return static_cast<int>(w * View().width) * static_cast<int>(h * View().width);
  }
  int Area(const MenuRect& rect) const { return Area(rect.w, rect.h); }

  // The pointer to world (x, y), by an XTest motion as a mouse moves it (never a warp).
  void MoveTo(float wx, float wy) const;
  // A left-button drag along the line y from x `fromX` to `toX`, in `steps` moves 50 ms
  // apart, as a hand draws a wall; the pointer is left at the window's centre.
  void DragAlong(float y, float fromX, float toX, int steps) const;
  // The pointer to the middle of `rect` (a button to click).
  void MoveToMiddleOf(const MenuRect& rect) const { MoveTo(rect.x + rect.w / 2, rect.y + rect.h / 2); }
  // The start button where the title screen shows it on this view.
  MenuRect StartButton() const { return StartButtonRect(Aspect()); }
  // The band along the top edge that a stage's time bar lights, from x `from` to `to`:
  // the bar's glow either side of its centre line.
  static MenuRect TimeBarBand(float from = 0.0f, float to = 1.0f) {
    return MenuRect{from, kTimeBarY - kTimeBarHalfWidth, to - from, 2.0f * kTimeBarHalfWidth};
  }
  // The field between the time bar's band and the row of markers: where the entities are
  // seen apart from the bar's and the markers' colours.
  MenuRect BetweenBars() const {
    const float top = kTimeBarY + kTimeBarHalfWidth;
    return MenuRect{0.0f, top, 1.0f, Aspect() - 2.0f * kMarkerSize - top};
  }
  // The pointer to the window's centre, where the stars stand still.
  void MoveToCentre() const { MoveTo(0.5f, Aspect() / 2); }
  // The title logo drawn from its picture, where the title lays it out: cyan letters on
  // black, not a plain rectangle.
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
  int Shapes(const Image& image, const MenuRect& rect, bool (*predicate)(int r, int g, int b), int minPixels) const {
    return Shapes(image, rect.x, rect.y, rect.w, rect.h, predicate, minPixels);
  }
};
