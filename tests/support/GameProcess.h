#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The real game binary, started as a child process for end-to-end tests. Standard
// output and error go to files (not a terminal). The process is killed when the object
// goes out of scope, unless it has ended.
class GameProcess {
 public:
  struct Options {
    std::vector<std::string> args;                        // after the program name
    std::vector<std::pair<std::string, std::string>> env; // set (empty value: unset)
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
