#include <gtest/gtest.h>

#include <cmath>

#include "sounds/Master.h"
#include "tools/soundgen/Items.h"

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

// Known envelopes: a level that switches every 5 s repeats at 10 s (its dB envelope is a
// square wave, correlation 1 at a whole period); a loop whose halves are the same sound
// correlates fully at half its length; steady noise has independent blocks (about
// 1/sqrt(1000) each, far below 0.2 even as a maximum over 480 lags).
TEST(Soundgen, RepetitionScoreOfKnownEnvelopes) {
  const long n = 44100 * 100;
  Rng rng(7);
  std::vector<float> noise(n);
  for (auto& v : noise) v = static_cast<float>(0.1 * rng.gauss());
  EXPECT_LT(RepetitionScore(noise, noise), 0.2);

  std::vector<float> beat(noise);
  for (long i = 0; i < n; ++i)
    if ((i / (44100 * 5)) % 2 == 1) beat[i] *= 0.25f;
  EXPECT_GT(RepetitionScore(beat, beat), 0.95);

  std::vector<float> halves(noise);
  for (long i = 0; i < n / 2; ++i) {
    const float swell = static_cast<float>(1 + 0.8 * std::sin(i * 1e-5) * std::sin(i * 3.3e-6));
    halves[i] *= swell;
    halves[i + n / 2] = halves[i];
  }
  EXPECT_GT(RepetitionScore(halves, halves), 0.99);
}

// The swell of irregular events loops around mean 0 and peaks at magnitude 1.
TEST(Soundgen, IrregularSwellIsCentredAndScaled) {
  Rng rng(3);
  const auto x = IrregularSwell(44100 * 60, rng, 4.0, 0.5, 0.5, 0.3);
  double mean = 0, peak = 0;
  for (const float v : x) mean += v, peak = std::max(peak, std::fabs(static_cast<double>(v)));
  EXPECT_NEAR(mean / static_cast<double>(x.size()), 0.0, 1e-6);
  EXPECT_NEAR(peak, 1.0, 1e-6);
}

}  // namespace
}  // namespace sv::gen
