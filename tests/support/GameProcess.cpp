/*
 * Runs the game as a forked child whose output goes to files in a fresh temporary directory, and
 * detects its end by polling waitpid without blocking. Running reaps the child and records its
 * status once. ExitStatus, TermSignal and Signal rely on the ended flag it sets, and the
 * destructor kills and reaps a child that has not been seen to end.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "Eventually.h"

namespace {

const double kExitPollEvery = 0.02;  // seconds between two looks at a process that may have ended

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string GameBinary() { return std::string(TETHERMOON_BINARY_DIR) + "/tethermoon"; }

GameProcess::Options QuietGame(std::vector<std::string> args) {
  GameProcess::Options options;
  options.args = std::move(args);
  options.env = {{"SDL_AUDIODRIVER", "dummy"}};
  return options;
}

GameProcess::GameProcess(const Options& options) {
  const std::string dir = MakeTempDir();
  stdoutPath = dir + "/stdout";
  stderrPath = dir + "/stderr";
  const std::string binary = options.binary.empty() ? GameBinary() : options.binary;
  const std::string cwd = options.workingDirectory.empty() ? TETHERMOON_SOURCE_DIR : options.workingDirectory;

  // In the child fork returns 0, and the child opens the two output files and hands them to
  // ExecChild. The parent keeps the pid, which is -1 when fork fails.
  pid = fork();
  if (pid == 0) {
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    ExecChild(open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
              open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), options.env, cwd, argv);
  }
}

GameProcess::~GameProcess() {
  if (pid > 0 && !ended) {
    kill(pid, SIGKILL);
    // Waiting after the kill reaps the child, so no zombie is left behind.
    waitpid(pid, &status, 0);
  }
}

bool GameProcess::Running() {
  if (ended || pid <= 0) return false;
  // A reaped pid must not be waited on again, so ended stays set and status keeps the result.
  if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
  return !ended;
}

bool GameProcess::WaitForExit(double seconds) {
  return Eventually(seconds, [this] { return !Running(); }, kExitPollEvery);
}

int GameProcess::ExitStatus() const { return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

int GameProcess::TermSignal() const { return ended && WIFSIGNALED(status) ? WTERMSIG(status) : 0; }

void GameProcess::Signal(int signal) {
  if (pid > 0 && !ended) kill(pid, signal);
}

std::string GameProcess::Stdout() const { return ReadFile(stdoutPath); }

std::string GameProcess::Stderr() const { return ReadFile(stderrPath); }
