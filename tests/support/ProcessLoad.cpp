#include "ProcessLoad.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Eventually.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number after `field` (its name with the colon) in a /proc status file; -1 when
// the file or the field is missing.
long StatusNumber(const std::string& path, const char* field) {
  std::ifstream status(path);
  const size_t length = std::strlen(field);
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length);
  }
  return -1;
}

}  // namespace

long StatusKib(pid_t pid, const char* field) {
  return StatusNumber("/proc/" + std::to_string(pid) + "/status", field);
}

ProcessUse ReadProcessUse(pid_t pid) {
  ProcessUse use;
  const std::string folder = "/proc/" + std::to_string(pid);
  // "pid (name) state ppid ...": utime and stime are the 14th and 15th fields, the 12th
  // and 13th after the name, which may hold spaces and parentheses.
  const std::string stat = ReadFile(folder + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return use;
  std::istringstream fields(stat.substr(close + 1));
  const int kFieldsBeforeUserTime = 11;  // state to cmajflt
  std::string skipped;
  for (int i = 0; i < kFieldsBeforeUserTime; ++i) fields >> skipped;
  long userTicks = -1, systemTicks = -1;
  if (!(fields >> userTicks >> systemTicks)) return use;
  use.processorSeconds = static_cast<double>(userTicks + systemTicks) / sysconf(_SC_CLK_TCK);
  // The main thread's task has the process's own id.
  use.mainThreadWakeUps =
      StatusNumber(folder + "/task/" + std::to_string(pid) + "/status", "voluntary_ctxt_switches:");
  return use;
}

ProcessLoad MeasureLoad(pid_t pid, double seconds) {
  const ProcessUse before = ReadProcessUse(pid);
  const auto start = std::chrono::steady_clock::now();
  Pause(seconds);
  const ProcessUse after = ReadProcessUse(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ProcessLoad load;
  load.ofACore = (after.processorSeconds - before.processorSeconds) / wall;
  load.wakeUpsPerSecond = (after.mainThreadWakeUps - before.mainThreadWakeUps) / wall;
  return load;
}
