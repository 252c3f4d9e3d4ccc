/*
 * Checks the stereo tone synthesis sample by sample and over longer renders: exact first values,
 * modulation, level and frequency setters, and behaviour on extreme settings. A test fills the
 * setting, calls DeriveFromSetting to turn it into increments and levels, then renders interleaved
 * frames through the shared fixture. Phases live in the generator and run on from one render to
 * the next, while modulation depths are read from the setting during rendering. That split is why
 * some tests change a depth without deriving again.
 */
#include "engine/ToneGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sv {
namespace {

struct Generator {
  TEinstellung e;
  CosTable table{};
  TToneGenerator g;
  // Nothing is derived here: a test sets its fields first and then calls DeriveFromSetting. Factor
  // 1 on both ears makes the set frequency the sounding one.
  Generator() {
    EinstellungVorgaben(e);
    e.FreqFaktorL = e.FreqFaktorR = 1;
    BuildCosTable(table);
  }
  std::vector<float> render(int frames, bool useToneFactor = false, float toneFactor = 1.0f) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    // The length passed is in floats, not frames: render(4) hands over 8, left at even and right
    // at odd indices.
    g.RenderTone(out.data(), static_cast<int>(out.size()), useToneFactor, toneFactor, e, table);
    return out;
  }
};

TEST(CosTable, EntriesAreCosinesOfFloatMilliradians) {
  CosTable t;
  BuildCosTable(t);
  EXPECT_EQ(t[0], 1.0f);
  // cos(1000 * 0.001f) with 0.001f = 0.0010000000474974513, computed separately.
  EXPECT_EQ(t[1000], static_cast<float>(std::cos(1.0000000474974513)));
  // The product is rounded to float before the cosine is taken in double; a double product would
  // be a slightly different argument.
  EXPECT_EQ(t[6299], static_cast<float>(std::cos(static_cast<double>(6299.0f * 0.001f))));
}

// Expected values: a separate computation of the recurrence in double precision with
// every stored value rounded to float (phase, increment, output).
struct FirstSamples {
  const char* name;
  float freqL, volL, tremL, vibL;
  float freqR, volR;
  std::array<float, 4> left, right;
};

// Frame 0 is 0 because the sine starts at phase 0. At 1000 Hz the phase then grows by 1000 *
// 6.28318 / 44100 = 0.142476, so level 0.5 gives 0.5 * 32767 * sin(0.142476) = 2326.36. Tremolo
// 0.5 starts at factor 1.5, and vibrato 1 starts by doubling the advance to 0.28495.
TEST(ToneGenerator, FirstSamplesMatchIndependentComputation) {
  const FirstSamples cases[] = {
      {"plain",
       1000,
       0.5f,
       0,
       0,
       4000,
       1.0f,
       {0, 2326.36206f, 4605.58008f, 6791.46631f},
       {0, 17679.4453f, 29770.5371f, 32451.3613f}},
      {"tremolo 0.5 uncompensated",
       1000,
       1.0f,
       0.5f,
       0,
       997,
       0.5f,
       {0, 6979.08594f, 13816.7402f, 20374.3984f},
       {0, 2319.42993f, 4592.1377f, 6772.34277f}},
      {"vibrato 1 doubles the first advance",
       1000,
       1.0f,
       0,
       1.0f,
       1000,
       0.0f,
       {0, 9211.16016f, 17679.4453f, 24721.8965f},
       {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // A fresh generator per case, since phases left by the previous one would shift every expected
    // value.
    Generator t;
    t.e.TinnFreqL = c.freqL;
    t.e.TinnFreqVolL = c.volL;
    t.e.TremoloStaerkeL = c.tremL;
    t.e.VibratoStaerkeL = c.vibL;
    t.e.TinnFreqR = c.freqR;
    t.e.TinnFreqVolR = c.volR;
    t.g.DeriveFromSetting(t.e);
    const auto out = t.render(4);
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(out[2 * n], c.left[n]) << c.name << " left frame " << n;
      EXPECT_EQ(out[2 * n + 1], c.right[n]) << c.name << " right frame " << n;
    }
  }
}

TEST(ToneGenerator, FrequencyMultiplierAndToneFactor) {
  Generator t;
  t.e.TinnFreqL = 500;
  t.e.FreqFaktorL = 2;  // 500 Hz doubled sounds as 1000 Hz
  t.e.TinnFreqVolL = 1.0f;
  t.g.DeriveFromSetting(t.e);
  auto out = t.render(4, true, 0.5f);
  EXPECT_EQ(out[2], 2326.36206f);  // the 1000 Hz values at half scale
  EXPECT_EQ(out[4], 4605.58008f);
  // The live setter ignores the multiplier.
  t.g.SetToneFrequency(Ear::Left, t.e);
  EXPECT_EQ(t.g.PhaseIncL, static_cast<float>(500.0L * 6.28318 / 44100));
}

TEST(ToneGenerator, ZeroLevelGivesExactZerosAndToneFactorZeroStillAdvances) {
  Generator t;
  t.e.TinnFreqVolL = 0.0f;
  t.e.TinnFreqVolR = 1.0f;
  t.e.TremoloStaerkeL = 1.0f;
  t.e.VibratoStaerkeL = 1.0f;
  t.g.DeriveFromSetting(t.e);
  const auto out = t.render(8192);
  for (std::size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], 0.0f) << i;
  const float phaseR = t.g.PhaseR;
  const auto silent = t.render(100, true, 0.0f);
  for (float v : silent) ASSERT_EQ(v, 0.0f);
  // A muted tone keeps its phase moving, so it comes back mid-wave instead of restarting.
  EXPECT_NE(t.g.PhaseR, phaseR);
}

TEST(ToneGenerator, DepthZeroFreezesModulatorsThenResumes) {
  Generator t;
  t.e.TinnFreqVolL = 1.0f;
  t.e.TremoloStaerkeL = 0.5f;
  t.e.VibratoStaerkeL = 0.5f;
  t.g.DeriveFromSetting(t.e);
  t.render(1000);
  const float trem = t.g.TremPhaseL, vib = t.g.VibPhaseL;
  EXPECT_GT(trem, 0.0f);
  // No new DeriveFromSetting: the render itself must notice depth 0 and hold both modulator
  // phases.
  t.e.TremoloStaerkeL = 0.0f;
  t.e.VibratoStaerkeL = 0.0f;
  t.render(5000);
  EXPECT_EQ(t.g.TremPhaseL, trem);
  EXPECT_EQ(t.g.VibPhaseL, vib);
  t.e.TremoloStaerkeL = 0.5f;
  t.render(1);
  // One frame moves the phase by exactly one increment from the frozen value, so the pause neither
  // reset nor skipped it.
  EXPECT_EQ(t.g.TremPhaseL, static_cast<float>(trem + t.g.TremIncL));
}

TEST(ToneGenerator, LiveLevelSetterCompensatesTremoloDerivedPathDoesNot) {
  Generator t;
  t.e.TinnFreqVolL = 0.9f;
  t.e.TremoloStaerkeL = 0.5f;
  t.g.DeriveFromSetting(t.e);
  EXPECT_EQ(t.g.AmpL, 0.9f);
  // The setter divides by 1 + depth, so the tremolo's crest returns to the set 0.9 instead of
  // reaching 1.35.
  t.g.SetToneLevel(Ear::Left, t.e);
  EXPECT_EQ(t.g.AmpL, static_cast<float>(double{0.9f} / 1.5));  // 0.59999996, just below 0.6f
}

// Counts rising zero crossings of one channel over a long render.
double measuredFrequency(const std::vector<float>& out, int channel) {
  int crossings = 0;
  // Starting one frame in gives out[i - 2] a previous sample of the same ear. Over 10 s one
  // crossing more or less shifts the result by 0.1 Hz, inside the 0.2 Hz tolerance used below.
  for (std::size_t i = 2 + channel; i < out.size(); i += 2)
    if (out[i - 2] < 0 && out[i] >= 0) ++crossings;
  return crossings / (out.size() / 2 / 44100.0);
}

TEST(ToneGenerator, IndependentEarsAtTheirFrequencies) {
  Generator t;
  t.e.TinnFreqL = 1000;
  t.e.TinnFreqR = 4000;
  t.e.TinnFreqVolL = t.e.TinnFreqVolR = 1.0f;
  t.g.DeriveFromSetting(t.e);
  const auto out = t.render(441000);  // 10 s
  // 6.28318 instead of 2*pi lowers every tone by a factor 0.99999958.
  EXPECT_NEAR(measuredFrequency(out, 0), 1000 * 6.28318 / (2 * M_PI), 0.2);
  EXPECT_NEAR(measuredFrequency(out, 1), 4000 * 6.28318 / (2 * M_PI), 0.2);
}

TEST(ToneGenerator, TremoloSwingsBetweenOneMinusAndOnePlusDepth) {
  Generator t;
  t.e.TinnFreqL = 1000;
  t.e.TinnFreqVolL = 0.5f;
  t.e.TremoloStaerkeL = 0.5f;
  t.e.TremFreqL = 5.0f;
  t.g.DeriveFromSetting(t.e);
  const auto out = t.render(44100);
  float peak = 0, trough = 1e9f;
  for (int w = 0; w + 88 <= 44100; w += 88) {  // 2 ms windows: two periods of the tone
    float m = 0;
    for (int n = w; n < w + 88; ++n) m = std::max(m, std::fabs(out[2 * n]));
    peak = std::max(peak, m);
    trough = std::min(trough, m);
  }
  EXPECT_NEAR(peak, 0.5f * 1.5f * 32767, 0.5f * 32767 * 0.01f);
  // The level swings from 24575 down to 8192. The trough gets twice the tolerance because each
  // window reports its largest sample, which lies above the true minimum.
  EXPECT_NEAR(trough, 0.5f * 0.5f * 32767, 0.5f * 32767 * 0.02f);
}

TEST(ToneGenerator, HostileSettingValuesStayFiniteAndInsideTheTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {nan, inf, -inf, -1000.0f, 1e30f, -1e-30f, 3.0f};
  for (float v : values) {
    Generator t;
    t.e.TinnFreqL = t.e.TinnFreqR = v;
    t.e.TinnFreqVolL = t.e.TinnFreqVolR = v;
    t.e.VibratoStaerkeL = t.e.TremoloStaerkeL = v;
    t.e.VibratoStaerkeR = t.e.TremoloStaerkeR = 1.0f;
    t.e.VibFreqL = t.e.TremFreqL = v;
    t.e.VibFreqR = t.e.TremFreqR = v;
    t.e.FreqFaktorL = 1000000;
    t.e.FreqFaktorR = -5;
    t.g.DeriveFromSetting(t.e);
    // Only the left ear goes through the compensating setter; the right keeps its derived level,
    // so both paths meet the extreme values.
    t.g.SetToneLevel(Ear::Left, t.e);
    for (int block = 0; block < 20; ++block) {
      const auto out = t.render(8192);
      // Full level with tremolo depth 1 reaches 1 + 1 = 2 times full scale, hence the bound.
      for (float s : out) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 2 * 32767) << v;
      // Phase 6.2832 corresponds to table entry 6283, below the last entry 6299 checked above. NaN
      // fails both comparisons, so it is caught as well.
      for (float ph : {t.g.VibPhaseL, t.g.VibPhaseR, t.g.TremPhaseL, t.g.TremPhaseR})
        ASSERT_TRUE(ph >= 0.0f && ph <= 6.2832f) << v;
      ASSERT_TRUE(std::isfinite(t.g.PhaseL) && std::isfinite(t.g.PhaseR)) << v;
    }
  }
}

TEST(ToneGenerator, HighestModulationFrequencyKeepsIndexInRange) {
  Generator t;
  t.e.VibFreqL = 5.0f;
  t.g.DeriveFromSetting(t.e);
  // 5 * 6.28318 / 44100 = 0.00071238, less than one table step of 0.001 per frame.
  EXPECT_NEAR(t.g.VibIncL, 0.000712f, 0.000001f);
}

}  // namespace
}  // namespace sv
