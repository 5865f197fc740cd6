#pragma once

#include <string>

// What SDL's "disk" audio driver wrote to SDL_DISKAUDIOFILE: the mixed output as 16-bit
// samples. The fraction of samples that are not silent; 0 for a missing or empty file.
double Loudness(const std::string& path);
// How many bytes the driver has written so far: the mixer runs while this grows.
long AudioBytes(const std::string& path);
