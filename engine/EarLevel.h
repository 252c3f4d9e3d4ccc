// How loud the mix is at the ear, estimated, and the listening dose it adds up to.
//
// Levels are RMS relative to a full-scale peak (dBFS): a full-scale sine is -3.0 dBFS. The level
// at the ear is estimated as the mix's A-weighted level + the output volume in dB + a calibration
// figure (dB(A) at the ear for a full-scale signal at full volume). Without a measurement the
// figure is 110 dB(A), the most a headphone output may give under IEC 62368-1 (RS2: 100 dB(A)
// for programme noise at -10 dBFS), so the estimate errs towards loud.
#pragma once

#include <array>
#include <cstdint>

#include "core/FixedRing.h"
#include "core/UserConfig.h"

namespace sv {

inline constexpr double kDefaultCalibrationDbA = EarProtectionConfig{}.calibrationDbA;
inline constexpr double kDefaultLimitDbA = EarProtectionConfig{}.limitDbA;
// Levels below this are taken as silence.
inline constexpr double kSilenceDbFS = -120.0;

// The A-weighting of IEC 61672 at 44.1 kHz: the analog curve's low poles through the bilinear
// transform (prewarped), the 12194 Hz double pole matched (z = e^(-wT)) with a double zero
// fitted to the analog curve. Within 0.25 dB of the analog curve from 20 Hz to 16 kHz (above it
// reads high, +0.68 dB at 18 kHz, +1.4 dB at 20 kHz: towards loud), 0 dB at
// 1 kHz.
class AWeighting {
 public:
  AWeighting();
  double process(double x);
  void reset() { m_state = {}; }

 private:
  struct Section {
    double b0, b1, a1;  // y = b0 x + b1 x[-1] - a1 y[-1]
  };
  static std::array<Section, 6> sections();
  static double gainAt(const std::array<Section, 6>& all, double hz);
  std::array<std::array<double, 2>, 6> m_state{};  // per section: last input, last output
  std::array<Section, 6> m_sections;
  double m_gain;
};

// The A-weighting of IEC 61672 in dB at `hz` (the analog curve, 0 dB at 1 kHz).
double AWeightingDb(double hz);

// The A-weighted levels of each ear of what is played (the 16-bit blocks sent to the output,
// after the fades and the clipping): over the last second and the last ten seconds.
class EarLevelMeter {
 public:
  static constexpr int kChunkFrames = 4410;  // 100 ms
  void add(const int16_t* interleaved, int frames);
  // dB(A)FS of `ear` (0 left, 1 right) over the last 1 s or 10 s; kSilenceDbFS when silent or
  // before anything was measured.
  double level(int ear, int seconds) const;
  void reset();

 private:
  std::array<AWeighting, 2> m_filter;
  std::array<double, 2> m_sum{};  // the open chunk's squares
  int m_inChunk = 0;              // frames in the open chunk
  // Mean squares of the last 100 chunks (ten seconds), oldest first; nothing allocates.
  FixedRing<std::array<double, 2>, 100> m_chunks;
};

// dB(A)FS of a sine of `peak` (1.0 full scale) at `hz`: RMS 3.01 dB below its peak, A-weighted.
double SineDbAFS(double peak, double hz);

// dB(A) at the ear from the mix's dB(A)FS, the output volume (dB, 0 at full) and the figure.
double EstimatedEarLevel(double mixDbAFS, double volumeDb, double calibrationDbA);

// The listening dose of WHO-ITU H.870 mode 1: sound exposure in Pa^2 h, 100 % at 1.6 Pa^2 h
// (80 dB(A) for 40 hours) in a rolling seven days; mode 2 (sensitive ears): 0.51 Pa^2 h
// (75 dB(A) for 40 hours).
inline constexpr double kWeeklyDosePa2h = 1.6;
inline constexpr double kSensitiveWeeklyDosePa2h = 0.51;
inline constexpr double WeeklyDosePa2h(int doseMode) {
  return doseMode == 2 ? kSensitiveWeeklyDosePa2h : kWeeklyDosePa2h;
}
// The exposure of `seconds` at `dBA` (A-weighted sound pressure level at the ear).
double ExposurePa2h(double dBA, double seconds);

}  // namespace sv
