// The benchmarks of the real game (make bench): the stage mode's update and the whole
// frame at stages 1, 10 and 100, the references of the stage-100 frame, start-up to
// the first frame, and the title screen's processor use. Run under a virtual X server
// with software GL; see docs/performance.md.

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "CapturedFrame.h"
#include "Figures.h"
#include "PrimitiveSwitch.h"
#include "ProcessRuns.h"
#include "Scenes.h"
#include "app/FrameLoop.h"
#include "app/Input.h"
#include "app/Startup.h"
#include "app/ViewState.h"
#include "modes/TethermoonMode.h"
#include "platform/Platform.h"
#include "render/SoundSystem.h"
#include "render/TextureLoader.h"
#include "render/DataFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kWindowWidth = 1024;   // pixels, the game's window
const int kWindowHeight = 768;   // pixels
const float kTimeStep = 0.016f;  // seconds: one update at 60 frames a second
const int kSoundChannels = 32;
const unsigned int kStages[] = {1, 10, 100};

const int kFramesPerRepetition = 40;
const int kUpdatesPerRepetition = 2000;
const int kStartsPerRepetition = 2;
const int kWarmUpFrames = 20;
const int kWarmUpUpdates = 200;

const double kWindowTimeout = 10.0;      // seconds for the benchmark's own window to map
const double kFirstFrameTimeout = 30.0;  // seconds
const double kMenuSettle = 1.0;           // seconds after the first frame, before measuring
const double kMenuSeconds = 10.0;         // seconds of title screen measured

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the whole process (the GL's rasteriser threads too) has used so far.
struct SelfUse {
  long minorFaults;
  double seconds;  // user plus system time
};

SelfUse ReadSelfUse() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return SelfUse{usage.ru_minflt, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// One whole frame per iteration: the display callback (the mode's Draw and the swap)
// and glFinish, with `mode` current and the primitives on `path`. Besides the time, the
// counters tell where it went: the processor time of this process (all its threads)
// and of the X server, and the page faults, each per frame.
void MeasureFrames(benchmark::State& state, CGameMode* mode, PrimitivePath path,
                   const std::string& sample, int server) {
  currentMode = mode;
  SetPrimitivePath(path);
  long faults = 0;
  double processor = 0;
  const ProcessUse serverBefore = ReadProcessUse(server);
  for (auto _ : state) {
    PlaceBenchPointer();
    const SelfUse before = ReadSelfUse();
    const Clock::time_point start = Clock::now();
    OnDisplay();
    glFinish();
    const double seconds = SecondsSince(start);
    const SelfUse after = ReadSelfUse();
    faults += after.minorFaults - before.minorFaults;
    processor += after.seconds - before.seconds;
    state.SetIterationTime(seconds);
    AddSample(sample, seconds);
  }
  const ProcessUse serverAfter = ReadProcessUse(server);
  SetPrimitivePath(PrimitivePath::kShipped);
  currentMode = nullptr;
  const double frames = static_cast<double>(state.iterations());
  state.counters["faults/frame"] = static_cast<double>(faults) / frames;
  state.counters["cpu-ms/frame"] = 1e3 * processor / frames;
  if (serverBefore.known && serverAfter.known)
    state.counters["xserver-ms/frame"] = 1e3 * (serverAfter.seconds - serverBefore.seconds) / frames;
}

// One update of the scene's stage mode (or of its world alone) per iteration, from
// the scene as built; it is put back outside the timing.
void MeasureUpdates(benchmark::State& state, StageScene* scene, bool worldOnly,
                    const std::string& sample) {
  PlaceBenchPointer();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (worldOnly) {
      scene->world.Update(kTimeStep);
    } else {
      scene->mode->Update(kTimeStep);
    }
    const double seconds = SecondsSince(start);
    state.SetIterationTime(seconds);
    AddSample(sample, seconds);
    if (!scene->Intact()) {
      state.SkipWithError("the scene did not stay fully populated");
      break;
    }
    scene->Restore();
  }
}

// Start-up to the first frame of a whole process, one start per iteration. The first
// call starts the program once unmeasured, to bring its libraries into the page cache.
void MeasureStartup(benchmark::State& state, const std::vector<std::string>& argv,
                    const std::string& sample, bool& warm) {
  if (!warm) {
    ProbedProcess process = StartProbed(argv);
    WaitForFirstFrame(process, kFirstFrameTimeout);
    Stop(process);
    warm = true;
  }
  for (auto _ : state) {
    ProbedProcess process = StartProbed(argv);
    const double seconds = WaitForFirstFrame(process, kFirstFrameTimeout);
    Stop(process);
    if (seconds < 0) {
      state.SkipWithError(("no first frame from " + argv[0]).c_str());
      break;
    }
    state.SetIterationTime(seconds);
    AddSample(sample, seconds);
  }
}

// The title screen's processor use: the game's and the X server's user and system
// time over kMenuSeconds, in per cent of one core.
void MeasureMenu(benchmark::State& state, const std::vector<std::string>& argv) {
  const int server = XServerPid();
  for (auto _ : state) {
    ProbedProcess process = StartProbed(argv);
    if (WaitForFirstFrame(process, kFirstFrameTimeout) < 0) {
      Stop(process);
      state.SkipWithError("the game showed no title screen");
      break;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kMenuSettle));
    const ProcessUse gameBefore = ReadProcessUse(process.pid);
    const ProcessUse serverBefore = ReadProcessUse(server);
    const double start = MonotonicSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(kMenuSeconds));
    const ProcessUse gameAfter = ReadProcessUse(process.pid);
    const ProcessUse serverAfter = ReadProcessUse(server);
    const double elapsed = MonotonicSeconds() - start;
    Stop(process);
    if (!gameBefore.known || !gameAfter.known || !serverBefore.known || !serverAfter.known) {
      state.SkipWithError("no processor times in /proc for the game or the X server");
      break;
    }
    state.SetIterationTime(elapsed);
    const double game = 100.0 * (gameAfter.seconds - gameBefore.seconds) / elapsed;
    const double xserver = 100.0 * (serverAfter.seconds - serverBefore.seconds) / elapsed;
    const double faults = (gameAfter.minorFaults - gameBefore.minorFaults) / elapsed;
    SetFigure("menu-cpu%/game", game);
    SetFigure("menu-cpu%/xserver", xserver);
    SetFigure("menu-faults/s", faults);
    state.counters["game%"] = game;
    state.counters["xserver%"] = xserver;
    state.counters["faults/s"] = faults;
  }
}

// The game's window, as "-window -novsync" opens it, with the shell's callbacks and
// its beam texture, and the sound system as start-up makes it. False when the window
// did not get its size.
bool OpenGameWindow() {
  InitWindow(false, false, true);
  glutSetCursor(GLUT_CURSOR_NONE);
  glutReshapeFunc(OnReshape);
  glutDisplayFunc(OnDisplay);
  // Let the window map and get its first reshape.
  const double deadline = MonotonicSeconds() + kWindowTimeout;
  while (viewState.width != kWindowWidth || viewState.height != kWindowHeight) {
    if (MonotonicSeconds() > deadline) return false;
    glutMainLoopEvent();
  }
  viewState.beamTexture = CreateTexture(kBeamPictureFile);
  SoundSystemCreate(&soundSystem);
  if (soundSystem && soundSystem->Init(kSoundChannels, SOUND_INIT_NORMAL, nullptr) != SOUND_OK) {
    soundSystem->Release();
    soundSystem = nullptr;
  }
  return true;
}

// The picture of one frame of `mode`, drawn in the display callback's frame state but
// not swapped, with the random sequence started afresh (the cursor glow flickers), into
// `pixels` (kept for the whole run, like every large buffer here: CapturedFrame.cpp).
void FramePixels(CGameMode* mode, PrimitivePath path, std::vector<unsigned char>& pixels) {
  SetPrimitivePath(path);
  PlaceBenchPointer();
  std::srand(1);
  BeginFrame();
  mode->Draw();
  glFinish();
  pixels.resize(static_cast<size_t>(kWindowWidth) * kWindowHeight * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  SetPrimitivePath(PrimitivePath::kShipped);
}

// How many pixels of the stage-100 frame the shipped beam frame draws otherwise than
// the literal one, and by how much at most (0 to 255 in a channel).
void ComparePictures(CGameMode* mode) {
  static std::vector<unsigned char> shipped;
  static std::vector<unsigned char> literal;
  FramePixels(mode, PrimitivePath::kShipped, shipped);
  FramePixels(mode, PrimitivePath::kLiteral, literal);
  double changed = 0;
  int largest = 0;
  for (size_t p = 0; p < shipped.size(); p += 4) {
    int difference = 0;
    for (size_t c = p; c < p + 3; ++c) difference = std::max(difference, std::abs(shipped[c] - literal[c]));
    if (difference > 0) ++changed;
    largest = std::max(largest, difference);
  }
  SetFigure("pixels-changed@100", changed);
  SetFigure("pixel-change-max@100", largest);
}

const char* GlString(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "unknown";
}

bool HasFlag(int argc, char** argv, const char* prefix) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the game's start-up sets it.
  GetPlatform()->KeepLargeBlocksInHeap();
  // Initialize takes the flags it knows out of argv.
  const bool toFile = HasFlag(argc, argv, "--benchmark_out=");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (chdir(TETHERMOON_SOURCE_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", TETHERMOON_SOURCE_DIR);
    return 1;
  }

  if (!OpenGameWindow()) {
    std::fprintf(stderr, "the %dx%d window did not appear (is the X screen large enough?)\n",
                 kWindowWidth, kWindowHeight);
    return 1;
  }
  PlaceBenchPointer();
  const int kStageCount = static_cast<int>(std::size(kStages));
  std::unique_ptr<StageScene> scenes[std::size(kStages)];
  for (int i = 0; i < kStageCount; ++i) scenes[i] = std::make_unique<StageScene>(soundSystem, kStages[i]);
  StageScene& full = *scenes[kStageCount - 1];
  StarsScene stars(full.world);
  std::string error;
  CCapturedFrameMode limitRings(full.mode, CCapturedFrameMode::kPerRing, error);
  CCapturedFrameMode limitBatch(full.mode, CCapturedFrameMode::kOneBatch, error);
  if (!error.empty()) {
    std::fprintf(stderr, "capturing the stage-100 frame: %s\n", error.c_str());
    return 1;
  }

  benchmark::AddCustomContext("gl_renderer", GlString(GL_RENDERER));
  benchmark::AddCustomContext("gl_version", GlString(GL_VERSION));
  benchmark::AddCustomContext("window", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight));
  benchmark::AddCustomContext("frame@100_vertices", std::to_string(limitRings.VertexCount()));
  benchmark::AddCustomContext("limit-rings@100_batches", std::to_string(limitRings.BatchCount()));
  benchmark::AddCustomContext("limit-batch@100_batches", std::to_string(limitBatch.BatchCount()));

  // Frames: the stages, then the references on the stage-100 scene.
  struct FrameScene {
    std::string name;
    CGameMode* mode;
    PrimitivePath path;
  };
  std::vector<FrameScene> frames;
  for (int i = 0; i < kStageCount; ++i)
    frames.push_back({"frame@" + std::to_string(kStages[i]), scenes[i]->mode, PrimitivePath::kShipped});
  frames.push_back({"empty", nullptr, PrimitivePath::kShipped});
  frames.push_back({"stars@100", &stars.mode, PrimitivePath::kShipped});
  frames.push_back({"literal@100", full.mode, PrimitivePath::kLiteral});
  frames.push_back({"limit-rings@100", &limitRings, PrimitivePath::kShipped});
  frames.push_back({"limit-batch@100", &limitBatch, PrimitivePath::kShipped});

  // Warm up every scene outside the measurement (shader variants, caches, pages).
  for (const FrameScene& f : frames) {
    currentMode = f.mode;
    SetPrimitivePath(f.path);
    for (int k = 0; k < kWarmUpFrames; ++k) {
      OnDisplay();
      glFinish();
    }
  }
  SetPrimitivePath(PrimitivePath::kShipped);
  currentMode = nullptr;
  ComparePictures(full.mode);
  for (auto& scene : scenes) {
    for (int k = 0; k < kWarmUpUpdates; ++k) {
      scene->mode->Update(kTimeStep);
      scene->Restore();
    }
  }

  const int server = XServerPid();
  for (const FrameScene& f : frames) {
    benchmark::RegisterBenchmark(f.name.c_str(),
                                 [f, server](benchmark::State& state) {
                                   MeasureFrames(state, f.mode, f.path, f.name, server);
                                 })
        ->UseManualTime()
        ->Iterations(kFramesPerRepetition)
        ->Unit(benchmark::kMillisecond);
  }
  for (int i = 0; i < kStageCount; ++i) {
    const std::string name = "update@" + std::to_string(kStages[i]);
    StageScene* scene = scenes[i].get();
    benchmark::RegisterBenchmark(name.c_str(),
                                 [scene, name](benchmark::State& state) { MeasureUpdates(state, scene, false, name); })
        ->UseManualTime()
        ->Iterations(kUpdatesPerRepetition)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("world-update@100",
                               [&full](benchmark::State& state) { MeasureUpdates(state, &full, true, "world-update@100"); })
      ->UseManualTime()
      ->Iterations(kUpdatesPerRepetition)
      ->Unit(benchmark::kMicrosecond);

  const std::vector<std::string> game = {TETHERMOON_GAME_BINARY, "-window", "-novsync"};
  const std::vector<std::string> empty = {TETHERMOON_EMPTY_WINDOW_BINARY};
  bool gameWarm = false;
  bool emptyWarm = false;
  benchmark::RegisterBenchmark("startup/game", [&](benchmark::State& state) {
    MeasureStartup(state, game, "startup/game", gameWarm);
  })
      ->UseManualTime()
      ->Iterations(kStartsPerRepetition)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("startup/empty", [&](benchmark::State& state) {
    MeasureStartup(state, empty, "startup/empty", emptyWarm);
  })
      ->UseManualTime()
      ->Iterations(kStartsPerRepetition)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("menu-cpu", [&game](benchmark::State& state) { MeasureMenu(state, game); })
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(1)
      ->Unit(benchmark::kSecond);

  // Colour only for a terminal; the table is tabular either way.
  SummaryConsoleReporter console(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                       : benchmark::ConsoleReporter::OO_Tabular);
  SummaryJsonReporter json;
  benchmark::RunSpecifiedBenchmarks(&console, toFile ? &json : nullptr);
  benchmark::Shutdown();
  return 0;
}
