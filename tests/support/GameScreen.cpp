#include "GameScreen.h"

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

bool StartGame(const GameProcess::Options& options, GameProcess** game, GameScreen* screen) {
  *game = new GameProcess(options);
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
