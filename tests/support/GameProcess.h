#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "ChildProcess.h"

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

// Options for starting the game silently on SDL's dummy driver, with `args`.
GameProcess::Options QuietGame(std::vector<std::string> args = {"-window"});
