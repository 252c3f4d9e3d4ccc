// The guided match run by simulated listeners, a thousand times each.
#include "engine/PitchMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace sv {
namespace {

// Answers which tone is nearer its pitch in log frequency, and errs at random. One who
// confuses the octave hears his pitch an octave lower while the pitch is sought, and truly
// when two octaves are compared.
struct Listener {
  double pitch;
  double errorRate = 0.05;
  bool octaveConfused = false;
  std::mt19937& rng;
  bool alwaysA = false;  // answers "A" whatever he hears

  MatchAnswer answer(const PitchMatch& m) {
    if (alwaysA) return MatchAnswer::A;
    const double heard = octaveConfused && m.step() == MatchStep::Pitch ? pitch / 2 : pitch;
    const MatchQuestion q = m.question();
    const bool aNearer = std::fabs(std::log2(q.a / heard)) < std::fabs(std::log2(q.b / heard));
    const bool slip = std::bernoulli_distribution(errorRate)(rng);
    return aNearer != slip ? MatchAnswer::A : MatchAnswer::B;
  }
};

// One run: the loudness taken as it is, then every question answered; the questions asked.
int Answer(PitchMatch& m, Listener& l) {
  int questions = 0;
  while (m.step() != MatchStep::Result) {
    if (m.step() == MatchStep::Loudness) {
      m.loudnessDone();
      continue;
    }
    m.answer(l.answer(m));
    if (++questions > 200) break;  // a procedure that never ends fails below
  }
  return questions;
}

struct Tally {
  int within = 0, mostQuestions = 0, inconsistent = 0, atTop = 0;
  int offAndInconsistent = 0;  // runs more than a semitone off that were called inconsistent
  long questions = 0;
};

// 1000 single runs of listeners like `kind` at pitches from `lowest` to `highest`.
Tally Simulate(bool confused, double lowest, unsigned seed, double errorRate = 0.05, bool alwaysA = false,
               double highest = 11000.0) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> logPitch(std::log2(lowest), std::log2(highest));
  Tally t;
  for (int run = 0; run < 1000; ++run) {
    Listener l{std::exp2(logPitch(rng)), errorRate, confused, rng, alwaysA};
    PitchMatch m(false, static_cast<unsigned>(run + 1));
    const int questions = Answer(m, l);
    t.mostQuestions = std::max(t.mostQuestions, questions);
    t.questions += questions;
    const bool within = std::fabs(std::log2(m.result() / l.pitch)) <= 1.0 / 12;
    if (within) ++t.within;
    t.inconsistent += m.inconsistent() ? 1 : 0;
    t.offAndInconsistent += !within && m.inconsistent() ? 1 : 0;
    t.atTop += m.atTopOfRange() ? 1 : 0;
  }
  return t;
}

TEST(PitchMatch, ASingleRunFindsThePitchWithinASemitone) {
  const Tally t = Simulate(false, 300.0, 11);
  EXPECT_GE(t.within, 950) << "of 1000 runs within 1/12 octave";
  EXPECT_LE(t.mostQuestions, 30);
  // A pair asked twice contradicts by one slip of two (2 x 0.05 x 0.95); two or more such, and
  // a third of the run's repeated answers, in about 4 % of runs.
  EXPECT_LE(t.inconsistent, 60) << "careful listeners called inconsistent";
  std::printf("within 1/12 octave: %d of 1000, at most %d questions (%.1f on average), %d called inconsistent\n",
              t.within, t.mostQuestions, static_cast<double>(t.questions) / 1000, t.inconsistent);
}

// Listeners whose answers say little: one who always answers "A" contradicts every check
// (the pairs come back the other way round); one who errs every fifth answer contradicts a
// pair asked twice with 2 x 0.2 x 0.8 = 0.32: with every repeated pair counted (the checks,
// the search's own repeats, the octave's votes) two or more, and a third of his repeats, in
// about half of his runs, which are as often more than a semitone off.
TEST(PitchMatch, TheChecksCallCarelessAnswersInconsistent) {
  const Tally alwaysA = Simulate(false, 300.0, 13, 0.0, true);
  EXPECT_EQ(alwaysA.inconsistent, 1000);
  const Tally sloppy = Simulate(false, 300.0, 14, 0.2);
  EXPECT_GE(sloppy.inconsistent, 380);
  EXPECT_LE(sloppy.inconsistent, 560);
  std::printf(
      "always A: %d of 1000 inconsistent, %d within 1/12 octave; 20 %% errors: %d inconsistent, %d within, "
      "%d off and inconsistent\n",
      alwaysA.inconsistent, alwaysA.within, sloppy.inconsistent, sloppy.within, sloppy.offAndInconsistent);
}

// Every pair of tones asked more than once in a run counts, however it came back (the search
// asking it again, the checks, the octave's votes). The test keeps its own record of each pair
// and how often each of its tones was chosen; a pair's contradictions are the fewer of the two
// (the answers that would have to change for it to agree). A run is called agreed with none,
// inconsistent with two or more that make at least a third of its repeated answers.
TEST(PitchMatch, EveryPairAskedTwiceCountsInTheConsistency) {
  int withSomeContradiction = 0;
  for (const double errorRate : {0.05, 0.15}) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> logPitch(std::log2(300.0), std::log2(11000.0));
    for (int run = 0; run < 500; ++run) {
      Listener l{std::exp2(logPitch(rng)), errorRate, false, rng};
      PitchMatch m(false, static_cast<unsigned>(run + 100));
      struct Pair {
        double low, high;
        int lowChosen = 0, highChosen = 0;
      };
      std::vector<Pair> pairs;
      int questions = 0;
      while (m.step() != MatchStep::Result && ++questions < 200) {
        if (m.step() == MatchStep::Loudness) {
          m.loudnessDone();
          continue;
        }
        const MatchQuestion q = m.question();
        const double low = std::min(q.a, q.b), high = std::max(q.a, q.b);
        const MatchAnswer a = l.answer(m);
        auto p = std::find_if(pairs.begin(), pairs.end(), [&](const Pair& s) {
          return std::fabs(s.low / low - 1) < 1e-9 && std::fabs(s.high / high - 1) < 1e-9;
        });
        if (p == pairs.end()) p = pairs.insert(pairs.end(), Pair{low, high});
        ((a == MatchAnswer::A) == (q.a == low) ? p->lowChosen : p->highChosen) += 1;
        m.answer(a);
      }
      ASSERT_EQ(m.step(), MatchStep::Result);
      int contradictions = 0, repeats = 0;
      for (const Pair& p : pairs) {
        contradictions += std::min(p.lowChosen, p.highChosen);
        repeats += p.lowChosen + p.highChosen - 1;
      }
      SCOPED_TRACE(run);
      EXPECT_EQ(m.agreed(), contradictions == 0);
      EXPECT_EQ(m.inconsistent(), contradictions >= 2 && 3 * contradictions >= repeats);
      withSomeContradiction += contradictions > 0 ? 1 : 0;
    }
  }
  EXPECT_GT(withSomeContradiction, 0);
  std::printf("%d of 1000 runs with a contradiction\n", withSomeContradiction);
}

// A tinnitus above the 12 kHz range ends at its top: the result says to try the 16 kHz range;
// pitches well inside the range are not told so.
TEST(PitchMatch, AResultAtTheTopOfTheRangeSuggestsTheHigherRange) {
  const Tally high = Simulate(false, 13000.0, 15, 0.05, false, 13000.0);
  EXPECT_GE(high.atTop, 950);
  const Tally inside = Simulate(false, 300.0, 16, 0.05, false, 8000.0);
  EXPECT_LE(inside.atTop, 10);
  std::printf("13 kHz: %d of 1000 told to try 16 kHz; up to 8 kHz: %d\n", high.atTop, inside.atTop);
}

// The octave check can only bring back an octave the pitch search could reach: the true
// pitch lies where its lower octave is still inside the range searched (from 500 Hz on).
TEST(PitchMatch, TheOctaveCheckMovesAnOctaveConfusionBack) {
  const Tally t = Simulate(true, 500.0, 12);
  EXPECT_GE(t.within, 900) << "of 1000 confused runs moved back";
  std::printf("confused, moved back: %d of 1000, at most %d questions\n", t.within, t.mostQuestions);
}

// The advanced range reaches 16 kHz; it is chosen before the first question only.
TEST(PitchMatch, TheAdvancedRangeReachesSixteenKilohertz) {
  std::mt19937 rng(9);
  PitchMatch m;
  m.setAdvanced(true);
  Listener l{15000.0, 0.0, false, rng};
  Answer(m, l);
  EXPECT_NEAR(std::log2(m.result() / 15000.0), 0.0, 1.0 / 12);
  m.setAdvanced(false);  // too late: stays
  EXPECT_TRUE(m.advanced());
  PitchMatch plain;
  Listener high{15000.0, 0.0, false, rng};
  Answer(plain, high);
  EXPECT_LE(plain.result(), 12000.0 * std::exp2(1.0 / 12));  // the plain range ends at 12 kHz
}

TEST(PitchMatch, RunsGiveTheirMedianAndSayWhenTheyVary) {
  std::mt19937 rng(5);
  PitchMatch m;
  for (const double pitch : {4000.0, 4200.0, 6000.0}) {
    Listener l{pitch, 0.0, false, rng};
    if (m.step() == MatchStep::Result) m.oneMoreRun();
    Answer(m, l);
  }
  ASSERT_EQ(m.runs().size(), 3u);
  EXPECT_FALSE(m.canRunAgain());
  EXPECT_NEAR(std::log2(m.result() / 4200.0), 0.0, 1.0 / 12);  // the middle one
  EXPECT_NEAR(m.spreadOctaves(), std::log2(6000.0 / 4000.0), 1.0 / 6);
  EXPECT_TRUE(m.varies());  // 0.58 octave apart
}

// The loudness: silent at first, 1 dB a press from the floor, never above the ceiling,
// held where the presses stopped.
TEST(PitchMatch, LoudnessRisesToTheCeilingAndNoFurther) {
  LoudnessMatch l;
  EXPECT_TRUE(l.silent());
  EXPECT_EQ(l.level(), 0.0f);
  l.quieter();
  EXPECT_TRUE(l.silent());
  l.louder();
  EXPECT_DOUBLE_EQ(l.db(), -60.0);
  EXPECT_NEAR(l.level(), 0.001, 1e-7);
  for (int i = 0; i < 30; ++i) l.louder();
  EXPECT_DOUBLE_EQ(l.db(), -30.0);
  EXPECT_NEAR(l.level(), 0.0316228, 1e-7);
  for (int i = 0; i < 100; ++i) {
    l.louder();
    ASSERT_LE(l.level(), 1.0f);
  }
  EXPECT_DOUBLE_EQ(l.db(), 0.0);
  EXPECT_EQ(l.level(), 1.0f);
  l.louder();
  EXPECT_EQ(l.level(), 1.0f);
  l.quieter();
  EXPECT_NEAR(l.level(), 0.891251, 1e-6);
}

}  // namespace
}  // namespace sv
