// The benchmarks of the real game (make bench): the stage mode's update and the whole
// frame at stages 1, 10 and 100, the references of the stage-100 frame, start-up to
// the first frame, and the title screen's processor use, in the game's 1024 by 768
// window. With --full-screen, the stage-100 frame alone in the game's full screen: the
// 4:3 field of a window the size of the X screen. GLUT gives a process one game
// window, so the two are two runs of the program. Run under a virtual X server with
// software GL; see docs/performance.md.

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
#include "ReadBackMode.h"
#include "Scenes.h"
#include "app/Field.h"
#include "app/FrameLoop.h"
#include "app/GameWindow.h"
#include "app/Startup.h"
#include "modes/TethermoonMode.h"
#include "platform/Platform.h"
#include "shared/ViewState.h"

namespace {

using Clock = std::chrono::steady_clock;

const float kTimeStep = 0.016f;  // seconds: one update at 60 frames a second
const unsigned int kStages[] = {1, 10, 100};
const char kFullScreenFlag[] = "--full-screen";
const int kBytesPerPixel = 4;  // RGBA, as read back

const int kFramesPerRepetition = 40;
const int kUpdatesPerRepetition = 2000;
const int kStartsPerRepetition = 2;
const int kWarmUpFrames = 20;
const int kWarmUpUpdates = 200;

const double kWindowTimeout = 10.0;      // seconds for the benchmark's own window to get its size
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

// The game's window as the game opens it with "-novsync", and with "-window" unless
// `fullScreen`: start-up's own steps in start-up's order, with the view's callbacks but
// neither the frame loop nor the input. Returns once a reshape has given the view its
// size, the whole kWindowWidth by kWindowHeight window or, in full screen, the field
// of a window the size of the screen; false when that did not happen in time.
bool OpenBenchWindow(bool fullScreen) {
  InitWindow(fullScreen, false, true);
  glutSetCursor(GLUT_CURSOR_NONE);
  LoadBeamTexture();
  OpenSoundSystem();
  RegisterViewCallbacks();
  const int width = fullScreen ? glutGet(GLUT_SCREEN_WIDTH) : kWindowWidth;
  const int height = fullScreen ? glutGet(GLUT_SCREEN_HEIGHT) : kWindowHeight;
  const Field view = fullScreen ? FieldForWindow(width, height) : Field{0, 0, width, height};
  const double deadline = MonotonicSeconds() + kWindowTimeout;
  while (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height ||
         viewState.width != static_cast<float>(view.width) ||
         viewState.height != static_cast<float>(view.height)) {
    if (MonotonicSeconds() > deadline) return false;
    glutMainLoopEvent();
  }
  return true;
}

// The rectangle the frame is drawn in, as the reshape set it: x, y (from the window's
// bottom-left corner), width, height, in pixels.
struct Viewport {
  GLint x, y, width, height;
};

Viewport CurrentViewport() {
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  return Viewport{v[0], v[1], v[2], v[3]};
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
  const Viewport view = CurrentViewport();
  pixels.resize(static_cast<size_t>(view.width) * view.height * kBytesPerPixel);
  glReadBuffer(GL_BACK);
  glReadPixels(view.x, view.y, view.width, view.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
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
  for (size_t p = 0; p < shipped.size(); p += kBytesPerPixel) {
    int difference = 0;
    for (size_t c = p; c < p + 3; ++c) difference = std::max(difference, std::abs(shipped[c] - literal[c]));
    if (difference > 0) ++changed;
    largest = std::max(largest, difference);
  }
  SetFigure("pixels-changed@100", changed);
  SetFigure("pixel-change-max@100", largest);
}

// How many pixels of one frame of `mode` outside the view are not black: the black
// around the full-screen field, which the frame's clear alone must leave there.
void CountLitOutsideView(CGameMode* mode) {
  static std::vector<unsigned char> pixels;
  PlaceBenchPointer();
  BeginFrame();
  mode->Draw();
  glFinish();
  const Viewport view = CurrentViewport();
  const int width = glutGet(GLUT_WINDOW_WIDTH);
  const int height = glutGet(GLUT_WINDOW_HEIGHT);
  pixels.resize(static_cast<size_t>(width) * height * kBytesPerPixel);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  double lit = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x >= view.x && x < view.x + view.width && y >= view.y && y < view.y + view.height) continue;
      const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * kBytesPerPixel];
      if (p[0] || p[1] || p[2]) ++lit;
    }
  }
  SetFigure("lit-outside-view@100", lit);
}

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The window and the view the frames are measured in, as GLUT and the reshape report
// them, in the run's context.
void AddViewContext() {
  const Viewport view = CurrentViewport();
  benchmark::AddCustomContext("window", Size(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)));
  benchmark::AddCustomContext("view", Size(static_cast<int>(viewState.width), static_cast<int>(viewState.height)));
  benchmark::AddCustomContext("viewport", std::to_string(view.x) + " " + std::to_string(view.y) + " " +
                                              Size(view.width, view.height));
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

// True when `flag` is among the arguments; takes every copy of it out of argv.
bool TakeFlag(int& argc, char** argv, const char* flag) {
  bool found = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) {
      found = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return found;
}

// One frame benchmark: `mode` drawn with the primitives on `path`.
struct FrameScene {
  std::string name;
  CGameMode* mode;
  PrimitivePath path;
};

// Warms every scene up outside the measurement (shader variants, caches, pages), then
// registers a frame benchmark for each.
void RegisterFrames(const std::vector<FrameScene>& frames) {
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
}

void RunBenchmarks(bool toFile) {
  // Colour only for a terminal; the table is tabular either way.
  SummaryConsoleReporter console(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                       : benchmark::ConsoleReporter::OO_Tabular);
  SummaryJsonReporter json;
  benchmark::RunSpecifiedBenchmarks(&console, toFile ? &json : nullptr);
}

// The stage-100 frame in full screen: alone, read back from the view, and the empty
// frame beside it.
bool RunFullScreen(bool toFile) {
  StageScene full(soundSystem, kStages[std::size(kStages) - 1]);
  CReadBackMode readBack(full.mode);
  RegisterFrames({{"empty", nullptr, PrimitivePath::kShipped},
                  {"frame@100", full.mode, PrimitivePath::kShipped},
                  {"frame+readback@100", &readBack, PrimitivePath::kShipped}});
  CountLitOutsideView(full.mode);
  RunBenchmarks(toFile);
  return true;
}

bool RunWindow(bool toFile) {
  const int kStageCount = static_cast<int>(std::size(kStages));
  std::unique_ptr<StageScene> scenes[std::size(kStages)];
  for (int i = 0; i < kStageCount; ++i) scenes[i] = std::make_unique<StageScene>(soundSystem, kStages[i]);
  StageScene& full = *scenes[kStageCount - 1];
  StarsScene stars(full.world);
  CReadBackMode readBack(full.mode);
  std::string error;
  CCapturedFrameMode limitRings(full.mode, CCapturedFrameMode::kPerRing, error);
  CCapturedFrameMode limitBatch(full.mode, CCapturedFrameMode::kOneBatch, error);
  if (!error.empty()) {
    std::fprintf(stderr, "capturing the stage-100 frame: %s\n", error.c_str());
    return false;
  }

  benchmark::AddCustomContext("frame@100_vertices", std::to_string(limitRings.VertexCount()));
  benchmark::AddCustomContext("limit-rings@100_batches", std::to_string(limitRings.BatchCount()));
  benchmark::AddCustomContext("limit-batch@100_batches", std::to_string(limitBatch.BatchCount()));

  // Frames: the stages, then the references on the stage-100 scene.
  std::vector<FrameScene> frames;
  for (int i = 0; i < kStageCount; ++i)
    frames.push_back({"frame@" + std::to_string(kStages[i]), scenes[i]->mode, PrimitivePath::kShipped});
  frames.push_back({"frame+readback@100", &readBack, PrimitivePath::kShipped});
  frames.push_back({"empty", nullptr, PrimitivePath::kShipped});
  frames.push_back({"stars@100", &stars.mode, PrimitivePath::kShipped});
  frames.push_back({"literal@100", full.mode, PrimitivePath::kLiteral});
  frames.push_back({"limit-rings@100", &limitRings, PrimitivePath::kShipped});
  frames.push_back({"limit-batch@100", &limitBatch, PrimitivePath::kShipped});
  RegisterFrames(frames);
  ComparePictures(full.mode);
  for (auto& scene : scenes) {
    for (int k = 0; k < kWarmUpUpdates; ++k) {
      scene->mode->Update(kTimeStep);
      scene->Restore();
    }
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

  RunBenchmarks(toFile);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the game's start-up sets it.
  GetPlatform()->KeepLargeBlocksInHeap();
  const bool fullScreen = TakeFlag(argc, argv, kFullScreenFlag);
  // Initialize takes the flags it knows out of argv.
  const bool toFile = HasFlag(argc, argv, "--benchmark_out=");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (chdir(TETHERMOON_SOURCE_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", TETHERMOON_SOURCE_DIR);
    return 1;
  }

  if (!OpenBenchWindow(fullScreen)) {
    std::fprintf(stderr, "the game's %s did not get its size (is the X screen large enough?)\n",
                 fullScreen ? "full-screen window" : "window");
    return 1;
  }
  PlaceBenchPointer();
  benchmark::AddCustomContext("gl_renderer", GlString(GL_RENDERER));
  benchmark::AddCustomContext("gl_version", GlString(GL_VERSION));
  AddViewContext();
  const bool ran = fullScreen ? RunFullScreen(toFile) : RunWindow(toFile);
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
