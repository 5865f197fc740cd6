#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `bytes` to `path`, replacing the file. False when it cannot.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
