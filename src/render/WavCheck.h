#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The game's own check of a WAV file before the sound library sees it. Sound files,
// like pictures, come from outside: SDL_mixer converts a whole file to the device's
// format at once, so a header that lies about its rate or length costs seconds and
// gigabytes, and some rates reach the library's size arithmetic with a negative size.
// Nothing here calls the library, so the check can be tested and fuzzed on its own.
//
// Accepted: a RIFF/WAVE file whose "fmt " chunk comes before its "data" chunk, with a
// format SDL's WAV loader plays (PCM of 8, 16, 24 or 32 bits, 32-bit float, A-law,
// mu-law, MS and IMA ADPCM, each also as WAVE_FORMAT_EXTENSIBLE), within the caps
// below. Refused: everything else, including truncated chunks and files with no
// samples, and Ogg, MP3, FLAC, module and MIDI files, which SDL_mixer would decode.

const std::uint64_t kMaxWavFileBytes = 4u << 20;  // bytes; far above any sound effect
const std::uint32_t kMinWavRate = 4000;           // sample frames per second
const std::uint32_t kMaxWavRate = 192000;         // sample frames per second
const std::uint32_t kMaxWavChannels = 8;          // the most SDL converts to the mixer's stereo
const std::uint32_t kMaxWavSeconds = 10;          // seconds of sound; bounds the converted size

// What the check found in an accepted file.
struct WavFormat {
  std::uint16_t encoding = 0;  // format tag (the sub-format's for WAVE_FORMAT_EXTENSIBLE)
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;      // sample frames per second
  std::uint16_t bits = 0;      // bits per sample as stored (4 for ADPCM)
  std::uint64_t frames = 0;    // sample frames the data holds (for ADPCM, at most this many)
};

// Checks the WAV file held in `data` (`size` bytes). True, with `format` filled when it
// is not null, when the file is accepted; false otherwise.
bool CheckWav(const unsigned char* data, std::size_t size, WavFormat* format);

// Reads the file at `path` into `bytes` when it is a regular file of at most
// kMaxWavFileBytes that CheckWav accepts; a larger file is refused by its size, unread.
// False otherwise, with `bytes` empty.
bool ReadWavFile(const char* path, std::vector<unsigned char>& bytes);
