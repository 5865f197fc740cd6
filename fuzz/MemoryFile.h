#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A regular file that lives in memory (memfd), so that a fuzz target can hand its input
// to the readers that take a path, as the game calls them, without touching the disk.
// One file, reused for every input; Path() names it through /proc/self/fd.
class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the file's contents with `size` bytes of `data`. False when it cannot.
  bool Hold(const std::uint8_t* data, std::size_t size);
  const char* Path() const { return path.c_str(); }

 private:
  int fd;
  std::string path;
};
