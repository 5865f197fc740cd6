#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// Variables set in a started process's environment; an empty value unsets one.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Sets each variable of `env` in this process's environment, or unsets it for an empty
// value.
void ApplyEnvironment(const Environment& env);

// In a child between fork and exec: standard input from /dev/null, standard output and
// error to the open files `out` and `err`, `env` applied, `cwd` entered, then `argv`
// run (a name without a slash is looked up on PATH). Never returns: 126 when the folder
// cannot be entered, 127 when nothing could be run.
[[noreturn]] void ExecChild(int out, int err, const Environment& env, const std::string& cwd,
                            const std::vector<std::string>& argv);

// The real game binary, started as a child process for end-to-end tests. Standard
// output and error go to files (not a terminal). The process is killed when the object
// goes out of scope, unless it has ended.
class GameProcess {
 public:
  struct Options {
    std::vector<std::string> args;                        // after the program name
    Environment env;                                       // set (empty value: unset)
    std::string workingDirectory;                         // default: the source tree
    std::string binary;                                   // default: build/tethermoon
  };

  explicit GameProcess(const Options& options);
  ~GameProcess();

  // Waits until the process has ended or `seconds` have passed; true when it ended.
  bool WaitForExit(double seconds);
  // The exit status once ended normally; -1 for a signal or while running.
  int ExitStatus() const;
  // The signal that ended it, 0 if none.
  int TermSignal() const;
  bool Running();
  void Signal(int signal);

  std::string Stdout() const;
  std::string Stderr() const;
  pid_t Pid() const { return pid; }

 private:
  pid_t pid = -1;
  int status = 0;
  bool ended = false;
  std::string stdoutPath;
  std::string stderrPath;
};

// The path of the built game.
std::string GameBinary();
// Runs a shell command; returns its standard output. `status` receives its exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);
// A fresh empty temporary folder.
std::string MakeTempDir();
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
