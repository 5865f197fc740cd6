#include "GameScreen.h"

#include <algorithm>
#include <chrono>
#include <thread>

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

void GameScreen::MoveTo(float wx, float wy) const {
  Xdo("mousemove " + std::to_string(PixelX(wx)) + " " + std::to_string(PixelY(wy)));
}

bool GameScreen::ShowsLogo(const Image& image) const {
  // The logo's rectangle: (0.3, 0.05), 0.4 by 0.1.
  const int area = Area(0.4f, 0.1f);
  const int cyan = Count(image, 0.3f, 0.05f, 0.4f, 0.1f,
                         [](int r, int g, int b) { return g > 120 && b > 120 && r + 40 < b; });
  const int lit = Count(image, 0.3f, 0.05f, 0.4f, 0.1f,
                        [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  // Letters light part of the rectangle; a plain rectangle would light all of it white.
  return cyan > area / 50 && lit < area / 2;
}

int GameScreen::MenuMarkers(const Image& image) const {
  // Marker i (from 1) is a yellow glow centred at (1 - 0.01 i, aspect - 0.01); the row
  // ends at the first centre without one.
  const float y = Aspect() - 0.01f;
  int markers = 0;
  for (int i = 1; i <= 110; ++i) {
    const int cx = PixelX(1.0f - 0.01f * i), cy = PixelY(y);
    const int yellow = image.Count(cx - 1, cy - 1, cx + 2, cy + 2,
                                   [](int r, int g, int b) { return r > 150 && g > 150 && b < 80; });
    if (yellow == 0) break;
    markers = i;
  }
  return markers;
}

void GameTest::Start(const GameProcess::Options& options, float pointerX, float pointerY) {
  GameProcess* started = nullptr;
  const bool shown = StartGame(options, &started, &screen);
  game.reset(started);
  ASSERT_TRUE(shown) << game->Stderr();
  screen.MoveTo(pointerX, pointerY);
  Pause(0.3);
}

bool StartGame(const GameProcess::Options& options, GameProcess** game, GameScreen* screen) {
  *game = new GameProcess(options);
  // A loaded test machine's X server may refuse a connection now and then; the game then
  // ends at once, saying so, and is started once more. Any other failure stands.
  if ((*game)->WaitForExit(0.3) && (*game)->Stderr().find("failed to open display") != std::string::npos) {
    delete *game;
    Pause(0.5);
    *game = new GameProcess(options);
  }
  if (!WaitForWindow("Tethermoon", 200, 15, &screen->window)) return false;
  Pause(0.5);
  return true;
}

GameProcess::Options QuietGame(std::vector<std::string> args) {
  GameProcess::Options options;
  options.args = std::move(args);
  options.env = {{"SDL_AUDIODRIVER", "dummy"}};
  return options;
}

GameScreen::Markers GameScreen::StageMarkers(const Image& image) const {
  // Marker i (from 0) is a glow centred at (1 - 0.01 (i + 1), aspect - 0.01); its
  // neighbours' glows end at its centre, so the centre shows its own colour.
  Markers markers;
  const int cy = PixelY(Aspect() - 0.01f);
  for (int i = 0; i < 110; ++i) {
    const int cx = PixelX(1.0f - 0.01f * (i + 1));
    if (cx < 1 || cx + 1 >= image.width || cy < 1 || cy + 1 >= image.height) break;
    int sum[3] = {0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        for (int c = 0; c < 3; ++c) sum[c] += image.At(cx + dx, cy + dy)[c];
    const int r = sum[0] / 9, g = sum[1] / 9, b = sum[2] / 9;
    if (r > 150 && g < 80 && b < 80) {
      ++markers.needed;
    } else if (g > 150 && r < 120 && b > 60 && b < 200) {
      ++markers.inPlay;
    } else if (b > 150 && r < 80 && g < 80) {
      ++markers.gone;
    } else {
      break;
    }
  }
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

bool Eventually(double seconds, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pause(0.1);
  }
}
