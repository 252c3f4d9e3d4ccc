// The ear level's measurement and the listening dose, against known signals and hand figures.
#include "engine/EarLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace sv {
namespace {

// `seconds` of a sine of `hz` with peak `peak` (16-bit units) on both ears.
std::vector<int16_t> Sine(double hz, double peak, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * 44100);
  std::vector<int16_t> v(2 * frames);
  for (std::size_t n = 0; n < frames; ++n)
    v[2 * n] = v[2 * n + 1] = static_cast<int16_t>(
        std::lround(peak * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / 44100.0)));
  return v;
}

// A sine of peak 0.1 of full scale is -20 dB - 3.01 dB (a sine's RMS) = -23.01 dBFS; through the
// A-weighting it reads that plus the curve's value at its frequency (IEC 61672-1, table 3,
// rounded to 0.1 dB there; the design keeps within 0.25 dB of the exact curve).
TEST(EarLevel, SinesReadTheirLevelPlusTheStandardsAWeighting) {
  const struct {
    double hz, weighting;
  } table[] = {{31.5, -39.4}, {63, -26.2}, {100, -19.1}, {250, -8.6},   {500, -3.2},  {1000, 0.0},
               {2000, 1.2},   {4000, 1.0}, {8000, -1.1}, {10000, -2.5}, {16000, -6.6}};
  for (const auto& row : table) {
    EarLevelMeter meter;
    const auto sine = Sine(row.hz, 3276.8, 3.0);
    meter.add(sine.data(), static_cast<int>(sine.size() / 2));
    const double expected = -23.01 + row.weighting;
    EXPECT_NEAR(meter.level(0, 1), expected, 0.3) << row.hz << " Hz";
    EXPECT_NEAR(meter.level(1, 1), expected, 0.3) << row.hz << " Hz";
    // The same from the curve's formula, which the guided match predicts its tones with (the
    // table's 31.5 Hz value is the curve's -39.53 dB rounded by the standard's tolerance class).
    EXPECT_NEAR(SineDbAFS(0.1, row.hz), expected, 0.15) << row.hz << " Hz";
  }
}

TEST(EarLevel, TheTenSecondLevelAveragesEnergyAndSilenceReadsAsSilence) {
  EarLevelMeter meter;
  EXPECT_EQ(meter.level(0, 10), kSilenceDbFS);
  const auto sine = Sine(1000, 3276.8, 5.0);
  meter.add(sine.data(), static_cast<int>(sine.size() / 2));
  const std::vector<int16_t> quiet(2 * 5 * 44100, 0);
  meter.add(quiet.data(), 5 * 44100);
  EXPECT_EQ(meter.level(0, 1), kSilenceDbFS);
  // Half of the ten seconds at -23.01 dBFS: 3.01 dB less.
  EXPECT_NEAR(meter.level(0, 10), -26.02, 0.1);
  // Full-scale square waves (the clipped limit): 0 dBFS RMS, about +1 dB through the weighting
  // at 1.1 kHz's odd harmonics; the point is a finite figure near the top.
  std::vector<int16_t> loud(2 * 44100);
  for (std::size_t n = 0; n < loud.size(); ++n) loud[n] = ((n / 40) % 2) ? 32767 : -32767;
  meter.add(loud.data(), 44100);
  EXPECT_GT(meter.level(0, 1), -3.0);
  EXPECT_LT(meter.level(0, 1), 3.0);
}

// H.870 mode 1: 1.6 Pa^2 h is 85 dB(A) for 12.7 hours: (20 uPa * 10^(85/20))^2 = 0.12649 Pa^2,
// times 12.7 h = 1.6064 Pa^2 h; and 80 dB(A) for 40 h = 0.04 Pa^2 * 40 h = 1.6 Pa^2 h. Mode 2:
// 75 dB(A) for 40 h = 0.012649 Pa^2 * 40 h = 0.506 Pa^2 h, 99 % of 0.51.
TEST(EarLevel, TheDoseFollowsTheHandComputation) {
  EXPECT_NEAR(ExposurePa2h(85.0, 12.7 * 3600), 1.6064, 0.001);
  EXPECT_NEAR(ExposurePa2h(80.0, 40 * 3600) / kWeeklyDosePa2h, 1.0, 1e-9);
  EXPECT_NEAR(ExposurePa2h(75.0, 40 * 3600) / WeeklyDosePa2h(2), 0.992, 0.001);
  EXPECT_NEAR(EstimatedEarLevel(-25.0, 0.0, kDefaultCalibrationDbA), kDefaultLimitDbA, 1e-12);
}

}  // namespace
}  // namespace sv
