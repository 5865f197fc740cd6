/*
 * Runs other programs for the tests. ApplyEnvironment edits this process's environment and
 * ExecChild uses it to prepare a forked child before exec; RunCommand collects a shell command's
 * output through popen, and MakeTempDir makes a folder for what they write.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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
  // The folder is entered after the streams and environment are set; status 126 tells a bad folder
  // apart from 127, a failed exec.
  if (chdir(cwd.c_str()) != 0) _exit(126);
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  execvp(pointers[0], pointers.data());
  _exit(127);
}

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
  // -1 also stands for a command ended by a signal.
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}
