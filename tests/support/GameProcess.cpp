#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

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

void ApplyEnvironment(const Environment& env) {
  for (const auto& [name, value] : env) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
}

void ExecChild(int out, int err, const Environment& env, const std::string& cwd,
               const std::vector<std::string>& argv) {
  const int in = open("/dev/null", O_RDONLY);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  ApplyEnvironment(env);
  if (chdir(cwd.c_str()) != 0) _exit(126);
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  execvp(pointers[0], pointers.data());
  _exit(127);
}

std::string GameBinary() { return std::string(TETHERMOON_BINARY_DIR) + "/tethermoon"; }

std::string MakeTempDir() {
  char pattern[] = "/tmp/tethermoon-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

GameProcess::GameProcess(const Options& options) {
  const std::string dir = MakeTempDir();
  stdoutPath = dir + "/stdout";
  stderrPath = dir + "/stderr";
  const std::string binary = options.binary.empty() ? GameBinary() : options.binary;
  const std::string cwd = options.workingDirectory.empty() ? TETHERMOON_SOURCE_DIR : options.workingDirectory;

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
    waitpid(pid, &status, 0);
  }
}

bool GameProcess::Running() {
  if (ended || pid <= 0) return false;
  if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
  return !ended;
}

bool GameProcess::WaitForExit(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Running()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int GameProcess::ExitStatus() const { return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

int GameProcess::TermSignal() const { return ended && WIFSIGNALED(status) ? WTERMSIG(status) : 0; }

void GameProcess::Signal(int signal) {
  if (pid > 0 && !ended) kill(pid, signal);
}

std::string GameProcess::Stdout() const { return ReadFile(stdoutPath); }

std::string GameProcess::Stderr() const { return ReadFile(stderrPath); }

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
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const ProcessUse after = ReadProcessUse(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ProcessLoad load;
  load.ofACore = (after.processorSeconds - before.processorSeconds) / wall;
  load.wakeUpsPerSecond = (after.mainThreadWakeUps - before.mainThreadWakeUps) / wall;
  return load;
}
