// What the guided match plays, and the tone taken out of the mix.
#include "engine/MatchTone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/CalibrationNoise.h"
#include "engine/Mixer.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

struct Rendered {
  std::vector<float> left, right;
};

Rendered Play(MatchTone& m, int blocks) {
  CosTable table;
  BuildCosTable(table);
  Rendered r;
  for (int b = 0; b < blocks; ++b) {
    MixBlock block;
    block.fill(123.0f);  // replaced, not added to
    m.render(block.data(), kBlockFrames, table);
    for (int k = 0; k < kBlockFrames; ++k) {
      r.left.push_back(block[2 * k]);
      r.right.push_back(block[2 * k + 1]);
    }
  }
  return r;
}

// Frequency by rising zero crossings, and the peak, over [from, to) seconds.
std::pair<double, double> Measure(const std::vector<float>& x, double from, double to) {
  const std::size_t a = static_cast<std::size_t>(from * 44100), b = static_cast<std::size_t>(to * 44100);
  int crossings = 0;
  double first = -1, last = 0, peak = 0;
  for (std::size_t n = a + 1; n < b; ++n) {
    peak = std::max(peak, std::fabs(static_cast<double>(x[n])));
    if (x[n - 1] < 0 && x[n] >= 0) {
      const double t = static_cast<double>(n - 1) + x[n - 1] / (x[n - 1] - x[n]);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  return {crossings > 1 ? (crossings - 1) * 44100.0 / (last - first) : 0.0, peak};
}

// The generator's angular factor is 6.28318, not 2 pi: a setting of f plays this.
double Played(double f) { return f * 6.28318 / (2 * M_PI); }

TEST(MatchTone, AQuestionIsToneAGapToneBThenSilenceOnItsEarOnly) {
  MatchTone m(Ear::Right);
  m.pair(997, 2003, 0.5f);
  const Rendered r = Play(m, 18);  // 3.3 s
  for (float v : r.left) ASSERT_EQ(v, 0.0f);
  const auto [fa, pa] = Measure(r.right, 0.1, 0.9);
  const auto [fgap, pgap] = Measure(r.right, 1.03, 1.28);
  const auto [fb, pb] = Measure(r.right, 1.4, 2.2);
  const auto [fend, pend] = Measure(r.right, 2.4, 3.3);
  EXPECT_NEAR(fa, Played(997), 0.5);
  EXPECT_NEAR(fb, Played(2003), 0.5);
  EXPECT_NEAR(pa, 0.5 * 32767, 2);
  EXPECT_NEAR(pb, 0.5 * 32767, 2);
  EXPECT_EQ(pgap, 0.0);
  EXPECT_EQ(pend, 0.0);
  // Soft edges: no step between samples larger than the 2 kHz tone's own.
  double jump = 0;
  for (std::size_t n = 1; n < r.right.size(); ++n)
    jump = std::max(jump, std::fabs(static_cast<double>(r.right[n] - r.right[n - 1])));
  EXPECT_LE(jump, 0.5 * 32767 * 2 * std::sin(M_PI * Played(2003) / 44100) + 1);
  EXPECT_FALSE(m.playing());
}

TEST(MatchTone, AHeldToneGlidesToANewLevel) {
  MatchTone m(Ear::Left);
  m.steady(1000, 0.1f);
  Play(m, 2);
  m.steady(1000, 0.2f);
  const Rendered r = Play(m, 2);
  // The gain moves at most 1/882 a sample: 20 samples in, at most 0.1 + 20/882 of full scale.
  double start = 0;
  for (int n = 0; n < 20; ++n) start = std::max(start, std::fabs(static_cast<double>(r.left[n])));
  EXPECT_LE(start, (0.1 + 20.0 / 882) * 32767);
  EXPECT_NEAR(Measure(r.left, 0.1, 0.3).second, 0.2 * 32767, 2);
  EXPECT_TRUE(m.playing());
}

// Every onset and end is ramped, whatever the level: no 1 ms window of the tone's ear more than
// 20 dB under the next, nor the next 20 dB under it (a window 50 dB under the tone's own level
// counts as that: where the fades of live playback fall silent), at any alignment of the
// windows; and each tone of a question sounds within its own second.
TEST(MatchTone, EveryToneRisesAndFallsWithinItsLengthWithoutATick) {
  for (const float level : {1.0f, 0.1f, 0.01f, 0.001f}) {
    SCOPED_TRACE(level);
    MatchTone m(Ear::Left);
    m.pair(997, 2003, level);
    Rendered r = Play(m, 14);  // 2.6 s
    m.steady(1500, level);     // then a held tone, stopped
    const Rendered held = Play(m, 3);
    m.silence();
    const Rendered stopped = Play(m, 2);
    r.left.insert(r.left.end(), held.left.begin(), held.left.end());
    r.left.insert(r.left.end(), stopped.left.begin(), stopped.left.end());
    const double floor = level * 32767 / std::sqrt(2.0) * std::pow(10.0, -50 / 20.0);
    EXPECT_LE(test::SteepestMillisecondStepDb(r.left, floor), 20.0);
    // Tone A within [0, 1 s), tone B within [1.3 s, 2.3 s).
    auto sounding = [&](std::size_t from, std::size_t to) {
      std::size_t first = to, last = from;
      for (std::size_t n = from; n < to; ++n)
        if (r.left[n] != 0.0f) first = std::min(first, n), last = n;
      return std::pair{first, last};
    };
    const auto [a0, a1] = sounding(0, 57330);
    const auto [b0, b1] = sounding(57330, 2 * 57330);
    EXPECT_LT(a1, 44100u);
    EXPECT_GE(b0, 57330u);
    EXPECT_LT(b1, 57330u + 44100u);
    EXPECT_LT(a0, 100u);  // the ramp begins with the tone
    EXPECT_LT(b0, 57330u + 100u);
  }
}

// Both tones at half level, 1000 Hz; empty slots.
struct Mix {
  TEinstellung e;
  CosTable table{};
  std::unique_ptr<SoundSlots> slots = std::make_unique<SoundSlots>();
  Mix() {
    EinstellungVorgaben(e);
    e.FreqFaktorL = e.FreqFaktorR = 1;
    e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
    BuildCosTable(table);
  }
};

// The match handed back while playback runs: the mix rises over one block under the
// match's fading tone, then plays as it would have, and the therapy tone was never touched.
TEST(MatchTone, TheMixComesBackFadedInUnderTheLastTone) {
  const Mix m;
  TEinstellung e = m.e;
  const CosTable& table = m.table;
  const SoundSlots& slotsRef = *m.slots;
  TToneGenerator tone, untouched;
  tone.DeriveFromSetting(e);
  untouched.DeriveFromSetting(e);
  MixerState state;
  MatchTone match(Ear::Right);
  match.steady(3000, 0.5f);
  state.match = &match;
  MixInputs in{e, tone, table, slotsRef, state};
  MixBlock block;
  RenderSources(block, ToneMode::Live, in);  // the match alone
  EXPECT_EQ(block[0], 0.0f);                 // the left ear silent
  match.handBack();
  RenderSources(block, ToneMode::Live, in);
  EXPECT_EQ(state.match, nullptr);
  EXPECT_EQ(block[0], 0.0f);  // the mix starts from nothing
  // Its last frame: the therapy tone at full height, as a generator never used by the match gives it.
  MixBlock plain;
  untouched.RenderTone(plain.data(), kBlockValues, false, 1.0f, e, table);
  EXPECT_NEAR(block[kBlockValues - 2], plain[kBlockValues - 2], 1.0f);
  double jump = 0;
  for (int k = 2; k < kBlockValues; k += 2)
    jump = std::max(jump, std::fabs(static_cast<double>(block[k] - block[k - 2])));
  EXPECT_LE(jump, 0.5 * 32767 * 2 * std::sin(M_PI * 1000 * 6.28318 / (2 * M_PI) / 44100) + 2);
}

// The mix with an ear's tone switched off: that ear without the tone, the other as before;
// the level stays in the setting.
TEST(MatchTone, AToneOutOfTheMixLeavesTheOtherEar) {
  const Mix m;
  TEinstellung e = m.e;
  const CosTable& table = m.table;
  const SoundSlots& slotsRef = *m.slots;
  auto render = [&](int32_t off) {
    e.TonAusL = off;
    TToneGenerator tone;
    tone.DeriveFromSetting(e);
    MixerState state;
    MixBlock block;
    RenderSources(block, ToneMode::Live, {e, tone, table, slotsRef, state});
    return block;
  };
  const MixBlock on = render(0), off = render(1);
  float peakOnL = 0;
  for (int k = 0; k < kBlockValues; k += 2) {
    ASSERT_EQ(off[k], 0.0f);
    ASSERT_EQ(off[k + 1], on[k + 1]);
    peakOnL = std::max(peakOnL, std::fabs(on[k]));
  }
  EXPECT_GT(peakOnL, 16000.0f);
  EXPECT_EQ(e.TinnFreqVolL, 0.5f);
}

// The calibration's noise: -30 dBFS RMS (a full-scale peak is 32768), the same on both ears, its
// spectrum pink: its octaves from 125 Hz to 8 kHz carry equal energy (within 1 dB; measured here
// by summing the power of 1 Hz bins of a plain DFT over one second), and its A-weighted level
// as the filter's response (its six one-pole sections and two direct terms, |H(f)|^2 evaluated
// in the frequency domain) weighted by the analog A-curve and integrated from 0 to 22.05 kHz
// gives it: -34.15 dB(A)FS.
TEST(CalibrationNoise, PinkAtMinus30DbfsOnBothEars) {
  CalibrationNoise noise;
  CosTable table;
  BuildCosTable(table);
  std::vector<float> block(2 * 44100);
  double squares = 0;
  for (int second = 0; second < 20; ++second) {
    noise.render(block.data(), 44100, table);
    for (std::size_t n = 0; n < block.size(); n += 2) {
      ASSERT_EQ(block[n], block[n + 1]);
      squares += double{block[n]} * block[n];
    }
  }
  EXPECT_NEAR(10 * std::log10(squares / (20 * 44100) / (32768.0 * 32768.0)), -30.0, 0.05);
  // Octave bands of the last second: 125-250, 250-500, ..., 4-8 kHz.
  std::vector<double> bands;
  for (int low = 125; low <= 4000; low *= 2) {
    double energy = 0;
    for (int hz = low; hz < 2 * low; hz += low / 125) {  // 125 bins an octave
      double re = 0, im = 0;
      for (int n = 0; n < 44100; ++n) {
        const double phase = 2 * M_PI * hz * n / 44100.0;
        re += block[2 * n] * std::cos(phase);
        im += block[2 * n] * std::sin(phase);
      }
      energy += (re * re + im * im) * (low / 125);
    }
    bands.push_back(10 * std::log10(energy));
  }
  for (double band : bands) EXPECT_NEAR(band, bands[0], 1.0);
  EXPECT_NEAR(noise.aWeightedDbFS(), -34.15, 0.2);
}

}  // namespace
}  // namespace sv
