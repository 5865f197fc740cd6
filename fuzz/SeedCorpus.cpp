/*
 * Writes each seed to FOLDER/name. With --check, it instead compares each file on disk byte for
 * byte with its seed. Failures are counted and the loop goes on, so every bad seed is reported in
 * one run.
 */
#include "SeedCorpus.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "BytesWriter.h"

namespace {

bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int WriteOrCheckSeeds(int argc, char** argv, const std::vector<Seed>& seeds) {
  // --check counts only as the first of exactly two arguments; any other shape with three
  // arguments is a usage error.
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::cerr << "usage: " << argv[0] << " [--check] FOLDER\n";
    return 2;
  }
  // The folder is the last argument in both forms.
  const std::string folder = argv[argc - 1];
  int failures = 0;
  for (const Seed& seed : seeds) {
    const std::string path = folder + "/" + seed.name;
    std::vector<std::uint8_t> onDisk;
    // A missing file and one with different bytes are reported alike.
    if (check && !(ReadAll(path, onDisk) && onDisk == seed.bytes)) {
      std::cerr << path << " is missing or differs from what " << argv[0] << " writes\n";
      ++failures;
    } else if (!check && !WriteBytes(path, seed.bytes)) {
      std::cerr << "cannot write " << path << "\n";
      ++failures;
    }
  }
  // Files in the folder that are not seeds are never looked at, so they cannot fail a check.
  return failures == 0 ? 0 : 1;
}
