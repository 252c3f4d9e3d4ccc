#pragma once

#include <cstdint>

#include "engine/MatchTone.h"
#include "engine/PinkFilter.h"

namespace sv {

// What "Pegel kalibrieren…" plays: pink noise at -30 dBFS RMS, the same on both ears, with soft
// edges. Made from a fixed seed, so what it plays is known: its A-weighted level is measured
// from its own first 20 seconds when it is made.
class CalibrationNoise : public OwnSound {
 public:
  static constexpr double kLevelDbFS = -30.0;

  CalibrationNoise();
  bool measured() const override { return true; }
  // The A-weighted level of the noise in dB(A)FS (RMS relative to a full-scale peak).
  double aWeightedDbFS() const { return m_aWeighted; }

 private:
  void take(const Order&) override { m_ramp.aim(0.0); }  // silence, or the mix comes back
  void play(float* block, int frames, const CosTable& table) override;
  bool sounding() const override { return m_ramp.to > 0.0; }
  // The pink filter over uniform white noise from a fixed seed.
  struct Pink {
    uint32_t seed = 0x2545F491u;
    PinkFilter filter;
    double next();
  };
  Pink m_pink;
  double m_scale = 0;  // brings the filter's output to -30 dBFS RMS
  double m_aWeighted = 0;
  EdgeRamp m_ramp = [] {
    EdgeRamp r;
    r.aim(1.0);  // rises as it begins
    return r;
  }();
};

}  // namespace sv
