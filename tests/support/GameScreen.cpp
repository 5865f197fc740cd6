#include "GameScreen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Eventually.h"
#include "modes/Overlay.h"

Field GameScreen::View() const {
  if (!fullScreen) return Field{window.x, window.y, window.width, window.height};
  const Field field = FieldForWindow(window.width, window.height);
  return Field{window.x + field.x, window.y + field.y, field.width, field.height};
}

void GameScreen::MoveTo(float wx, float wy) const { MovePointer(PixelX(wx), PixelY(wy)); }

void GameScreen::DragAlong(float y, float fromX, float toX, int steps) const {
  const double kStepSeconds = 0.05;
  MoveTo(fromX, y);
  PressButton(1);
  for (int step = 1; step <= steps; ++step) {
    MoveTo(fromX + (toX - fromX) * static_cast<float>(step) / static_cast<float>(steps), y);
    Pause(kStepSeconds);
  }
  ReleaseButton(1);
  MoveToCentre();
}

bool GameScreen::ShowsLogo(const Image& image) const {
  const int area = Area(kLogoRect);
  const int cyan = Count(image, kLogoRect, [](int r, int g, int b) { return g > 120 && b > 120 && r + 40 < b; });
  const int lit = Count(image, kLogoRect, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  // Letters light part of the rectangle; a plain rectangle would light all of it white.
  return cyan > area / 50 && lit < area / 2;
}

namespace {

// A marker row along the bottom edge, as the game draws it: place i (from 0) holds a glow
// 2 kMarkerSize wide centred at (1 - kMarkerSpacing (i + 1), aspect - kMarkerSize),
// brightest at its centre, where its neighbours' glows end. The title screen's stage markers are yellow; a stage's refugee markers are
// red (still needed), green (in play) or blue (gone), in that order from the right.
const int kMarkerPlaces = 110;  // the last ones lie beyond the window's left edge
const int kMarkerLit = 40;      // channel value: dimmer pixels belong to no glow
const int kMarkerReach = 3;     // pixels either way of a marker's centre that are read
const int kMarkerPixels = 12;   // of the 7 by 7 read: a quarter in the marker's own colour
const int kMarkerGap = 6;       // places: the planet's ring covers up to five markers at once
const int kNoMarker = -1;       // a pixel of no marker's colour; a covered marker

enum StageMarkerColour { kNeededRed, kInPlayGreen, kGoneBlue, kStageMarkerColours };

// The colour a pixel shows, whatever its brightness: a glow fades towards its edge but
// keeps its hue, and whatever is drawn over it (a star's white, a refugee's cyan, the
// planet's yellowish white) adds its own hue, so that such a pixel counts for no marker.
int MenuMarkerColour(int r, int g, int b) {
  return r >= kMarkerLit && g >= kMarkerLit && 4 * r > 3 * g && 4 * g > 3 * r && 4 * b < std::min(r, g)
             ? 0
             : kNoMarker;
}

int StageMarkerColour(int r, int g, int b) {
  if (r >= kMarkerLit && 4 * g < r && 4 * b < r) return kNeededRed;
  if (b >= kMarkerLit && 4 * r < b && 4 * g < b) return kGoneBlue;
  // (0.2, 1, 0.5): red a fifth of green, blue a half.
  if (g >= kMarkerLit && 5 * r < 2 * g && 10 * b > 3 * g && 10 * b < 7 * g) return kInPlayGreen;
  return kNoMarker;
}

// The markers of a row from the right, each by its colour (0 to colours - 1) or
// kNoMarker where something covers its colour. A marker is read from the pixels of its
// own colour around its centre, so that a star or a ring's line over part of it does
// not hide it. Colours follow each other in increasing order only: a place read out of
// that order (an alien's red ring over a green marker) counts as covered, like one that
// the planet's broad ring hides. Covered places count when a marker follows within
// kMarkerGap places, with the colour of the markers on both sides where they agree;
// the row ends after its last marker, so covered markers at its end are not seen.
std::vector<int> ReadMarkerRow(const GameScreen& screen, const Image& image, int (*colourOf)(int, int, int),
                               int colours) {
  std::vector<int> row;
  const int cy = screen.PixelY(screen.Aspect() - kMarkerSize);
  int lastColour = 0;
  int covered = 0;  // places since the last marker read
  for (int i = 0; i < kMarkerPlaces && covered <= kMarkerGap; ++i) {
    const int cx = screen.PixelX(1.0f - kMarkerSpacing * (i + 1));
    std::vector<int> pixels(colours, 0);
    for (int y = std::max(0, cy - kMarkerReach); y <= std::min(image.height - 1, cy + kMarkerReach); ++y)
      for (int x = std::max(0, cx - kMarkerReach); x <= std::min(image.width - 1, cx + kMarkerReach); ++x) {
        const uint8_t* p = image.At(x, y);
        const int colour = colourOf(p[0], p[1], p[2]);
        if (colour != kNoMarker) ++pixels[colour];
      }
    const int colour = static_cast<int>(std::max_element(pixels.begin(), pixels.end()) - pixels.begin());
    if (pixels[colour] < kMarkerPixels || colour < lastColour) {
      ++covered;
      continue;
    }
    row.insert(row.end(), covered, colour == lastColour ? colour : kNoMarker);
    covered = 0;
    row.push_back(colour);
    lastColour = colour;
  }
  return row;
}

}  // namespace

int GameScreen::MenuMarkers(const Image& image) const {
  return static_cast<int>(ReadMarkerRow(*this, image, MenuMarkerColour, 1).size());
}

int GameScreen::LitOutsideView(const Image& image) const {
  const int kLit = 1;  // any channel above black
  const Field view = View();
  return image.CountBright(window.x, window.y, window.x + window.width, window.y + window.height, kLit) -
         image.CountBright(view.x, view.y, view.x + view.width, view.y + view.height, kLit);
}

GameScreen::Markers GameScreen::StageMarkers(const Image& image) const {
  Markers markers;
  int* counts[kStageMarkerColours] = {&markers.needed, &markers.inPlay, &markers.gone};
  for (const int colour : ReadMarkerRow(*this, image, StageMarkerColour, kStageMarkerColours))
    ++*(colour == kNoMarker ? &markers.covered : counts[colour]);
  return markers;
}

int GameScreen::Shapes(const Image& image, float x, float y, float w, float h,
                       bool (*predicate)(int r, int g, int b), int minPixels) const {
  const int x0 = std::max(0, PixelX(x)), y0 = std::max(0, PixelY(y));
  const int x1 = std::min(image.width, PixelX(x + w)), y1 = std::min(image.height, PixelY(y + h));
  if (x1 <= x0 || y1 <= y0) return 0;
  const int width = x1 - x0, height = y1 - y0;
  std::vector<uint8_t> state(static_cast<size_t>(width) * height);  // 0 no, 1 matching, 2 taken
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      const uint8_t* p = image.At(x0 + px, y0 + py);
      state[static_cast<size_t>(py) * width + px] = predicate(p[0], p[1], p[2]) ? 1 : 0;
    }
  const int kJoin = 2;  // pixels this far apart, either way, are one shape
  int shapes = 0;
  std::vector<int> stack;
  for (size_t start = 0; start < state.size(); ++start) {
    if (state[start] != 1) continue;
    int pixels = 0;
    state[start] = 2;
    stack.assign(1, static_cast<int>(start));
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ++pixels;
      const int px = at % width, py = at / width;
      for (int dy = -kJoin; dy <= kJoin; ++dy)
        for (int dx = -kJoin; dx <= kJoin; ++dx) {
          const int nx = px + dx, ny = py + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const int next = ny * width + nx;
          if (state[next] != 1) continue;
          state[next] = 2;
          stack.push_back(next);
        }
    }
    if (pixels >= minPixels) ++shapes;
  }
  return shapes;
}
