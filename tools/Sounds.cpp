/*
 * Synthesises each sound sample by sample at kSampleRate, taking time as t = i / kSampleRate, and
 * returns raw doubles with no fixed level. Pitched voices keep a running phase that grows by 2πf /
 * kSampleRate each sample, so the pitch can glide without clicks. Envelopes are products of
 * Clamp01 ramps and exponential decays. DeadSound alone adds noise, from a Noise seeded with a
 * constant, so every run gives the same samples.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "DataMath.h"
#include "FileEncoders.h"

namespace {

// Truncates, so the last partial sample is dropped: at a rate r, 0.65 s gives floor(0.65 r)
// samples.
size_t SampleCount(double seconds) { return static_cast<size_t>(seconds * kSampleRate); }

}  // namespace

std::vector<double> AlienSound() {
  const double kSeconds = 0.7;
  const double kDetune = 1.013;  // the second voice's pitch against the first: a slow beat
  std::vector<double> out(SampleCount(kSeconds));
  double phase = 0.0, detuned = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The pitch glides from 660 Hz at t = 0 towards 230 Hz. At t = 0.3 s it is 230 + 430/e, about
    // 388 Hz.
    const double f = 230.0 + 430.0 * Exp(-t / 0.3);
    phase += 2.0 * kPi * f / kSampleRate;
    detuned += 2.0 * kPi * f * kDetune / kSampleRate;
    // Wrapping keeps the phases near 0 to 2π, so Sin gets small arguments.
    if (phase > 2.0 * kPi) phase -= 2.0 * kPi;
    if (detuned > 2.0 * kPi) detuned -= 2.0 * kPi;
    auto voice = [](double p) {
      return Sin(p) + 0.55 * Sin(2.0 * p) + 0.35 * Sin(3.0 * p) + 0.2 * Sin(4.0 * p);
    };
    // The gain swings between 0.2 and 1.0 eleven times a second.
    const double warble = 0.6 + 0.4 * Sin(2.0 * kPi * 11.0 * t);
    // A 20 ms linear attack, a linear fade that reaches zero exactly at kSeconds, and an overall
    // decay with a 0.6 s time constant.
    const double envelope = Clamp01(t / 0.02) * Clamp01((kSeconds - t) / 0.2) * Exp(-t / 0.6);
    out[i] = (voice(phase) + 0.7 * voice(detuned)) * warble * envelope;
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
    // Each note starts at its own sample offset and adds into the shared buffer. The notes
    // overlap, so the sum can exceed 1.
    for (size_t i = SampleCount(start); i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate - start;
      const double w = 2.0 * kPi * kNotes[n] * t;
      // The 3 ms ramp avoids a click at each onset. The second harmonic dies away with a 50 ms
      // constant, so each note starts brighter than it rings.
      const double attack = Clamp01(t / 0.003);
      out[i] += attack * Exp(-t / decay) * (Sin(w) + 0.35 * Sin(2.0 * w) * Exp(-t / 0.05));
    }
  }
  const double kRelease = 0.12;  // seconds of the closing fade
  // The factor is 1 until 0.12 s before the end, then falls linearly to 0. At 0.59 s it is (0.65 −
  // 0.59) / 0.12 = 0.5.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] *= Clamp01((kSeconds - static_cast<double>(i) / kSampleRate) / kRelease);
  return out;
}

std::vector<double> DeadSound() {
  const double kSeconds = 0.45;
  const double kCrunchHz = 1200.0;  // the corner of the two low-pass filters on the crunch
  // The share of a filter's last output that each sample keeps.
  const double keep = Exp(-2.0 * kPi * kCrunchHz / kSampleRate);
  std::vector<double> out(SampleCount(kSeconds));
  Noise noise(0x9E3779B9u);
  double phase = 0.0, low1 = 0.0, low2 = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double f = 60.0 + 480.0 * Exp(-t / 0.1);
    phase += 2.0 * kPi * f / kSampleRate;
    if (phase > 2.0 * kPi) phase -= 2.0 * kPi;
    // A falling tone driven into soft saturation: a growl rather than a beep.
    const double x = std::max(-1.0, std::min(1.0, 1.6 * Sin(phase)));
    const double tone = 1.5 * x - 0.5 * x * x * x;
    low1 = keep * low1 + (1.0 - keep) * noise.Next();
    low2 = keep * low2 + (1.0 - keep) * low1;
    // The noise level follows the tone: it is scaled from 0.2 to 1.0 as x goes from −1 to 1.
    const double crunch = 6.0 * low2 * (0.6 + 0.4 * x);
    const double envelope = Clamp01(t / 0.003) * Exp(-t / 0.17);
    out[i] = envelope * (0.8 * tone + 0.7 * crunch);
  }
  return out;
}

std::vector<double> BounceSound() {
  const double kSeconds = 0.12;
  std::vector<double> out(SampleCount(kSeconds));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The pitch falls from 1600 Hz towards 1100 Hz with a 20 ms constant. A 2 ms attack and a 28
    // ms decay shape the ping.
    const double f = 1100.0 + 500.0 * Exp(-t / 0.02);
    phase += 2.0 * kPi * f / kSampleRate;
    out[i] = Clamp01(t / 0.002) * Exp(-t / 0.028) * (Sin(phase) + 0.25 * Sin(2.0 * phase));
  }
  return out;
}
