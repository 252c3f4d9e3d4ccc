#include <gtest/gtest.h>

#include <cmath>

#include "tools/soundgen/Items.h"
#include "tools/soundgen/Master.h"

namespace sv::gen {
namespace {

TEST(Soundgen, SameSeedSameSamplesBitForBit) {
  EXPECT_EQ(Master(Rosa(104), 104), Master(Rosa(104), 104));
  EXPECT_NE(Master(Rosa(104), 104), Master(Rosa(105), 104));
}

TEST(Soundgen, LoopPhaseHoldsWholeCycles) {
  const long n = 44100;
  std::vector<double> hz(n);
  for (long i = 0; i < n; ++i) hz[i] = 440.3 + 20 * std::sin(2 * kPi * i / n);
  const auto phase = LoopPhase(hz);
  // The phase one step past the end is a whole number of turns.
  const double end = phase[n - 1] + (phase[n - 1] - phase[n - 2]);
  EXPECT_NEAR(std::remainder(end, 2 * kPi), 0.0, 1e-3);
  EXPECT_EQ(LoopFrequency(1000.4, 44100), 1000.0);
}

TEST(Soundgen, LoudnessOfAKnownSine) {
  // A 997 Hz sine of amplitude 0.1 in both channels reads -20 LUFS (EBU R128 is calibrated
  // so that a full-scale 1 kHz sine in one channel reads -3.01), its true peak -20 dBTP.
  const long n = 44100 * 5;
  std::vector<float> l(n), r(n);
  for (long i = 0; i < n; ++i) l[i] = r[i] = static_cast<float>(0.1 * std::sin(2 * kPi * 997 * i / kRate));
  const Loudness m = MeasureLoop(l, r);
  EXPECT_NEAR(m.lufs, -20.0, 0.15);
  EXPECT_NEAR(m.truePeakDb, -20.0, 0.1);
}

TEST(Soundgen, MasteringMeetsTheTargets) {
  Loudness m{};
  const auto pcm = Master(Rotbraun(105), 105, &m);
  EXPECT_NEAR(m.lufs, -23.0, 0.1);
  EXPECT_LE(m.truePeakDb, -1.0);
  EXPECT_EQ(pcm.size(), 2u * 24 * 44100);
}

}  // namespace
}  // namespace sv::gen
