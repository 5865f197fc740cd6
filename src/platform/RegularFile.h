#pragma once

#include <cstdint>
#include <cstdio>

// Opens `path` for reading only when it is a regular file, and gives its size in bytes
// through `size` (when not null). Null for anything else: a missing file, a folder, a
// device, and a named pipe, whose opening would otherwise wait for a writer for ever.
std::FILE* OpenRegularFile(const char* path, std::uint64_t* size);
