#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "ChildProcess.h"

// A display or sound server that a test starts itself: it leads a process group of its
// own (setsid), so that the helpers it starts (Xwayland, a session bus's daemons) go
// with it; its standard output and error go to one log file; and the whole group is
// ended with the object, however the test ends.
class ServerProcess {
 public:
  struct Options {
    std::vector<std::string> argv;                          // the program and its arguments
    Environment env;                                        // set (empty value: unset)
    std::string workingDirectory;                           // default: a fresh temporary folder
    bool passDisplayFd = false;  // append "-displayfd N": the server writes its display number to N
  };

  explicit ServerProcess(const Options& options);
  // SIGTERM to the whole group, SIGKILL to what is left after a grace period.
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // True while the group's leader runs.
  bool Running();
  pid_t Pid() const { return pid; }
  std::string Log() const;
  const std::string& WorkingDirectory() const { return workingDirectory; }
  // Waits up to `seconds` until the log holds `text`; false when it never did or the
  // server ended first.
  bool WaitForLog(const std::string& text, double seconds);
  // With passDisplayFd: waits up to `seconds` for the display number the server wrote,
  // and returns it as ":N"; empty when none came.
  std::string WaitForDisplay(double seconds);

 private:
  pid_t pid = -1;
  bool ended = false;
  int displayPipe = -1;  // read end, with passDisplayFd
  std::string logPath;
  std::string workingDirectory;
};
