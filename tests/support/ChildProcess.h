#pragma once

#include <string>
#include <utility>
#include <vector>

// Other programs run by the tests: the environment a child is given, its start between
// fork and exec, a shell command's output, and fresh folders for what they write.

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

// Runs a shell command; returns its standard output. `status` receives its exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);
// A fresh empty temporary folder.
std::string MakeTempDir();
