/*
 * Computes e^x and sin x by range reduction and fixed-length Taylor series using only IEEE
 * arithmetic, floor and ldexp, derives cos from sin, and rounds clamped light levels to bytes.
 */
#include "DataMath.h"

#include <cmath>

namespace {

const double kLn2 = 0.69314718055994530942;

}  // namespace

double Exp(double x) {
  if (x < -700.0) return 0.0;
  // Picks the integer k nearest x / ln 2, so that e^x = 2^k · e^r; for example, x = 1 gives k = 1
  // and r ≈ 0.307.
  const double k = std::floor(x / kLn2 + 0.5);
  const double r = x - k * kLn2;  // |r| <= ln 2 / 2
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 20; ++n) {
    term *= r / n;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

double Sin(double x) {
  // Subtracts the nearest multiple of 2π; for example, x = 7 becomes about 0.717.
  x -= 2.0 * kPi * std::floor(x / (2.0 * kPi) + 0.5);
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int n = 1; n <= 16; ++n) {
    term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sum;
}

double Cos(double x) { return Sin(x + kPi / 2.0); }

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::floor(Clamp01(v) * 255.0 + 0.5)); }
