#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "DataMath.h"
#include "FileEncoders.h"

namespace {

size_t SampleCount(double seconds) { return static_cast<size_t>(seconds * kSampleRate); }

}  // namespace

std::vector<double> AlienSound() {
  const double kSeconds = 0.7;
  std::vector<double> out(SampleCount(kSeconds));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double f = 70.0 + 260.0 * Exp(-t / 0.25);
    phase += 2.0 * kPi * f / kSampleRate;
    if (phase > 2.0 * kPi) phase -= 2.0 * kPi;
    const double tone = Sin(phase) + 0.3 * Sin(2.0 * phase) + 0.12 * Sin(3.0 * phase);
    const double warble = 0.65 + 0.35 * Sin(2.0 * kPi * 13.0 * t);
    const double envelope = Clamp01(t / 0.02) * Clamp01((kSeconds - t) / 0.25) * (1.0 - 0.3 * t / kSeconds);
    out[i] = tone * warble * envelope;
  }
  return out;
}

std::vector<double> HomeSound() {
  const double kSeconds = 0.65;
  const double kNotes[] = {1046.50, 1318.51, 1567.98, 2093.00};  // Hz
  const double kSpacing = 0.065;                                  // seconds between notes
  std::vector<double> out(SampleCount(kSeconds), 0.0);
  for (int n = 0; n < 4; ++n) {
    const double start = n * kSpacing;
    const double decay = 0.09 + 0.05 * n;  // the last note rings longest, seconds
    for (size_t i = SampleCount(start); i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate - start;
      const double w = 2.0 * kPi * kNotes[n] * t;
      const double attack = Clamp01(t / 0.003);
      out[i] += attack * Exp(-t / decay) * (Sin(w) + 0.35 * Sin(2.0 * w) * Exp(-t / 0.05));
    }
  }
  const double kRelease = 0.12;  // seconds of the closing fade
  for (size_t i = 0; i < out.size(); ++i)
    out[i] *= Clamp01((kSeconds - static_cast<double>(i) / kSampleRate) / kRelease);
  return out;
}

std::vector<double> DeadSound() {
  const double kSeconds = 0.45;
  std::vector<double> out(SampleCount(kSeconds));
  Noise noise(0x9E3779B9u);
  double phase = 0.0;
  double held = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Sample-and-hold noise, renewed more rarely as the burst dies: from hiss to crackle.
    const int hold = 1 + static_cast<int>(t * 12.0);
    if (i % static_cast<size_t>(hold) == 0) held = noise.Next();
    const double f = 140.0 * Exp(-t / 0.15) + 45.0;
    phase += 2.0 * kPi * f / kSampleRate;
    const double thump = std::max(-0.5, std::min(0.5, 1.5 * Sin(phase)));
    const double envelope = Clamp01(t / 0.004) * Exp(-t / 0.13);
    out[i] = envelope * (0.9 * held + 0.35 * thump);
  }
  return out;
}

std::vector<double> BounceSound() {
  const double kSeconds = 0.12;
  std::vector<double> out(SampleCount(kSeconds));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double f = 1100.0 + 500.0 * Exp(-t / 0.02);
    phase += 2.0 * kPi * f / kSampleRate;
    out[i] = Clamp01(t / 0.002) * Exp(-t / 0.028) * (Sin(phase) + 0.25 * Sin(2.0 * phase));
  }
  return out;
}
