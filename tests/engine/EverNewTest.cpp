#include "engine/EverNew.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace sv {
namespace {

// Sines of height 10000 at a frequency of their own, a whole number of cycles per take so each
// loops without a seam: the recording 441 Hz, take n (441 + 100 n) Hz.
std::vector<int16_t> Sine(double hz, int32_t frames) {
  std::vector<int16_t> s(2 * static_cast<std::size_t>(frames));
  for (int32_t n = 0; n < frames; ++n)
    s[2 * n] = s[2 * n + 1] = static_cast<int16_t>(std::lround(10000 * std::sin(2 * M_PI * hz * n / 44100.0)));
  return s;
}

// Takes held back until the test lets them go; counts what it made and what came back.
struct FakeTakes : TakeSource {
  bool letGo = true;
  bool inStep = false;  // every take the recording's 441 Hz, in step with it
  int32_t grid = 1;
  int32_t frames = 20 * 44100;
  std::set<uint32_t> asked;
  int made = 0, givenBack = 0;
  void prepare(int, int, uint32_t number) override { asked.insert(number); }
  Take* ready(int, int scene, uint32_t number) override {
    if (!letGo) return nullptr;
    auto* t = new Take{Sine(inStep ? 441 : 441 + 100.0 * number, frames), frames, frames / 2, scene, number};
    ++made;
    return t;
  }
  void giveBack(Take* t) override {
    ++givenBack;
    delete t;
  }
  int32_t joinGrid(int) override { return grid; }
};

struct Player {
  FakeTakes takes;
  SoundSlot recording;
  int32_t pos = 0;
  std::unique_ptr<EverNew> everNew = std::make_unique<EverNew>(takes);
  std::vector<int16_t> left;
  explicit Player(double seconds) {
    recording.frames = static_cast<int32_t>(seconds * 44100);
    recording.samples = Sine(441, recording.frames);
    everNew->allocate();
  }
  void play(double seconds) {
    for (long done = 0; done < static_cast<long>(seconds * 44100); done += 8192) {
      const SoundSlot& b = everNew->block(3, 3, recording, pos, 8192);
      for (int n = 0; n < b.frames; ++n) left.push_back(b.samples[2 * static_cast<std::size_t>(n)]);
    }
  }
};

double Rms(const std::vector<int16_t>& x, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t n = from; n < from + count; ++n) sum += static_cast<double>(x[n]) * x[n];
  return std::sqrt(sum / static_cast<double>(count));
}

// The recording (12 s) plays first, sample for sample, while the mixer's position follows it;
// eight seconds before its end take 1 joins with an equal-power cross-fade (two unrelated sines
// keep their summed power: the level stays within 0.2 dB) and then plays alone, sample for
// sample; take 2 is asked for only once take 1 plays alone.
TEST(EverNew, TheRecordingPlaysFirstThenTheNextTakeJoinsAtEqualPower) {
  Player r(12);
  r.play(1);
  EXPECT_EQ(r.pos, 2 * 6 * 8192);  // the recording's place, as the mixer keeps it (values, not frames)
  EXPECT_EQ(r.takes.asked, std::set<uint32_t>{1});
  r.play(12);
  const std::size_t join = 4 * 44100, end = join + kEverNewCrossFrames;
  for (std::size_t n = 0; n < join; ++n) ASSERT_EQ(r.left[n], r.recording.samples[2 * n]) << n;
  const std::vector<int16_t> take1 = Sine(541, r.takes.frames);
  for (std::size_t n = end; n < end + 44100; ++n) ASSERT_EQ(r.left[n], take1[2 * (n - join)]) << n;
  const double level = 10000 / std::sqrt(2.0);
  for (std::size_t n = join - 44100; n + 4410 <= end + 44100; n += 4410)
    EXPECT_NEAR(20 * std::log10(Rms(r.left, n, 4410) / level), 0.0, 0.2) << n;
  // No click: the sines step by at most 2 pi f / 44100 * 10000 (628 and 771), so the cross-faded
  // sum by at most sqrt(628^2 + 771^2) = 994; a switch from one to the other mid-wave would step by
  // up to twice their height.
  int step = 0;
  for (std::size_t n = 1; n < r.left.size(); ++n) step = std::max(step, std::abs(r.left[n] - r.left[n - 1]));
  EXPECT_LE(step, 994 + 4);
  EXPECT_EQ(r.takes.asked, (std::set<uint32_t>{1, 2}));
  EXPECT_EQ(r.takes.made, 1);
}

// A take not made yet lets the one playing go on as the loop it is; the join comes as soon as the
// take is there. Never more than two takes are held, and every one comes back.
TEST(EverNew, ATakeNotReadyLetsTheLoopGoOnAndNoMoreThanTwoAreHeld) {
  Player r(10);
  r.takes.letGo = false;
  r.play(14);
  for (std::size_t n = 0; n < r.left.size(); ++n)
    ASSERT_EQ(r.left[n], r.recording.samples[2 * (n % static_cast<std::size_t>(r.recording.frames))]) << n;
  // The join was due at 2 s and found no take: one late join, counted once however long it waits.
  EXPECT_EQ(r.everNew->joins(), 0);
  EXPECT_EQ(r.everNew->lateJoins(), 1);
  r.takes.letGo = true;
  r.takes.frames = 17 * 44100;
  r.play(120);  // joins every 8.5 s: half of each take, as its join point says
  EXPECT_GE(r.takes.made, 10);
  EXPECT_EQ(r.everNew->joins(), r.takes.made);
  EXPECT_EQ(r.everNew->lateJoins(), 1);
  EXPECT_LE(r.takes.made - r.takes.givenBack, 2);
  r.everNew.reset();
  EXPECT_EQ(r.takes.givenBack, r.takes.made);
}

// A hum in step in every take (441 Hz: whole cycles in a second, the grid) joins on the grid and
// goes on as one tone: the cross-fade of two equal tones in step adds amplitudes, not powers, so
// the gains make up what they share and the sum stays the tone itself. The recording of 12.5 s
// would join at 4.5 s, half a cycle out of step, where the two would cancel; the grid moves the
// join to 4 s.
TEST(EverNew, TonesInStepJoinOnTheGridAndStayOneTone) {
  Player r(12.5);
  r.takes.inStep = true;
  r.takes.grid = 44100;
  r.play(40);
  int worst = 0;
  for (std::size_t n = 0; n < r.left.size(); ++n) {
    const double tone = 10000 * std::sin(2 * M_PI * 441 * static_cast<double>(n) / 44100.0);
    worst = std::max(worst, static_cast<int>(std::lround(std::abs(r.left[n] - tone))));
  }
  EXPECT_LE(worst, 2);
  EXPECT_GE(r.takes.made, 3);
}

// The join lies between a take's middle and the cross-fade's length before its end.
TEST(EverNew, TheJoinPointLiesBetweenTheMiddleAndTheCrossFadeBeforeTheEnd) {
  const struct {
    int32_t frames;
    double random;
    int32_t join;
  } cases[] = {
      {24 * 44100, 0.0, 12 * 44100},  {24 * 44100, 0.5, 14 * 44100}, {24 * 44100, 0.999999, 16 * 44100 - 1},
      {110 * 44100, 0.0, 55 * 44100}, {12 * 44100, 0.7, 4 * 44100},  // shorter than two cross-fades: the latest point
                                                                     // only
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPoint(c.frames, c.random), c.join) << c.frames << " " << c.random;
  // On a grid: one of its whole numbers in that span, or the latest before it when there is none.
  const struct {
    int32_t frames;
    double random;
    int32_t grid, join;
  } onGrid[] = {
      {24 * 44100, 0.0, 2 * 44100, 12 * 44100}, {24 * 44100, 0.999999, 2 * 44100, 16 * 44100},
      {24 * 44100, 0.5, 2 * 44100, 14 * 44100}, {25 * 44100, 0.5, 110250, 15 * 44100},
      {24 * 44100, 0.1, 8 * 44100, 16 * 44100}, {25 * 44100, 0.0, 110250, 12 * 44100 + 22050},
      {12 * 44100, 0.5, 5 * 44100, 0},
  };
  for (const auto& c : onGrid)
    EXPECT_EQ(JoinPoint(c.frames, c.random, c.grid), c.join) << c.frames << " " << c.random << " " << c.grid;
}

}  // namespace
}  // namespace sv
