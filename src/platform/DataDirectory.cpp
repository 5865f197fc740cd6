/*
 * Finds the running program's path and moves into its installed data folder. The data/ folder is
 * checked before chdir, so without one the directory stays unchanged.
 */
#include "platform/DataDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

bool HasDataFolder(const std::string& dir) {
  struct stat info;
  const std::string path = dir + "/data";
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string ProgramPath() {
  char buffer[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

bool EnterInstalledDataDirectory(const std::string& programPath, const char* relative) {
  const size_t slash = programPath.rfind('/');
  if (slash == std::string::npos || !relative || !*relative) return false;
  // A program at /a/bin/game with relative "x" gives /a/bin/x.
  const std::string installed = programPath.substr(0, slash) + "/" + relative;
  if (!HasDataFolder(installed)) return false;
  return chdir(installed.c_str()) == 0;
}
