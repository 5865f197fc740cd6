#pragma once

#include <sys/types.h>

// What a running process costs, read from /proc: its memory, its processor time and its
// main thread's wake-ups.

// A memory figure of process `pid` from /proc/PID/status, in KiB: `field` is its name
// with the colon, e.g. "VmRSS:" (resident now) or "VmHWM:" (peak resident); -1 when
// unknown.
long StatusKib(pid_t pid, const char* field);

// What process `pid` has used since it began, from /proc: negative figures when it is
// gone.
struct ProcessUse {
  double processorSeconds = -1;  // user and system time of all its threads
  long mainThreadWakeUps = -1;   // voluntary context switches of its main thread
};
ProcessUse ReadProcessUse(pid_t pid);

// How busy process `pid` is while the test waits `seconds`: its share of one core
// (processor time over wall time) and its main thread's wake-ups a second.
struct ProcessLoad {
  double ofACore = 0;
  double wakeUpsPerSecond = 0;
};
ProcessLoad MeasureLoad(pid_t pid, double seconds);
