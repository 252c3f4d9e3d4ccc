// The course's exercise sounds as rendered: the breathing surf swells and ebbs at the pace chosen,
// a chime is heard where a step begins, and every sound fades out when told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ExerciseSound.h"
#include "engine/ToneGenerator.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

std::vector<float> Render(ExerciseSound& sound, double seconds) {
  CosTable table{};
  std::vector<float> all;
  std::vector<float> block(2 * 4096);
  for (long done = 0; done < std::lround(seconds * 44100); done += 4096) {
    sound.render(block.data(), 4096, table);
    all.insert(all.end(), block.begin(), block.end());
  }
  return all;
}

double RmsDb(const std::vector<float>& x, std::size_t fromFrame, std::size_t frames) {
  double sum = 0;
  for (std::size_t n = fromFrame; n < fromFrame + frames; ++n) sum += double{x[2 * n]} * x[2 * n];
  return 10 * std::log10(sum / static_cast<double>(frames) / (32768.0 * 32768.0));
}

struct Pace {
  double perMinute, period;
};

class BreathingPace : public ::testing::TestWithParam<Pace> {};

TEST_P(BreathingPace, SwellsAndEbbsAtThePaceChosen) {
  const Pace p = GetParam();
  ExerciseSound sound({ExerciseSound::Bed::Breath, p.perMinute, 1.0f});
  const std::vector<float> x = Render(sound, 3.2 * p.period);
  EXPECT_NEAR(test::EnvelopePeriod(x, 2, 0.4 * p.period), p.period, 0.05 * p.period);
  // Louder at the top of the in-breath than at the end of the out-breath by well over 10 dB.
  const auto top = static_cast<std::size_t>(kInBreathShare * p.period * 44100) - 2205;
  const auto bottom = static_cast<std::size_t>(p.period * 44100 * 2) - 2205;
  EXPECT_GT(RmsDb(x, top, 4410) - RmsDb(x, bottom, 4410), 10.0);
  EXPECT_NEAR(RmsDb(x, top, 4410), ExerciseSound::kBreathPeakDbFS, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Paces, BreathingPace, ::testing::Values(Pace{6, 10.0}, Pace{8, 7.5}, Pace{4, 15.0}));

TEST(ExerciseSound, TheInBreathIsFourSecondsOfTenAtSixAMinute) {
  EXPECT_TRUE(Inhaling(0.1, 6));
  EXPECT_TRUE(Inhaling(3.9, 6));
  EXPECT_FALSE(Inhaling(4.1, 6));
  EXPECT_FALSE(Inhaling(9.9, 6));
  EXPECT_TRUE(Inhaling(10.1, 6));
  EXPECT_NEAR(BreathEnvelope(4.0, 6), 1.0, 1e-9);
  EXPECT_NEAR(BreathEnvelope(10.0, 6), 0.0, 1e-9);
  EXPECT_NEAR(BreathEnvelope(3.0, 8), 1.0, 1e-9);               // 7.5 s a breath, 3 s in
  EXPECT_EQ(BreathEnvelope(2.0, 100), BreathEnvelope(2.0, 8));  // clamped to 4-8 a minute
}

TEST(ExerciseSound, AChimeMarksANewStepAndSilenceFadesEverythingOut) {
  ExerciseSound sound({ExerciseSound::Bed::Surf, kDefaultBreaths, 1.0f});
  const std::vector<float> before = Render(sound, 2.0);
  sound.chime();
  const std::vector<float> chimed = Render(sound, 1.0);
  EXPECT_GT(RmsDb(chimed, 0, 8820), RmsDb(before, 44100, 8820) + 6.0) << "the chime stands out of the bed";
  EXPECT_LT(RmsDb(before, 44100, 44100), ExerciseSound::kSurfDbFS + 3.0);
  sound.silence();
  Render(sound, 1.0);
  const std::vector<float> after = Render(sound, 0.5);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0.0f; }));
  EXPECT_FALSE(sound.playing());
}

TEST(ExerciseSound, TheLevelFollowsTheLoudestSourcePlaying) {
  TEinstellung e;
  EinstellungVorgaben(e);
  for (auto& on : e.GeraeuschEin) on = {0, 0};
  e.NaturklangEinL = e.NaturklangEinR = e.MusikEinL = e.MusikEinR = 0;
  EXPECT_FLOAT_EQ(ExerciseLevel(e), 0.5f);  // nothing plays
  e.GeraeuschEin[2] = {0, 1};
  e.GeraeuschVol[2] = {0.9f, 0.3f};
  e.NaturklangEinL = 1;
  e.NaturklangVolL = 0.4f;
  EXPECT_FLOAT_EQ(ExerciseLevel(e), 0.4f);  // the left noise's 0.9 is switched off
}

}  // namespace
}  // namespace sv
