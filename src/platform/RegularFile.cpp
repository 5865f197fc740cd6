#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* OpenRegularFile(const char* path, std::uint64_t* size) {
  if (path == nullptr) return nullptr;
  // Not blocking: opening a named pipe returns at once instead of waiting for a writer,
  // and fstat then tells it from a regular file, whose reads the flag does not change.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    close(fd);
    return nullptr;
  }
  if (size) *size = static_cast<std::uint64_t>(status.st_size);
  return file;
}
