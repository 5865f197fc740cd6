#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "GameProcess.h"
#include "GameScreen.h"
#include "modes/MenuMode.h"

// Plays the real game with random input through XTest: drags (some of them out of the
// window and back in), clicks, pointer moves, arrows, space, Enter and Escape. It keeps
// track of the screen that is up from its own inputs (which of them start a stage and
// which leave one), sends Escape in stages but never on the title screen, confirms
// every change of screen on the screen itself, and at the end quits from the title
// screen. Meanwhile it watches for a hang and samples the game's resident memory once a
// second. The warm-up, the first fifth of the run, begins at the heaviest stage.
// The share of a run that warms up: memory is judged only after it.
const double kSoakWarmUpShare = 0.2;

struct SoakOptions {
  std::string binary;    // the game to play
  double seconds = 300;  // how long to play before quitting
  unsigned seed = 1;     // of the random input
  std::string stderrCopy;  // where the game's standard error is copied at the end; empty: nowhere
  Environment env;  // for the game only, beside SDL_AUDIODRIVER=dummy
};

struct MemorySample {
  double seconds;  // since the game started
  long kib;        // resident memory (VmRSS)
};

struct SoakReport {
  long inputs = 0;         // every input sent, as counted below and pointer moves
  long drags = 0;          // left-button drags: walls in a stage
  long dragsOutside = 0;   // of them, drags that left the window and came back in
  long clicks = 0;         // button clicks without a drag, any button
  long keys = 0;           // key taps, Escape included
  long stageChanges = 0;   // arrow taps and holds on the title screen
  long stagesStarted = 0;  // starts from the title screen, each seen on screen
  long stagesLeft = 0;     // Escapes in a stage, each seen on screen
  int highestStage = 1;    // the highest stage started
  std::vector<MemorySample> memory;
  int exitStatus = -1;     // the game's, after the final Escape
  std::vector<std::string> failures;  // empty when the run passed
};

// The rise of resident memory (KiB) along the least-squares line through the samples
// taken at or after `from` seconds, from the first of them to the last.
double MemoryRise(const std::vector<MemorySample>& samples, double from);

class SoakDriver {
 public:
  explicit SoakDriver(const SoakOptions& options);
  SoakReport Run();

 private:
  enum class Screen { Title, Stage };

  // The pointer to window pixel `at` (x, y), by XTest motion.
  void PointAt(std::pair<int, int> at);
  // Records a failure when an input (`what`) could not be sent.
  void Sent(bool sent, const std::string& what);
  // One tap of the key named `key` (XDisplay.h's names).
  void Tap(const std::string& key);
  // A random window pixel, a few pixels from the edges and never the centre, where the
  // star field would stand still.
  std::pair<int, int> RandomPoint();
  // The start button in window pixels (x, y, width, height), where the game lays it out.
  MenuRect ButtonPixels() const;
  // Keeps a release point off the start button's edges, so that where it lands (in or
  // out) is not a matter of rounding.
  std::pair<int, int> ClearOfButtonEdges(std::pair<int, int> point);
  // By the game's own rule, from the pointer's place in world units.
  bool InStartButton(std::pair<int, int> point) const;
  // A random window pixel outside the window but on the screen: beside, above or below
  // it, where the screen leaves room. False when the window leaves none.
  bool OutsidePoint(std::pair<int, int>& point);

  // Takes the game to its heaviest load first, stage 100 with its 100 refugees and up
  // to 99 aliens, for longer than any later stage is played, so that whatever the GL
  // driver and the heap keep at their peak is reached before memory is judged.
  void WarmUp();
  void TitleInput();
  // Leaves the stage once its time is up; until then, PlayInStage.
  void StageInput();
  // One random input that a stage takes without leaving: walls, clicks, moves, keys.
  void PlayInStage();
  void Drag();
  void Click(int button);
  // After an input that changes the screen: waits until the screen shows it.
  void Expect(Screen next);
  // Samples memory and the screen when a second has passed; records a hang.
  void Watch();
  bool ShowsTitle(const Image& image) const;
  bool ShowsStage(const Image& image) const;
  double Elapsed() const;
  void Fail(const std::string& why);

  SoakOptions options;
  std::mt19937 random;
  std::unique_ptr<GameProcess> game;
  GameScreen screen;
  int screenWidth = 0, screenHeight = 0;  // pixels of the whole X screen
  Screen up = Screen::Title;
  int stage = 1;             // the stage the title screen offers
  double stageEnds = 0;      // when to leave the current stage (seconds)
  double warmUpVisit = 0;    // seconds the warm-up played stage 100; no later visit is longer
  double started = 0;        // steady clock at the game's start (seconds)
  double nextSample = 0;
  double lastChange = 0;     // when the screen last changed
  uint64_t lastHash = 0;
  SoakReport report;
};
