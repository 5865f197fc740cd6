/*
 * Keeps one memfd open for the object's lifetime and names it through /proc/self/fd, so readers
 * that take a path can open it. Hold rewrites the file before each input.
 */
#include "MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

MemoryFile::MemoryFile() : fd(memfd_create("fuzz-input", MFD_CLOEXEC)) {
  if (fd < 0) std::abort();  // a fuzz run without its file would test nothing
  path = "/proc/self/fd/" + std::to_string(fd);
}

MemoryFile::~MemoryFile() { close(fd); }

bool MemoryFile::Hold(const std::uint8_t* data, std::size_t size) {
  // Truncated first, so a shorter input keeps no bytes of the one before. A size of 0 leaves the
  // file empty and returns true.
  if (ftruncate(fd, 0) != 0) return false;
  std::size_t written = 0;
  while (written < size) {
    // Writes at an explicit offset and loops, so partial writes are continued.
    const ssize_t n = pwrite(fd, data + written, size - written, static_cast<off_t>(written));
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}
