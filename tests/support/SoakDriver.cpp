#include "SoakDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "ProcessLoad.h"
#include "XDisplay.h"

namespace {

const double kHangSeconds = 5.0;      // the screen unchanged this long is a hang
const double kSampleEvery = 1.0;      // seconds between memory and screen samples
const double kScreenChangeWait = 15;  // seconds a change of screen may take (sanitized builds are slow)
const double kExitWait = 120;         // seconds the game may take to end (the leak check runs then)
const int kEdgeMargin = 4;            // pixels: random points keep this far from the window's edges
const int kCentreMargin = 3;          // pixels: and this far from its centre
const int kButtonEdgeMargin = 3;      // pixels: releases keep this far from the start button's edges
const int kOutsideGap = 10;           // pixels: points outside the window keep this far from it
const int kLeavingDragShare = 4;      // one drag in this many leaves the window and comes back
const auto kDragStep = std::chrono::milliseconds(30);  // between the pointer moves of a drag
const double kShortestVisit = 2.0;  // seconds in a stage, at least
const double kLongestVisit = 15.0;  // seconds in a stage, at most
const double kExpectEvery = 0.05;   // seconds between two looks for a change of screen
const double kWarmUpTapGap = 0.005;  // seconds from one arrow tap to the next on the way to stage 100
const int kLowest = static_cast<int>(kLowestStage);
const int kHighest = static_cast<int>(kHighestStage);

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The time bar's green, drawn along the top edge of every frame of a stage (its glow
// stays at the left edge when the bar is empty) and nowhere on the title screen.
bool TimeBarGreen(int r, int g, int b) { return g > 150 && b < 60 && r > g / 4 && r < g * 3 / 4; }
const int kTimeBarPixels = 5;

}  // namespace

double MemoryRise(const std::vector<MemorySample>& samples, double from) {
  std::vector<MemorySample> judged;
  for (const MemorySample& s : samples) {
    if (s.seconds >= from) judged.push_back(s);
  }
  if (judged.size() < 2) return 0;
  double meanT = 0, meanM = 0;
  for (const MemorySample& s : judged) {
    meanT += s.seconds / judged.size();
    meanM += static_cast<double>(s.kib) / judged.size();
  }
  double covariance = 0, variance = 0;
  for (const MemorySample& s : judged) {
    covariance += (s.seconds - meanT) * (static_cast<double>(s.kib) - meanM);
    variance += (s.seconds - meanT) * (s.seconds - meanT);
  }
  const double slope = variance > 0 ? covariance / variance : 0;  // KiB a second
  return slope * (judged.back().seconds - judged.front().seconds);
}

SoakDriver::SoakDriver(const SoakOptions& options) : options(options), random(options.seed) {}

double SoakDriver::Elapsed() const { return Now() - started; }

void SoakDriver::Fail(const std::string& why) {
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(1);
  text << "at " << Elapsed() << " s: " << why;
  report.failures.push_back(text.str());
}

void SoakDriver::Sent(bool sent, const std::string& what) {
  if (!sent) Fail(what + " could not be sent");
}

void SoakDriver::Tap(const std::string& key) { Sent(TapKey(key), "a tap of " + key); }

void SoakDriver::PointAt(std::pair<int, int> at) {
  if (!MovePointer(screen.window.x + at.first, screen.window.y + at.second)) Fail("the pointer could not be moved");
}

std::pair<int, int> SoakDriver::RandomPoint() {
  const int w = screen.window.width, h = screen.window.height;
  std::uniform_int_distribution<int> across(kEdgeMargin, w - 1 - kEdgeMargin), down(kEdgeMargin, h - 1 - kEdgeMargin);
  for (;;) {
    const int x = across(random), y = down(random);
    if (std::abs(x - w / 2) > kCentreMargin || std::abs(y - h / 2) > kCentreMargin) return {x, y};
  }
}

bool SoakDriver::InStartButton(std::pair<int, int> point) const {
  // The pointer as the game reads it: one world unit is the window's width.
  const double width = screen.window.width;
  return RectContains(screen.StartButton(), static_cast<float>(point.first / width),
                      static_cast<float>(point.second / width));
}

MenuRect SoakDriver::ButtonPixels() const {
  const MenuRect button = screen.StartButton();
  const float width = static_cast<float>(screen.window.width);
  return MenuRect{button.x * width, button.y * width, button.w * width, button.h * width};
}

bool SoakDriver::OutsidePoint(std::pair<int, int>& point) {
  const WindowInfo& w = screen.window;
  // Each side's room as window pixels [lo, hi] across it; empty when lo > hi.
  struct Band {
    int lo, hi;
    bool across;  // a band beside the window (x varies in it), else above or below (y varies)
  };
  const Band sides[] = {{-w.x, -kOutsideGap, true},
                        {w.width + kOutsideGap, screenWidth - 1 - w.x, true},
                        {-w.y, -kOutsideGap, false},
                        {w.height + kOutsideGap, screenHeight - 1 - w.y, false}};
  std::vector<Band> room;
  for (const Band& band : sides) {
    if (band.lo <= band.hi) room.push_back(band);
  }
  if (room.empty()) return false;
  const Band& band = room[std::uniform_int_distribution<size_t>(0, room.size() - 1)(random)];
  const int out = std::uniform_int_distribution<int>(band.lo, band.hi)(random);
  const int along = std::uniform_int_distribution<int>(0, (band.across ? w.height : w.width) - 1)(random);
  point = band.across ? std::make_pair(out, along) : std::make_pair(along, out);
  return true;
}

std::pair<int, int> SoakDriver::ClearOfButtonEdges(std::pair<int, int> point) {
  const MenuRect button = ButtonPixels();
  const float left = button.x, right = button.x + button.w;
  const float top = button.y, bottom = button.y + button.h;
  const float x = static_cast<float>(point.first), y = static_cast<float>(point.second);
  const float m = kButtonEdgeMargin;
  const bool nearBox = x > left - m && x < right + m && y > top - m && y < bottom + m;
  const bool nearEdge = std::abs(x - left) < m || std::abs(x - right) < m || std::abs(y - top) < m ||
                        std::abs(y - bottom) < m;
  if (!nearBox || !nearEdge) return point;
  // Well inside, beside the button's middle.
  return {static_cast<int>((left + right) / 2) + 20, static_cast<int>((top + bottom) / 2)};
}

bool SoakDriver::ShowsStage(const Image& image) const {
  return screen.Count(image, GameScreen::TimeBarBand(), TimeBarGreen) >= kTimeBarPixels && !screen.ShowsLogo(image);
}

bool SoakDriver::ShowsTitle(const Image& image) const {
  return screen.Count(image, GameScreen::TimeBarBand(), TimeBarGreen) < kTimeBarPixels && screen.ShowsLogo(image);
}

void SoakDriver::Expect(Screen next) {
  const char* const awaited = next == Screen::Title ? "title screen" : "stage";
  bool shown = false;
  Eventually(kScreenChangeWait, [&] {
    if (!report.failures.empty()) return true;
    const Image image = GrabScreen();
    shown = next == Screen::Title ? ShowsTitle(image) : ShowsStage(image);
    if (shown) return true;
    if (!game->Running()) {
      Fail("the game ended while the " + std::string(awaited) + " was awaited");
      return true;
    }
    Watch();
    return false;
  }, kExpectEvery);
  if (shown) {
    up = next;
    if (next == Screen::Stage) {
      ++report.stagesStarted;
      report.highestStage = std::max(report.highestStage, stage);
      const double longest = std::max(kShortestVisit, std::min(kLongestVisit, warmUpVisit));
      stageEnds = Elapsed() + std::uniform_real_distribution<double>(kShortestVisit, longest)(random);
    }
    return;
  }
  if (report.failures.empty()) Fail(next == Screen::Title ? "the title screen did not come back" : "the stage did not start");
}

void SoakDriver::Watch() {
  const double now = Elapsed();
  if (now < nextSample) return;
  nextSample = now + kSampleEvery;
  const long kib = StatusKib(game->Pid(), "VmRSS:");
  if (kib >= 0) report.memory.push_back({now, kib});

  const Image image = GrabScreen();
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the window's pixels
  for (int y = std::max(0, screen.window.y); y < std::min(image.height, screen.window.y + screen.window.height); ++y) {
    const int x0 = std::max(0, screen.window.x), x1 = std::min(image.width, screen.window.x + screen.window.width);
    for (const uint8_t *p = image.At(x0, y), *end = image.At(x1 - 1, y) + 3; p < end; ++p) {
      hash = (hash ^ *p) * 1099511628211ull;
    }
  }
  if (hash != lastHash) {
    lastHash = hash;
    lastChange = now;
  } else if (now - lastChange >= kHangSeconds) {
    Fail("hang: the screen has not changed for 5 s with the pointer off-centre");
  }
}

void SoakDriver::Click(int button) {
  std::pair<int, int> at = RandomPoint();
  if (button == 1 && up == Screen::Title) at = ClearOfButtonEdges(at);
  PointAt(at);
  Sent(ClickButton(button), "a click of button " + std::to_string(button));
  ++report.clicks;
  ++report.inputs;
  if (button == 1 && up == Screen::Title && InStartButton(at)) Expect(Screen::Stage);
}

void SoakDriver::Drag() {
  const std::pair<int, int> from = RandomPoint();
  PointAt(from);
  Sent(PressButton(1), "the left button's press");
  const int steps = std::uniform_int_distribution<int>(1, 5)(random);
  // A drag that leaves the window goes out before one of its steps and comes back in
  // on that step: the release is always inside, where the title screen's button is.
  std::pair<int, int> outside;
  const bool leaves = std::uniform_int_distribution<int>(1, kLeavingDragShare)(random) == 1 && OutsidePoint(outside);
  const int leaveAt = leaves ? std::uniform_int_distribution<int>(0, steps - 1)(random) : -1;
  std::pair<int, int> to = from;
  for (int i = 0; i < steps; ++i) {
    if (i == leaveAt) {
      std::this_thread::sleep_for(kDragStep);
      PointAt(outside);
    }
    to = RandomPoint();
    if (i == steps - 1 && up == Screen::Title) to = ClearOfButtonEdges(to);
    std::this_thread::sleep_for(kDragStep);
    PointAt(to);
  }
  Sent(ReleaseButton(1), "the left button's release");
  ++report.drags;
  if (leaves) ++report.dragsOutside;
  ++report.inputs;
  if (up == Screen::Title && InStartButton(to)) Expect(Screen::Stage);
}

void SoakDriver::TitleInput() {
  static const char* const kIgnored[] = {"a", "z", "1", "Tab", "F1", "Home"};
  const int pick = std::uniform_int_distribution<int>(0, 99)(random);
  // Left and Down raise the stage, Right and Up lower it, within 1 to 100.
  static const char* const kArrows[] = {"Left", "Down", "Right", "Up"};
  const int arrow = std::uniform_int_distribution<int>(0, 3)(random);
  if (pick < 30) {
    Tap(kArrows[arrow]);
    stage = std::clamp(stage + (arrow < 2 ? 1 : -1), kLowest, kHighest);
    ++report.stageChanges;
    ++report.keys;
    ++report.inputs;
  } else if (pick < 35) {
    // Held, the arrow repeats for as long as the X server likes: the markers tell the
    // stage it reached.
    const double seconds = std::uniform_real_distribution<double>(0.3, 3.0)(random);
    Sent(HoldKey(kArrows[arrow], seconds), std::string("a held ") + kArrows[arrow]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stage = std::clamp(screen.MenuMarkers(GrabScreen()), kLowest, kHighest);
    ++report.stageChanges;
    ++report.keys;
    ++report.inputs;
  } else if (pick < 55) {
    const std::pair<int, int> at = RandomPoint();
    PointAt(at);
    ++report.inputs;
  } else if (pick < 65) {
    Click(1);
  } else if (pick < 75) {
    Drag();
  } else if (pick < 83) {
    Click(std::uniform_int_distribution<int>(2, 3)(random));
  } else if (pick < 90) {
    Tap(kIgnored[std::uniform_int_distribution<int>(0, 5)(random)]);
    ++report.keys;
    ++report.inputs;
  } else {
    Tap(pick < 95 ? "space" : "Return");
    ++report.keys;
    ++report.inputs;
    Expect(Screen::Stage);
  }
}

void SoakDriver::StageInput() {
  if (Elapsed() < stageEnds) {
    PlayInStage();
    return;
  }
  if (std::uniform_int_distribution<int>(0, 3)(random) > 0) {
    Tap("Escape");
    ++report.keys;
    ++report.inputs;
    Expect(Screen::Title);
    if (report.failures.empty()) ++report.stagesLeft;
    return;
  }
  // Escape in the middle of a drag: the unfinished wall goes with the stage, and the
  // button comes up over the title screen, where it may start the next stage.
  const std::pair<int, int> from = RandomPoint(), over = RandomPoint();
  PointAt(from);
  Sent(PressButton(1), "the left button's press");
  std::this_thread::sleep_for(kDragStep);
  PointAt(over);
  Tap("Escape");
  ++report.keys;
  ++report.drags;
  report.inputs += 2;
  Expect(Screen::Title);
  if (!report.failures.empty()) return;
  ++report.stagesLeft;
  const std::pair<int, int> to = ClearOfButtonEdges(RandomPoint());
  PointAt(to);
  Sent(ReleaseButton(1), "the left button's release");
  if (InStartButton(to)) Expect(Screen::Stage);
}

void SoakDriver::PlayInStage() {
  static const char* const kIgnored[] = {"Left", "Right", "Up", "Down", "space", "Return", "a", "F2"};
  const int pick = std::uniform_int_distribution<int>(0, 99)(random);
  if (pick < 35) {
    Drag();
  } else if (pick < 50) {
    Click(1);
  } else if (pick < 55) {
    Click(std::uniform_int_distribution<int>(2, 3)(random));
  } else if (pick < 80) {
    const std::pair<int, int> at = RandomPoint();
    PointAt(at);
    ++report.inputs;
  } else {
    Tap(kIgnored[std::uniform_int_distribution<int>(0, 7)(random)]);
    ++report.keys;
    ++report.inputs;
  }
}

void SoakDriver::WarmUp() {
  // Stage 100 in quick taps.
  Sent(TapKeys(std::vector<std::string>(kHighest - kLowest, "Left"), kWarmUpTapGap), "the taps of Left");
  report.stageChanges += kHighest - kLowest;
  report.keys += kHighest - kLowest;
  report.inputs += kHighest - kLowest;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  stage = screen.MenuMarkers(GrabScreen());
  if (stage != kHighest) {
    Fail("the title screen offers stage " + std::to_string(stage) + " after 99 taps of Left");
    return;
  }
  // Played for most of the warm-up, then left and at once started again: for a second
  // the fading stage and the new one are both in the world.
  warmUpVisit = std::max(kShortestVisit, options.seconds * kSoakWarmUpShare * 0.8 - Elapsed() - kShortestVisit);
  for (const double visit : {warmUpVisit, kShortestVisit}) {
    Tap("space");
    ++report.keys;
    ++report.inputs;
    Expect(Screen::Stage);
    const double leave = Elapsed() + visit;
    while (report.failures.empty() && Elapsed() < leave) {
      PlayInStage();
      Watch();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!report.failures.empty()) return;
    Tap("Escape");
    ++report.keys;
    ++report.inputs;
    Expect(Screen::Title);
    if (!report.failures.empty()) return;
    ++report.stagesLeft;
  }
}

SoakReport SoakDriver::Run() {
  GameProcess::Options start;
  start.args = {"-window"};
  start.binary = options.binary;
  start.env = {{"SDL_AUDIODRIVER", "dummy"}};
  start.env.insert(start.env.end(), options.env.begin(), options.env.end());
  game = std::make_unique<GameProcess>(start);
  started = Now();

  if (!WaitForWindow("Tethermoon", 1000, 60, &screen.window)) {
    Fail("no game window");
  } else {
    const Image whole = GrabScreen();
    screenWidth = whole.width;
    screenHeight = whole.height;
    const std::pair<int, int> at = RandomPoint();
    PointAt(at);
    Expect(Screen::Title);
    lastChange = Elapsed();
    nextSample = Elapsed();
    if (report.failures.empty()) WarmUp();
  }
  std::uniform_int_distribution<int> pause(30, 200);  // milliseconds between inputs
  while (report.failures.empty() && Elapsed() < options.seconds) {
    if (up == Screen::Title) {
      TitleInput();
    } else {
      StageInput();
    }
    Watch();
    if (report.failures.empty() && !game->Running()) Fail("the game ended during play");
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
  }

  if (report.failures.empty() && up == Screen::Stage) {
    Tap("Escape");
    ++report.keys;
    ++report.inputs;
    Expect(Screen::Title);
    if (report.failures.empty()) ++report.stagesLeft;
  }
  if (report.failures.empty()) {
    Tap("Escape");
    ++report.keys;
    ++report.inputs;
    if (!game->WaitForExit(kExitWait)) {
      Fail("the game did not end after Escape on the title screen");
    } else {
      report.exitStatus = game->ExitStatus();
      if (game->TermSignal() != 0) Fail("the game ended on signal " + std::to_string(game->TermSignal()));
      if (report.exitStatus != 0) Fail("the game ended with status " + std::to_string(report.exitStatus));
    }
  } else if (!game->Running()) {
    report.exitStatus = game->ExitStatus();
    if (game->TermSignal() != 0) Fail("the game had ended on signal " + std::to_string(game->TermSignal()));
  }
  if (!options.stderrCopy.empty()) {
    std::ofstream copy(options.stderrCopy, std::ios::binary);
    copy << game->Stderr();
  }
  return report;
}
