/*
 * Starts a server as the leader of a new session, sends its output to a log file in a temporary
 * folder, and ends its whole group when the object goes. The constructor forks, optionally after
 * making a pipe whose write end's number goes on the command line after -displayfd. Running reaps
 * the leader without blocking and remembers that it ended; WaitForLog and the destructor both rely
 * on that.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "Eventually.h"

namespace {
const double kGraceSeconds = 3.0;  // between SIGTERM and SIGKILL to the group
const double kPollSeconds = 0.05;
}  // namespace

ServerProcess::ServerProcess(const Options& options) {
  workingDirectory = options.workingDirectory.empty() ? MakeTempDir() : options.workingDirectory;
  logPath = MakeTempDir() + "/log";
  int fds[2] = {-1, -1};
  // When pipe fails the object has no process: pid stays -1, so Running is false and the
  // destructor returns early.
  if (options.passDisplayFd && pipe(fds) != 0) return;

  std::vector<std::string> args = options.argv;
  if (options.passDisplayFd) {
    args.push_back("-displayfd");
    args.push_back(std::to_string(fds[1]));
  }
  pid = fork();
  if (pid == 0) {
    setsid();
    if (options.passDisplayFd) close(fds[0]);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ExecChild(log, log, options.env, workingDirectory, args);
  }
  if (options.passDisplayFd) {
    // The parent closes its copy of the write end so that read sees end-of-file once the server
    // closes its own.
    close(fds[1]);
    displayPipe = fds[0];
  }
}

ServerProcess::~ServerProcess() {
  if (displayPipe >= 0) close(displayPipe);
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  // The group outlives its leader while a helper of it runs: wait for the group, reaping
  // the leader meanwhile.
  Eventually(kGraceSeconds, [this] {
    Running();
    return kill(-pid, 0) != 0;
  }, kPollSeconds);
  kill(-pid, SIGKILL);
  // Reaps the leader if Running never saw it end.
  if (!ended) waitpid(pid, nullptr, 0);
}

bool ServerProcess::Running() {
  if (ended || pid <= 0) return false;
  if (waitpid(pid, nullptr, WNOHANG) == pid) ended = true;
  return !ended;
}

std::string ServerProcess::Log() const {
  std::ifstream in(logPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ServerProcess::WaitForLog(const std::string& text, double seconds) {
  bool logged = false;
  Eventually(seconds, [&] {
    logged = Log().find(text) != std::string::npos;
    return logged || !Running();
  }, kPollSeconds);
  return logged;
}

std::string ServerProcess::WaitForDisplay(double seconds) {
  if (displayPipe < 0) return std::string();
  std::string number;
  bool written = false;
  // Each look waits on the pipe itself, up to kPollSeconds, for the next character.
  Eventually(seconds, [&] {
    pollfd ready = {displayPipe, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(kPollSeconds * 1000)) <= 0) return false;
    char c;
    if (read(displayPipe, &c, 1) != 1) return true;  // the server closed it without a number
    written = c == '\n';
    if (!written) number += c;
    return written;
  }, 0);
  // For example, the characters '1', '2' and '\n' give ":12".
  return written ? ":" + number : std::string();
}
