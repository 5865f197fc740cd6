#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Sound fixtures for tests: WAV files of 16-bit PCM, mono, at 44.1 kHz, the format of
// the game's own sounds.
const int kWavSampleRate = 44100;  // samples per second
const int kWavFullScale = 32767;   // the largest sample value

// The number of samples in `seconds` of sound, rounded to whole samples.
int WavSampleCount(double seconds);

// Writes to `path` a sine tone `seconds` long whose peak is `amplitude` of full scale
// (0 to 1; 0 writes silence, a length of 0 a file with no samples). The default
// 441 Hz gives 100 samples a period, so the peak, amplitude times kWavFullScale, falls
// on a sample. Returns false when the file cannot be written.
bool WriteToneWav(const std::string& path, double seconds, double amplitude,
                  double frequency = 441.0);

// Format tags of the "fmt " chunk.
enum WavEncoding : std::uint16_t {
  kWavPcm = 0x0001,
  kWavMsAdpcm = 0x0002,
  kWavFloat = 0x0003,
  kWavALaw = 0x0006,
  kWavMuLaw = 0x0007,
  kWavImaAdpcm = 0x0011,
  kWavExtensible = 0xFFFE,
};

// One RIFF chunk as written: a four-letter name and its body (padded to an even length).
struct WavChunk {
  std::string name;
  std::vector<std::uint8_t> body;
};

// WAV files of any format built in memory, field by field. MakeWav fills in a good
// file; a test may then change any field before WavBytes lays it out. Fields left
// empty are computed from the rest, so they stay consistent unless a test sets them.
struct WavFile {
  std::string riff = "RIFF";
  std::optional<std::uint32_t> riffSize;  // default: the bytes after it
  std::string formType = "WAVE";
  // "fmt " chunk (WAVEFORMATEX).
  std::uint16_t encoding = kWavPcm;
  std::uint16_t channels = 1;
  std::uint32_t rate = kWavSampleRate;          // sample frames per second
  std::optional<std::uint32_t> bytesPerSecond;  // default: rate times blockAlign
  std::uint16_t blockAlign = 2;
  std::uint16_t bits = 16;
  bool extended = false;                   // writes the extension's size, then `extension`
  std::vector<std::uint8_t> extension;
  std::vector<WavChunk> before;            // chunks between "fmt " and "data"
  bool dataFirst = false;                  // "data" before "fmt "
  std::optional<std::uint32_t> dataSize;   // default: the length of `data`
  std::vector<std::uint8_t> data;
  std::vector<WavChunk> after;             // chunks after "data"
};

// A good file of `frames` sample frames, in `encoding` (any tag but kWavExtensible;
// `extensible` wraps it in WAVE_FORMAT_EXTENSIBLE). PCM, float, A-law and mu-law hold a
// deterministic pattern; MS and IMA ADPCM hold whole blocks of valid headers and codes.
WavFile MakeWav(std::uint16_t encoding, int channels, std::uint32_t rate, int bits,
                std::uint64_t frames, bool extensible = false);

// The file's bytes.
std::vector<std::uint8_t> WavBytes(const WavFile& file);
