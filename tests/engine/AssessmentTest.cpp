// The tinnitus assessment's procedures run by simulated listeners, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "engine/Assessment.h"
#include "engine/HearingThreshold.h"

namespace sv {
namespace {

constexpr double kFloor = -140, kCeiling = -20, kStart = -60;

// Hears a tone at or above his threshold at that frequency and nothing else; a share of his
// answers are slips, the other way round (a silent trial then counts as heard).
struct Listener {
  std::map<double, double> threshold;  // Hz -> dBFS
  double lapses = 0.05;
  bool hearsEverything = false;
  std::mt19937& rng;

  bool answer(const Presentation& p) {
    if (hearsEverything) return true;
    const bool heard = !p.silent && p.dbfs >= threshold.at(p.hz);
    return std::bernoulli_distribution(lapses)(rng) ? !heard : heard;
  }
};

struct Tally {
  int points = 0, within = 0, runsAllWithin = 0, uncertain = 0, mostPresented = 0, runs = 0;
  long presented = 0;
};

// 1000 ears, each with its own audiogram (a normal one to a steep high-frequency loss, at
// system volumes from full to -40 dB), measured at the assessment's frequencies for a pitch.
Tally Simulate(double pitchHz, double lapses, bool hearsEverything, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> base(-112, -62), loss(0, 45), jitter(-4, 4);
  Tally t;
  const std::vector<double> freqs = HearingThreshold::FrequenciesFor(pitchHz);
  for (int run = 0; run < 1000; ++run) {
    Listener l{{}, lapses, hearsEverything, rng};
    const double b = base(rng), slope = loss(rng);
    for (double f : freqs) l.threshold[f] = b + std::max(0.0, std::log2(f / 2000)) * slope / 2.5 + jitter(rng);
    HearingThreshold h(freqs, kStart, kFloor, kCeiling, static_cast<unsigned>(run + 1));
    int guard = 0;
    while (!h.done() && ++guard < 2000) h.answer(l.answer(h.presentation()));
    EXPECT_TRUE(h.done());
    bool all = true;
    for (const HearingThreshold::Point& p : h.points()) {
      ++t.points;
      t.presented += p.presented;
      t.mostPresented = std::max(t.mostPresented, p.presented);
      const double truth = std::clamp(l.threshold.at(p.hz), kFloor, kCeiling);
      const bool ok = p.dbfs && std::fabs(*p.dbfs - truth) <= 3.0;
      t.within += ok;
      all = all && ok;
    }
    t.runsAllWithin += all;
    t.uncertain += h.uncertain();
    ++t.runs;
  }
  return t;
}

TEST(HearingThreshold, KnownThresholdsWithSlipsComeOutWithinThreeDecibels) {
  struct Case {
    double pitch;
    unsigned seed;
  };
  for (const Case c : {Case{5000, 11}, Case{11000, 12}, Case{0, 13}}) {
    const Tally t = Simulate(c.pitch, 0.05, false, c.seed);
    const double within = 100.0 * t.within / t.points;
    const double perFrequency = static_cast<double>(t.presented) / t.points;
    std::printf(
        "pitch %.0f Hz: %.1f %% of %d thresholds within 3 dB, all of an ear's in %.1f %% of runs; "
        "%.1f presentations per frequency (most %d); uncertain %.1f %%\n",
        c.pitch, within, t.points, 100.0 * t.runsAllWithin / t.runs, perFrequency, t.mostPresented,
        100.0 * t.uncertain / t.runs);
    EXPECT_GE(within, 95.0) << c.pitch;
    EXPECT_LE(perFrequency, 15.0) << c.pitch;
    // The catch trials seldom call a careful listener uncertain (one who slips on 5 % of the
    // silent trials too has three or more of them wrong in about one ear in ten).
    EXPECT_LE(t.uncertain, 150) << c.pitch;
  }
}

TEST(HearingThreshold, WithoutSlipsEveryThresholdIsWithinOneDecibel) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> level(-125, -35);
  for (int run = 0; run < 1000; ++run) {
    Listener l{{{1000, level(rng)}}, 0.0, false, rng};
    HearingThreshold h({1000}, kStart, kFloor, kCeiling, static_cast<unsigned>(run));
    while (!h.done()) h.answer(l.answer(h.presentation()));
    ASSERT_TRUE(h.points()[0].dbfs);
    EXPECT_NEAR(*h.points()[0].dbfs, l.threshold[1000], 1.0 + 1e-9);
    EXPECT_FALSE(h.uncertain());
  }
}

TEST(HearingThreshold, HeardToEverythingIsUncertainEveryTime) {
  const Tally t = Simulate(5000, 0.0, true, 21);
  EXPECT_EQ(t.uncertain, t.runs);
}

TEST(HearingThreshold, LimitsOfTheOutputAreSaid) {
  std::mt19937 rng(3);
  struct Case {
    double threshold;
    bool atFloor, notHeard;
  };
  for (const Case c : {Case{-150, true, false}, Case{-10, false, true}}) {
    Listener l{{{1000, c.threshold}}, 0.0, false, rng};
    HearingThreshold h({1000}, kStart, kFloor, kCeiling);
    while (!h.done()) h.answer(l.answer(h.presentation()));
    const HearingThreshold::Point& p = h.points()[0];
    EXPECT_EQ(p.atFloor, c.atFloor);
    EXPECT_EQ(p.notHeardAtCeiling, c.notHeard);
    EXPECT_EQ(p.dbfs.has_value(), !c.notHeard);
    // Never a level outside what the output may play.
    HearingThreshold again({1000}, kStart, kFloor, kCeiling);
    while (!again.done()) {
      EXPECT_GE(again.presentation().dbfs, kFloor);
      EXPECT_LE(again.presentation().dbfs, kCeiling);
      again.answer(l.answer(again.presentation()));
    }
  }
}

TEST(HearingThreshold, FrequenciesFollowThePitch) {
  EXPECT_EQ(HearingThreshold::FrequenciesFor(5000),
            (std::vector<double>{1000, 2000, 3000, 4000, 6000, 8000, 5000, 500}));
  EXPECT_EQ(HearingThreshold::FrequenciesFor(9000),
            (std::vector<double>{1000, 2000, 3000, 4000, 6000, 8000, 10000, 12000, 9000, 500}));
  // A pitch within a semitone of a measured frequency is that one.
  EXPECT_EQ(HearingThreshold::FrequenciesFor(4100), (std::vector<double>{1000, 2000, 3000, 4000, 6000, 8000, 500}));
  EXPECT_EQ(HearingThreshold::FrequenciesFor(0), (std::vector<double>{1000, 2000, 3000, 4000, 6000, 8000, 500}));
}

TEST(LoudnessAbove, MatchesTheListenersLoudnessUpToTheLimit) {
  struct Case {
    double threshold, loudnessSl, ceiling, expected;
    bool atCeiling;
  };
  for (const Case c : {Case{-90, 11, -20, 11, false}, Case{-90, 0, -20, 0, false}, Case{-30, 25, -20, 10, true}}) {
    LoudnessAbove m(6000, c.threshold, c.ceiling);
    // Louder until as loud as his tinnitus, and no further than the limit lets it go.
    for (int i = 0; i < 200 && m.aboveThreshold() < c.loudnessSl && !m.atCeiling(); ++i) m.louder();
    EXPECT_NEAR(m.aboveThreshold(), c.expected, 1e-9);
    EXPECT_EQ(m.atCeiling(), c.atCeiling);
    EXPECT_LE(m.level(), c.ceiling);
  }
}

TEST(MaskingRise, MixingPointAndMaskingLevelWithinTwoDecibels) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> noise(-110, -60), mix(2, 20), more(2, 25);
  std::bernoulli_distribution late(0.3);  // a press comes a step late now and then
  int within = 0, starts = 0;
  for (int run = 0; run < 1000; ++run) {
    const double noiseThreshold = noise(rng), mixing = noiseThreshold + mix(rng), mml = mixing + more(rng);
    // The noise's threshold first, as the tones' are; then the rise.
    Listener l{{{4000, noiseThreshold}}, 0.05, false, rng};
    HearingThreshold h({4000}, kStart, kFloor, kCeiling, static_cast<unsigned>(run));
    while (!h.done()) h.answer(l.answer(h.presentation()));
    ASSERT_TRUE(h.points()[0].dbfs);
    MaskingRise m(*h.points()[0].dbfs, 0);
    starts += m.level() < noiseThreshold;  // it starts below the noise's own threshold
    bool toldBlend = false;
    int delay = -1;
    for (int step = 0; step < 400 && !m.done(); ++step) {
      if (!toldBlend && m.level() >= mixing && delay < 0) delay = late(rng);
      if (!toldBlend && delay >= 0 && delay-- == 0) m.blends(), toldBlend = true, delay = -1;
      if (toldBlend && m.level() >= mml && delay < 0) delay = late(rng);
      if (toldBlend && delay >= 0 && delay-- == 0) m.gone();
      if (!m.done()) m.step();
    }
    ASSERT_TRUE(m.mixingPoint() && m.mml());
    within += std::fabs(*m.mixingPoint() - mixing) <= 2 && std::fabs(*m.mml() - mml) <= 2;
  }
  EXPECT_GE(within, 995);
  EXPECT_GE(starts, 995);
}

TEST(MaskingRise, StopsAtTheLimit) {
  MaskingRise m(-40, -20);
  for (int i = 0; i < 100; ++i) m.step();
  EXPECT_DOUBLE_EQ(m.level(), -20);
  EXPECT_TRUE(m.atCeiling());
  m.stopAtCeiling();
  EXPECT_TRUE(m.done());
  EXPECT_FALSE(m.mml());
}

TEST(ResidualInhibition, TimesTheListenersReturn) {
  struct Case {
    double back;  // seconds after the noise ends; negative: never
    double mml, ceiling;
  };
  for (const Case c : {Case{0.5, -70, -20}, Case{37.3, -70, -20}, Case{299, -35, -30}, Case{-1, -70, -20}}) {
    ResidualInhibition ri(c.mml, c.ceiling);
    EXPECT_DOUBLE_EQ(ri.level(), std::min(c.mml + 10, c.ceiling));
    EXPECT_EQ(ri.atCeiling(), c.mml + 10 > c.ceiling);
    double clock = 0, noiseOver = -1;
    while (ri.phase() == ResidualInhibition::Phase::Noise || ri.phase() == ResidualInhibition::Phase::Silence) {
      ri.advance(0.1);
      clock += 0.1;
      if (ri.phase() == ResidualInhibition::Phase::Silence && noiseOver < 0) noiseOver = clock;
      if (c.back >= 0 && noiseOver >= 0 && clock - 60 >= c.back) ri.back();
      ASSERT_LT(clock, 400);
    }
    EXPECT_NEAR(noiseOver, 60, 0.1 + 1e-6);
    ASSERT_TRUE(ri.seconds());
    if (c.back >= 0) {
      EXPECT_NEAR(*ri.seconds(), c.back, 0.1 + 1e-6);
      EXPECT_FALSE(ri.notBackInTime());
    } else {
      EXPECT_DOUBLE_EQ(*ri.seconds(), 300);
      EXPECT_TRUE(ri.notBackInTime());
    }
    ri.rate(AfterNoise::Quieter);
    EXPECT_EQ(ri.phase(), ResidualInhibition::Phase::Done);
    EXPECT_EQ(ri.rating(), AfterNoise::Quieter);
  }
}

TEST(AssessmentRows, OneRowPerMeasureAboveItsThreshold) {
  EarAssessment a;
  a.thresholds = {{1000, -95.0, false, false, 12}, {6000, -80.0, false, false, 14}, {12000, {}, false, true, 9}};
  a.pitchHz = 6000;
  a.loudnessPitchDb = -71;
  a.loudness1kDb = -84;
  a.noiseThresholdDb = -82;
  a.mixingPointDb = -70;
  a.mmlDb = -64;
  a.riLevelDb = -54;
  a.riSeconds = 42;
  a.riRating = AfterNoise::Gone;
  const std::vector<AssessmentRow> rows = AssessmentRows(a);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[2].category, "not_heard");
  EXPECT_FALSE(rows[2].dbfs);
  EXPECT_EQ(rows[3].measure, "loudness");
  EXPECT_DOUBLE_EQ(*rows[3].aboveThreshold, 9);   // -71 over -80
  EXPECT_DOUBLE_EQ(*rows[4].aboveThreshold, 11);  // -84 over -95
  EXPECT_DOUBLE_EQ(*rows[6].aboveThreshold, 12);  // -70 over the noise's -82
  EXPECT_DOUBLE_EQ(*rows[7].aboveThreshold, 18);
  EXPECT_EQ(rows[8].measure, "residual_inhibition");
  EXPECT_DOUBLE_EQ(*rows[8].seconds, 42);
  EXPECT_EQ(rows[8].category, "gone");
}

}  // namespace
}  // namespace sv
