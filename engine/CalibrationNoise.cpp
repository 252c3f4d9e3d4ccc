#include "engine/CalibrationNoise.h"

#include <cmath>

#include "engine/EarLevel.h"

namespace sv {

double CalibrationNoise::Pink::next() {
  // A 32-bit xorshift: the same noise on every computer.
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  return filter(seed / 2147483648.0 - 1.0);
}

CalibrationNoise::CalibrationNoise() {
  // The first 20 seconds of exactly what will be played, measured: plain and A-weighted.
  constexpr int kFrames = 20 * 44100;
  Pink probe = m_pink;
  AWeighting weighting;
  double plain = 0, weighted = 0;
  for (int n = 0; n < kFrames; ++n) {
    const double x = probe.next();
    const double a = weighting.process(x);
    plain += x * x;
    weighted += a * a;
  }
  // Block samples count in 16-bit steps: full scale is 32768.
  m_scale = 32768.0 * std::pow(10.0, kLevelDbFS / 20.0) / std::sqrt(plain / kFrames);
  m_aWeighted = kLevelDbFS + 10.0 * std::log10(weighted / plain);
}

void CalibrationNoise::play(float* block, int frames, const CosTable&) {
  for (int n = 0; n < frames; ++n) {
    const auto x = static_cast<float>(m_pink.next() * m_scale * m_ramp.next());
    block[2 * n] = x;
    block[2 * n + 1] = x;
  }
}

}  // namespace sv
