#pragma once

#include <string>

// The game reads "data/..." relative to the working directory. When the working
// directory has no data/ folder, this moves it to the installed folder that holds one,
// found from the program's own location: <bin>/<relative>, where `relative` is the path
// from the installed program's folder to share/tethermoon. Returns true when the working
// directory has a data/ folder afterwards; otherwise it is left unchanged.
bool EnterDataDirectory(const std::string& programPath, const char* relative);

// The path of the running program (through /proc/self/exe); empty when unknown.
std::string ProgramPath();
