/*
 * Pins the conversions between stored settings (hertz, linear levels) and the positions of knobs
 * and scrollbars, in both directions, along with the texts and words that describe a level.
 * Expected values are fixed by hand or worked out separately with std::pow and std::log, so an
 * error shared by a conversion and its inverse still shows. Many results are compared exactly, so
 * even a change in rounding or truncation can fail a test.
 */
#include "engine/Scales.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ControlTable.h"

namespace sv {
namespace {

TEST(Scales, FrequencyScaleEnds) {
  // Position 200 means exponent 0, hence exactly 200 Hz.
  EXPECT_EQ(FrequenzAusSkala(200.0f), 200.0L);
  // 200 * 1.0002156496047974^21800, computed with the power in double.
  const double top = 200.0 * std::pow(1.0002156496047974, 21800.0);
  EXPECT_NEAR(static_cast<double>(FrequenzAusSkala(22000.0f)), top, 1e-6);
  // 21800 steps multiply 200 Hz by about 110.02, so the scale ends near 22003.8 Hz, a little past
  // 22000.
  EXPECT_GT(top, 22000.0);
  EXPECT_EQ(ToneFrequencyFromKnob(87), 200.0f);
}

TEST(Scales, KnobPositionsOfTheScaleTable) {
  struct Case {
    const char* what;
    int got, expected;
  };
  // On the overview a tone at 0.5 and a noise at 0.25 share position 420, because the noise
  // position follows the square root of the level.
  const Case cases[] = {
      {"1000 Hz", KnobFromToneFrequency(1000.0f), 320},
      {"22000 Hz", KnobFromToneFrequency(22000.0f), 769},
      {"200 Hz", KnobFromToneFrequency(200.0f), 87},
      {"level 0.5", KnobFromUnit(0.5f), 428},
      {"level 1.0", KnobFromUnit(1.0f), 770},
      {"2.0 Hz", KnobFromModulationFrequency(2.0f), 351},
      {"5.0 Hz", KnobFromModulationFrequency(5.0f), 769},
      {"noise 0.25 right", ScrollFromNoiseLevel(0.25f, false), 500},
      {"noise 0.25 left", ScrollFromNoiseLevel(0.25f, true), 500},
      // sqrt(0.49f) is a hair above 0.7: truncation lands one position left of 300.
      {"noise 0.49 left", ScrollFromNoiseLevel(0.49f, true), 299},
      {"nature 0.25", KnobFromSourceLevel(0.25f), 440},
      {"overview tone 0.5", OverviewKnobFromToneLevel(0.5f), 420},
      {"overview noise off", OverviewKnobFromLevel(0, 0.25f), 100},
      {"overview noise 0.25", OverviewKnobFromLevel(1, 0.25f), 420},
      {"NaN frequency", KnobFromToneFrequency(std::nanf("")), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // ln 5 / ln 1.0002156496047974 + 200, independently.
  EXPECT_NEAR(SkalaAusFrequenz(1000.0f), std::log(5.0) / std::log(1.0002156496047974) + 200, 0.01);
}

TEST(Scales, StoredValuesFromControls) {
  EXPECT_EQ(NoiseLevelFromScroll(500, false), 0.25f);
  EXPECT_EQ(NoiseLevelFromScroll(0, false), 0.0f);
  EXPECT_EQ(NoiseLevelFromScroll(1000, true), 0.0f);
  // The left scrollbar runs backwards: (1000 - 300) / 1000 = 0.7, then squared. The expected value
  // is written as a float product because it lies one float step below 0.49f.
  EXPECT_EQ(NoiseLevelFromScroll(300, true), 0.7f * 0.7f);
  EXPECT_EQ(UnitFromKnob(770), 1.0f);
  EXPECT_EQ(ModulationFrequencyFromKnob(87), 0.1f);
  EXPECT_EQ(SourceLevelFromKnob(760), 1.0f);
  EXPECT_EQ(SourceLevelFromKnob(440), 0.25f);
  EXPECT_EQ(OverviewFraction(420), 0.5f);
}

TEST(Scales, DecibelTexts) {
  // 20 * log10(0.5) is -6.02, shown to one decimal; zero and negative levels have no logarithm and
  // give dashes.
  const std::pair<float, const char*> cases[] = {
      {0.5f, "-6.0 (0.50)"}, {1.0f, "0.0 (1.00)"}, {0.25f, "-12.0 (0.25)"}, {0.0f, "---"}, {-0.5f, "---"},
  };
  for (auto [level, text] : cases) EXPECT_EQ(DezibelText(level), text) << level;
}

// How loud a level is set: its decibels over -60..0 dB, in thirds; hand values: 0.1 is
// -20 dB (2/3 of the way), 0.01 is -40 dB (1/3), 0.001 is -60 dB (nothing).
TEST(Scales, LoudnessFollowsTheDecibelsInThirds) {
  // Levels sit just either side of 0.01 and 0.1, where rounding could otherwise decide the third:
  // 0.0101 is -39.91 dB, and (60 - 39.91) / 60 = 0.3348 is just over 1/3, so Medium. 0.0005 is
  // below -60 dB yet Quiet, not Off; 3.0 is held at fraction 1.
  const struct {
    float level;
    double fraction;
    Loudness loudness;
  } cases[] = {
      {0.0f, 0.0, Loudness::Off},       {-1.0f, 0.0, Loudness::Off},         {0.0005f, 0.0, Loudness::Quiet},
      {0.001f, 0.0, Loudness::Quiet},   {0.0101f, 0.3348, Loudness::Medium}, {0.0099f, 0.3319, Loudness::Quiet},
      {0.101f, 0.6681, Loudness::Loud}, {0.0999f, 0.6665, Loudness::Medium}, {0.5f, 0.8997, Loudness::Loud},
      {1.0f, 1.0, Loudness::Loud},      {3.0f, 1.0, Loudness::Loud}};
  for (const auto& c : cases) {
    EXPECT_NEAR(LoudnessFraction(c.level), c.fraction, 1e-4) << c.level;
    EXPECT_EQ(LoudnessOf(c.level), c.loudness) << c.level;
  }
  EXPECT_EQ(LoudnessWord(Loudness::Medium, 1), "mittel");
  EXPECT_EQ(LoudnessWord(Loudness::Quiet, 2), "quiet");
}

}  // namespace
}  // namespace sv
