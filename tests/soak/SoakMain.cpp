// The soak's player: plays the game given with --binary for --seconds with random
// input, then prints what it sent and saw. Status 0 when the run passed.
//   soak_driver --binary PATH [--seconds N] [--seed N] [--stderr FILE] [--env NAME=VALUE]... [--memory]
// --memory judges resident memory: after the warm-up (the first fifth of the run) its
// trend may rise by at most 2 MiB.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SoakDriver.h"

namespace {

const double kMaxRiseKib = 2048.0;   // 2 MiB

double Mib(double kib) { return kib / 1024.0; }

int Usage() {
  std::fprintf(stderr, "usage: soak_driver --binary PATH [--seconds N] [--seed N] [--stderr FILE] [--env NAME=VALUE]... [--memory]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  bool judgeMemory = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last is not given one, so it falls through to Usage.
    const bool hasValue = i + 1 < argc;
    if (arg == "--binary" && hasValue) {
      options.binary = argv[++i];
    } else if (arg == "--seconds" && hasValue) {
      // atof gives 0 for text that is not a number, which the check after the loop rejects.
      options.seconds = std::atof(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--stderr" && hasValue) {
      options.stderrCopy = argv[++i];
    } else if (arg == "--env" && hasValue && std::strchr(argv[i + 1], '=')) {
      const std::string setting = argv[++i];
      const size_t equals = setting.find('=');
      options.env.push_back({setting.substr(0, equals), setting.substr(equals + 1)});
    } else if (arg == "--memory") {
      judgeMemory = true;
    } else {
      return Usage();
    }
  }
  // Written as a negated comparison so that a NaN duration is rejected as well as zero and
  // negatives.
  if (options.binary.empty() || !(options.seconds > 0)) return Usage();

  SoakDriver driver(options);
  SoakReport report = driver.Run();

  std::printf("soak: %s for %.0f s, seed %u\n", options.binary.c_str(), options.seconds, options.seed);
  std::printf("  inputs sent: %ld (%ld drags, %ld of them out of the window and back; %ld clicks, %ld key taps,"
              " the rest pointer moves)\n",
              report.inputs, report.drags, report.dragsOutside, report.clicks, report.keys);
  std::printf("  title screen: %ld stage changes, %ld stages started (highest %d); %ld left with Escape\n",
              report.stageChanges, report.stagesStarted, report.highestStage, report.stagesLeft);
  // With the first fifth that the header describes, a 300 s run warms up for 60 s.
  const double warmUp = options.seconds * kSoakWarmUpShare;
  const MemorySample* afterWarmUp = nullptr;
  // The first sample whose time reaches the warm-up supplies the printed starting value and shows
  // that some sample lies past it.
  for (const MemorySample& s : report.memory) {
    if (s.seconds >= warmUp) {
      afterWarmUp = &s;
      break;
    }
  }
  if (afterWarmUp) {
    // The rise is in KiB, like the samples; report.memory cannot be empty here, so back() has an
    // element.
    const double rise = MemoryRise(report.memory, warmUp);
    std::printf("  resident memory: %.1f MiB after the warm-up (%.0f s), %.1f MiB at the end; trend %+.2f MiB over %zu samples\n",
                Mib(afterWarmUp->kib), warmUp, Mib(report.memory.back().kib), Mib(rise), report.memory.size());
    // Without --memory the trend is only printed; with it, a rise of 2100 KiB (2.05 MiB) is a
    // failure and 2048 KiB is not.
    if (judgeMemory && rise > kMaxRiseKib) {
      char text[96];
      std::snprintf(text, sizeof text, "resident memory trends upwards by %.2f MiB after the warm-up", Mib(rise));
      report.failures.push_back(text);
    }
  } else if (judgeMemory) {
    // With --memory, a run too short to sample past the warm-up fails rather than passing
    // unjudged.
    report.failures.push_back("no memory samples after the warm-up");
  }
  std::printf("  exit status: %d\n", report.exitStatus);
  for (const std::string& failure : report.failures) std::printf("  FAILED %s\n", failure.c_str());
  std::printf("  %s\n", report.failures.empty() ? "passed" : "failed");
  // Only the failures decide the status; the game's exit status is printed here, not judged.
  return report.failures.empty() ? 0 : 1;
}
