#pragma once

#include <string>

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
