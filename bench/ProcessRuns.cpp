/*
 * Times a program from spawn to its first frame. It starts the program with a preloaded library
 * that writes a 64-bit nanosecond timestamp into a pipe. The calls go in order: StartProbed fills
 * a ProbedProcess with the pid, the pipe's read end and the start time. WaitForFirstFrame polls
 * that pipe, and Stop closes it, kills and reaps the child. ReadProcessUse reads a pid's CPU time
 * and minor faults from /proc. XServerPid finds the display server's pid so that its use can be
 * read the same way.
 */
#include "ProcessRuns.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// dup2 in the child places the pipe's write end here, and the environment variable set below names
// this number.
const int kProbeFd = 100;  // the descriptor the probe writes to, in the child
const auto kSettle = std::chrono::milliseconds(150);  // after a kill, before the next run

}  // namespace

double MonotonicSeconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

ProbedProcess StartProbed(const std::vector<std::string>& argv) {
  ProbedProcess process;
  int fds[2];
  // On failure pid stays -1, so WaitForFirstFrame returns -1 at once and Stop does nothing.
  if (pipe2(fds, O_CLOEXEC) != 0) return process;

  // The environment as it is, with the probe preloaded and told where to write.
  std::vector<std::string> env;
  // Inherited LD_PRELOAD and probe-descriptor entries are dropped, so the child sees only the
  // values added below.
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "TETHERMOON_FIRST_FRAME_FD=", 26) != 0)
      env.push_back(*e);
  }
  env.push_back(std::string("LD_PRELOAD=") + TETHERMOON_PROBE_LIBRARY);
  env.push_back("TETHERMOON_FIRST_FRAME_FD=" + std::to_string(kProbeFd));
  std::vector<char*> envp;
  // These pointers point into env's strings, which stay alive until posix_spawn has returned.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The arguments are copied because the spawn needs non-const char pointers.
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe was made with O_CLOEXEC, so both original ends close at exec. The dup2 copy at
  // kProbeFd does not carry that flag and stays open.
  posix_spawn_file_actions_adddup2(&actions, fds[1], kProbeFd);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, TETHERMOON_SOURCE_DIR);

  pid_t pid = -1;
  // Taken before the spawn, so the measured time includes the spawn and the exec.
  process.startedAt = MonotonicSeconds();
  const int result = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Once the parent's write end is closed, a child that exits without writing makes poll report a
  // hang-up. read then returns 0, giving -1 instead of waiting out the timeout.
  close(fds[1]);
  if (result != 0) {
    close(fds[0]);
    return process;
  }
  process.pid = pid;
  process.probeFd = fds[0];
  return process;
}

double WaitForFirstFrame(ProbedProcess& process, double timeout) {
  if (process.pid < 0) return -1.0;
  pollfd wait = {process.probeFd, POLLIN, 0};
  // The timeout goes from seconds to milliseconds, e.g. 2.5 becomes 2500. A timeout (0) or an
  // error (-1) gives -1.
  if (poll(&wait, 1, static_cast<int>(timeout * 1000)) != 1) return -1.0;
  int64_t nanoseconds = 0;
  if (read(process.probeFd, &nanoseconds, sizeof nanoseconds) != sizeof nanoseconds) return -1.0;
  // The value is read as nanoseconds on startedAt's clock, e.g. 13.2e9 ns with startedAt 12.5
  // gives 0.7 s.
  return static_cast<double>(nanoseconds) * 1e-9 - process.startedAt;
}

void Stop(ProbedProcess& process) {
  // Both fields are reset, so a second Stop on the same process does nothing.
  if (process.probeFd >= 0) close(process.probeFd);
  process.probeFd = -1;
  if (process.pid > 0) {
    kill(process.pid, SIGKILL);
    // waitpid blocks until the kill has taken effect and leaves no zombie behind.
    waitpid(process.pid, nullptr, 0);
    std::this_thread::sleep_for(kSettle);
  }
  process.pid = -1;
}

ProcessUse ReadProcessUse(int pid) {
  ProcessUse use;
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(file, text)) return use;
  // The command name (field 2) is in parentheses and may hold spaces: count from its end.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return use;
  std::istringstream fields(text.substr(close + 2));
  // From field 3 on: minflt is field 10, utime and stime are fields 14 and 15.
  std::vector<unsigned long long> values;
  std::string field;
  // Reads fields 3 to 15, thirteen values in all. A shorter line stops early and fails the size
  // check below.
  for (int n = 3; n <= 15 && fields >> field; ++n) values.push_back(std::strtoull(field.c_str(), nullptr, 10));
  if (values.size() != 13) return use;
  use.known = true;
  use.minorFaults = static_cast<double>(values[10 - 3]);
  // utime and stime are in clock ticks, e.g. 150 + 50 ticks at 100 per second give 2.0 s.
  use.seconds = static_cast<double>(values[14 - 3] + values[15 - 3]) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return use;
}

int XServerPid() {
  const char* display = std::getenv("DISPLAY");
  if (!display) return -1;
  // The number after the last colon names the display, e.g. ":0.0" gives atoi 0, since atoi stops
  // at the dot, and so /tmp/.X0-lock.
  const char* colon = std::strrchr(display, ':');
  if (!colon) return -1;
  const int number = std::atoi(colon + 1);
  std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
  int pid = -1;
  // The lock file holds the pid as text, and >> skips any leading spaces.
  if (!(lock >> pid)) return -1;
  return pid;
}
