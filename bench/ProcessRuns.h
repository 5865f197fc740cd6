#pragma once

#include <string>
#include <vector>

// Whole-process measurements: a program started with the first-frame probe preloaded
// (FirstFrameProbe.cpp), which reports the moment its first buffer swap reached the
// X server. Programs run with the benchmark's own environment (its X server, software
// GL, SDL's dummy audio driver) in the source tree, where the game finds data/.

struct ProbedProcess {
  int pid = -1;
  int probeFd = -1;      // read end of the probe's pipe
  double startedAt = 0;  // seconds on CLOCK_MONOTONIC, just before the process was started
};

// Starts `argv` (the program first). pid is -1 when it could not be started.
ProbedProcess StartProbed(const std::vector<std::string>& argv);
// Waits up to `timeout` seconds for the first frame; returns the seconds from the start
// to it, or a negative value when none came (the process ended or the time ran out).
double WaitForFirstFrame(ProbedProcess& process, double timeout);
// Kills the process, reaps it, and gives the X server a moment to forget its window.
void Stop(ProbedProcess& process);

// What /proc/PID/stat tells of a process so far.
struct ProcessUse {
  bool known = false;      // false when it could not be read
  double seconds = 0;      // user plus system time
  double minorFaults = 0;  // page faults served without reading from disk
};
ProcessUse ReadProcessUse(int pid);
// The process id of the X server named by DISPLAY, from its lock file; -1 if unknown.
int XServerPid();

// Seconds on CLOCK_MONOTONIC.
double MonotonicSeconds();
