#pragma once

#include <string>

// The game reads "data/..." relative to the working directory. An installed game reads
// its own data, whatever folder it was started in: when <the program's folder>/<relative>
// holds a data/ folder (`relative` is the path from the installed program's folder to
// its installed data, as its build computed it), the working directory moves there.
// Otherwise (the game in its build tree, or a copy of the program elsewhere) the working
// directory stays as it is. Returns true when it moved.
bool EnterInstalledDataDirectory(const std::string& programPath, const char* relative);

// The path of the running program (through /proc/self/exe); empty when unknown.
std::string ProgramPath();
