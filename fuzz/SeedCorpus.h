#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One file of a fuzzer's seed corpus, as its seed writer makes it.
struct Seed {
  std::string name;  // file name within the corpus folder
  std::vector<std::uint8_t> bytes;
};

// The whole of a seed writer's command line:
//   TOOL FOLDER           writes the seeds into FOLDER
//   TOOL --check FOLDER   fails unless FOLDER holds every seed as given here
// The folder may hold more (inputs the fuzzer found and that were kept as seeds).
// Returns the exit status: 0 done, 1 a seed missing, different or not written, 2 usage.
int WriteOrCheckSeeds(int argc, char** argv, const std::vector<Seed>& seeds);
