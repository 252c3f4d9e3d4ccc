// What the assessment plays, rendered without a device and measured.
#include "engine/AssessmentSound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/HearingThreshold.h"
#include "engine/Mixer.h"
#include "tests/support/Pulses.h"

namespace sv {
namespace {

std::vector<double> Render(AssessmentSound& s, double seconds, int side) {
  CosTable table;
  BuildCosTable(table);
  std::vector<double> out;
  MixBlock block;
  while (out.size() < static_cast<std::size_t>(seconds * 44100)) {
    block.fill(77.0f);
    s.render(block.data(), kBlockFrames, table);
    // As the output gets it: 16-bit samples truncated toward zero.
    for (int k = 0; k < kBlockFrames; ++k) {
      out.push_back(static_cast<int16_t>(block[2 * k + side]));
      EXPECT_EQ(block[2 * k + 1 - side], 0.0f);  // the other ear hears nothing
    }
  }
  return out;
}

using test::Pulse;
const auto Pulses = [](const std::vector<double>& x) { return test::FindPulses(x); };

TEST(AssessmentSound, ThreePulsesOfTwoHundredMillisecondsAtTheLevelAsked) {
  struct Case {
    double hz, dbfs, boost;
    Ear ear;
  };
  for (const Case c :
       {Case{1000, -20, 0, Ear::Left}, Case{6000, -63, 0, Ear::Right}, Case{500, -95, 30, Ear::Left},
        Case{12000, -70, 40, Ear::Right}, Case{1000, -75, 0, Ear::Left}, Case{8000, -105, 30, Ear::Right}}) {
    AssessmentSound s(c.ear, c.boost);
    s.pulses(c.hz, c.dbfs);
    const std::vector<Pulse> p = Pulses(Render(s, 1.6, c.ear == Ear::Left ? 0 : 1));
    ASSERT_EQ(p.size(), 3u) << c.hz;
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_NEAR(p[i].seconds, 0.2, 0.003) << c.hz;
      if (i) {
        EXPECT_NEAR(p[i].start - p[i - 1].start, 0.4, 0.003) << c.hz;
      }
      EXPECT_NEAR(p[i].dbfs, c.dbfs + c.boost, 0.05) << c.hz;
    }
    EXPECT_FALSE(s.playing());
  }
}

TEST(AssessmentSound, BandNoiseAtItsLevelWithinItsOctave) {
  AssessmentSound s(Ear::Left);
  s.noise(4000, -40);
  const std::vector<double> x = Render(s, 3.0, 0);
  // RMS of the last two seconds.
  double sum = 0;
  const std::size_t from = x.size() - 2 * 44100;
  for (std::size_t n = from; n < x.size(); ++n) sum += x[n] * x[n];
  EXPECT_NEAR(20 * std::log10(std::sqrt(sum / (2 * 44100.0)) / 32767), -40, 0.3);
  // Its power lies within the octave: a tone's Goertzel at 4 kHz sees it, one at 1 kHz does not.
  auto power = [&](double hz) {
    const double w = 2 * M_PI * hz / 44100, coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t n = from; n < x.size(); ++n) {
      const double s0 = x[n] + coeff * s1 - s2;
      s2 = s1, s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
  };
  double inBand = 0, outBand = 0;
  for (double f = 3000; f < 5500; f += 37) inBand += power(f);
  for (double f = 700; f < 1500; f += 37) outBand += power(f);
  EXPECT_GT(10 * std::log10(inBand / outBand), 40);
  // A new level glides; silence fades.
  s.noise(4000, -50);
  s.silence();
  Render(s, 0.3, 0);
  EXPECT_FALSE(s.playing());
}

}  // namespace
}  // namespace sv
