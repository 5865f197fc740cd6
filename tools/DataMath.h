// The arithmetic of the data generator: an exponential and a sine computed from IEEE
// arithmetic alone, and a fixed-seed noise. A C library's exp and sin may differ in the
// last bit from one machine to another; these do not, so the generated files are the same
// byte for byte on every machine, and the regeneration test can compare them.

#pragma once

#include <cstdint>

const double kPi = 3.14159265358979323846;

// e^x from a range reduction and a Taylor series: the same bits everywhere.
double Exp(double x);

// sin x from a reduction to [-pi, pi] and a Taylor series.
double Sin(double x);

double Cos(double x);

double Clamp01(double v);

// A light level in [0, 1] as a byte, rounded half up.
uint8_t ToByte(double v);

// xorshift32: the noise of the sounds, seeded with a constant.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state(seed) {}
  // Uniform in [-1, 1).
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state;
};
