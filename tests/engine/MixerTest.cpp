#include "engine/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include <memory>

#include "tests/support/TestSupport.h"

namespace sv {
namespace {

// The mixer's world: a default setting with every level 0, an empty set of slots.
struct World {
  TEinstellung e;
  CosTable table{};
  TToneGenerator tone;
  std::unique_ptr<SoundSlots> slots = std::make_unique<SoundSlots>();
  MixerState state;
  World() {
    EinstellungVorgaben(e);
    e.FreqFaktorL = e.FreqFaktorR = 1;
    BuildCosTable(table);
    tone.DeriveFromSetting(e);
    state.FadeFactor = 1.0f;
  }
  MixInputs in() { return {e, tone, table, *slots, state}; }
  OutBlock play() {
    OutBlock out;
    last = RenderPlaybackBlock(out, in());
    return out;
  }
  static void fill(SoundSlot& s, const std::vector<int16_t>& samples) {
    s.samples = samples;
    s.frames = static_cast<int32_t>(samples.size() / 2);
  }
  bool last = false;
};

TEST(Mixer, AllLevelsZeroGiveSilenceWithoutClipping) {
  World w;
  World::fill(w.slots->noise[0], test::Ramp(500));
  const OutBlock out = w.play();
  for (int16_t v : out) ASSERT_EQ(v, 0);
  EXPECT_FALSE(w.last);
}

TEST(Mixer, NoiseAtFullLevelReproducesItsSamplesExceptMinusFullScale) {
  World w;
  std::vector<int16_t> samples = test::Ramp(3000, 23, -32768, 32767);
  samples[0] = -32768;
  samples[1] = 32767;
  World::fill(w.slots->noise[5], samples);
  w.e.GeraeuschVol[5] = {1.0f, 1.0f};
  w.e.GeraeuschEin[5] = {1, 1};
  const OutBlock out = w.play();
  bool sawMinus = false;
  for (int k = 0; k < kBlockValues; ++k) {
    const int16_t expected = samples[k % samples.size()];  // loops every 3000 frames
    sawMinus |= expected == -32768;
    ASSERT_EQ(out[k], expected == -32768 ? -32767 : expected) << k;
  }
  EXPECT_TRUE(sawMinus);
  EXPECT_TRUE(w.last);  // -32768 counts as clipped
  EXPECT_EQ(w.state.GeraeuschPos[5], 2 * (8192 % 3000));
}

TEST(Mixer, OneFrameSourceIsConstantAndOneSidedGainAddsOnlyThere) {
  World w;
  World::fill(w.slots->nature, {1000, -2000});
  w.e.NaturklangEinL = 1;
  w.e.NaturklangVolL = 0.5f;
  w.e.NaturklangEinR = 1;  // on, but level 0 on the right
  const OutBlock out = w.play();
  for (int n = 0; n < kBlockFrames; ++n) {
    ASSERT_EQ(out[2 * n], 500);
    ASSERT_EQ(out[2 * n + 1], 0);
  }
}

TEST(Mixer, SourceSwitchedOffKeepsItsPositionAndResumes) {
  World w;
  w.state.glide.enabled = false;  // the switch as it is, without the level glides
  World::fill(w.slots->music, test::Ramp(20000));
  w.e.MusikEinL = w.e.MusikEinR = 1;
  w.e.MusikVolL = w.e.MusikVolR = 1.0f;
  w.play();
  EXPECT_EQ(w.state.MusikPos, 2 * 8192);
  w.e.MusikEinL = w.e.MusikEinR = 0;
  w.play();
  EXPECT_EQ(w.state.MusikPos, 2 * 8192);
  w.e.MusikEinL = w.e.MusikEinR = 1;
  const OutBlock out = w.play();
  EXPECT_EQ(out[0], test::Ramp(20000)[2 * 8192]);
  EXPECT_EQ(w.state.MusikPos, 2 * (16384 % 20000));
}

TEST(Mixer, EmptySlotAddsNothingAndPositionBeyondShorterSlotRestarts) {
  World w;
  w.e.GeraeuschEin[2] = {1, 1};
  w.e.GeraeuschVol[2] = {1.0f, 1.0f};
  w.state.GeraeuschPos[2] = 1234;
  for (int16_t v : w.play()) ASSERT_EQ(v, 0);
  // Refilled with a shorter sound while the position points past its end.
  World::fill(w.slots->noise[2], test::Ramp(100));
  w.state.GeraeuschPos[2] = 5000;
  const OutBlock out = w.play();
  EXPECT_EQ(out[0], test::Ramp(100)[0]);
  EXPECT_EQ(out[200], test::Ramp(100)[0]);  // looped after 100 frames
}

TEST(Mixer, ClippingLimitsAreExactlyPlusMinus32767) {
  MixBlock block{};
  OutBlock out;
  block[0] = 32767.0f;
  block[1] = -32767.0f;
  EXPECT_FALSE(ConvertBlock(block, 1.0f, out));
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32767);
  const float beyond[] = {32767.004f, -32767.004f, 1e9f, -40000.0f};
  for (float v : beyond) {
    block[2] = v;
    EXPECT_TRUE(ConvertBlock(block, 1.0f, out)) << v;
    EXPECT_EQ(out[2], v > 0 ? 32767 : -32767);
  }
  block[2] = 1000.9f;
  block[3] = -1000.9f;
  ConvertBlock(block, 0.5f, out);
  EXPECT_EQ(out[2], 500);  // truncation toward zero
  EXPECT_EQ(out[3], -500);
}

TEST(Mixer, UncompensatedTremoloAtFullLevelClips) {
  World w;
  w.e.TinnFreqVolL = 1.0f;
  w.e.TremoloStaerkeL = 1.0f;
  w.tone.DeriveFromSetting(w.e);
  w.play();
  EXPECT_TRUE(w.last);
}

TEST(Mixer, GainsFromAHostileSettingAreClamped) {
  World w;
  World::fill(w.slots->noise[0], {1000, 1000});
  w.e.GeraeuschEin[0] = {1, 7};
  w.e.GeraeuschVol[0] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  const OutBlock out = w.play();
  EXPECT_EQ(out[0], 1000);  // level clamped to 1
  EXPECT_EQ(out[1], 0);     // NaN level is silence
}

}  // namespace

// Live level glides, on a constant source (one frame of 10000 looped), so that each output
// frame is 10000 times the gain reached.
TEST(LevelGlide, ARiseGoesAtMostTwentyDecibelsASecondAndAFallTakesFiftyMilliseconds) {
  World w;
  World::fill(w.slots->music, {10000, 10000});
  w.e.MusikEinL = w.e.MusikEinR = 1;
  w.e.MusikVolL = w.e.MusikVolR = 0.01f;
  EXPECT_EQ(w.play()[0], 100);  // the first block after a start plays the setting at once
  w.e.MusikVolL = 1.0f;         // 40 dB up on the left: 2.0 s at 20 dB/s, 11 blocks of 8192 frames
  std::vector<int16_t> left;
  for (int b = 0; b < 12; ++b) {
    const OutBlock out = w.play();
    for (int n = 0; n < kBlockFrames; ++n) {
      left.push_back(out[2 * n]);
      ASSERT_EQ(out[2 * n + 1], 100);  // the right ear stands
    }
  }
  // Over every 10 ms, at most 0.2 dB more (and a step of one 16-bit unit at the bottom).
  for (std::size_t n = 0; n + 441 < left.size(); n += 441)
    ASSERT_LE(left[n + 441], left[n] * std::pow(10.0, 0.2 / 20) + 1) << n;
  const auto reached = std::find(left.begin(), left.end(), 10000) - left.begin();
  EXPECT_GE(reached, 88200 - 441);  // not before 2.0 s
  EXPECT_LE(reached, 11 * kBlockFrames);
  // Down again by 40 dB: the new level within 50 ms (2205 frames), in a straight line.
  w.e.MusikVolL = 0.01f;
  const OutBlock out = w.play();
  for (int n = 1; n < 2205; ++n) ASSERT_LE(std::abs(out[2 * n] - out[2 * n - 2]), 5) << n;
  for (int n = 2205; n < kBlockFrames; ++n) ASSERT_EQ(out[2 * n], 100) << n;
}

TEST(LevelGlide, ASourceSwitchedOffStopsWhereItFellSilentAndAStaticSettingIsUntouched) {
  World w, plain;
  plain.state.glide.enabled = false;
  for (World* x : {&w, &plain}) {
    World::fill(x->slots->music, test::Ramp(20000));
    x->e.MusikEinL = x->e.MusikEinR = 1;
    x->e.MusikVolL = x->e.MusikVolR = 0.7f;
    x->e.TinnFreqVolL = 0.4f;
    x->tone.DeriveFromSetting(x->e);
  }
  // Nothing changes: every sample as without the glides.
  for (int b = 0; b < 3; ++b) ASSERT_EQ(w.play(), plain.play()) << b;
  w.e.MusikEinL = w.e.MusikEinR = 0;
  w.play();
  EXPECT_EQ(w.state.MusikPos, 2 * (3 * 8192 + 2205) % 40000);
  w.play();
  EXPECT_EQ(w.state.MusikPos, 2 * (3 * 8192 + 2205) % 40000);
}

TEST(LevelGlide, TheTonesLevelGlidesToo) {
  World w;
  w.e.TinnFreqL = 1000;
  w.e.TinnFreqVolL = 0.05f;
  w.tone.DeriveFromSetting(w.e);
  w.play();
  w.e.TinnFreqVolL = 0.5f;  // 20 dB up: one second
  w.tone.SetToneLevel(Ear::Left, w.e);
  std::vector<int> left;
  for (int b = 0; b < 7; ++b) {
    const OutBlock out = w.play();
    for (int n = 0; n < kBlockFrames; ++n) left.push_back(out[2 * n]);
  }
  std::vector<int> peaks;  // per 10 ms
  for (std::size_t n = 0; n + 441 <= left.size(); n += 441) {
    int peak = 0;
    for (std::size_t k = n; k < n + 441; ++k) peak = std::max(peak, std::abs(left[k]));
    peaks.push_back(peak);
  }
  for (std::size_t i = 1; i < peaks.size(); ++i) ASSERT_LE(peaks[i], peaks[i - 1] * std::pow(10.0, 0.21 / 20) + 2) << i;
  EXPECT_NEAR(peaks.front(), 0.05 * 32767, 0.05 * 32767 * 0.05);  // a tenth of the way: barely above the start
  EXPECT_NEAR(peaks.back(), 0.5 * 32767, 2);                      // reached after a second
}

// The loudness limit's budget holds a rise where it is, says by how much the setting asks for
// more, and the held level can become the setting's.
TEST(LevelGlide, ABudgetHoldsARiseAndTheHeldLevelCanBeKept) {
  World w;
  World::fill(w.slots->music, {10000, 10000});
  w.e.MusikEinL = w.e.MusikEinR = 1;
  w.e.MusikVolL = w.e.MusikVolR = 0.01f;
  w.play();
  w.e.MusikVolL = w.e.MusikVolR = 1.0f;
  w.state.glide.riseBudgetDb = {0.0, 2.0};  // the left ear at its limit, the right 2 dB below
  OutBlock out = w.play();
  EXPECT_EQ(out[2 * (kBlockFrames - 1)], 100);
  EXPECT_NEAR(out[2 * (kBlockFrames - 1) + 1], 100 * std::pow(10.0, 2.0 / 20), 1);
  EXPECT_TRUE(w.state.glide.held[0]);
  EXPECT_TRUE(w.state.glide.held[1]);
  EXPECT_NEAR(w.state.glide.shortfallDb[0], 40.0, 0.01);
  KeepReachedLevels(w.e, w.tone, w.state);
  EXPECT_FLOAT_EQ(w.e.MusikVolL, 0.01f);
  EXPECT_NEAR(w.e.MusikVolR, 0.01 * std::pow(10.0, 2.0 / 20), 1e-6);
  w.state.glide.riseBudgetDb = {LevelGlide::kNoBudgetLimit, LevelGlide::kNoBudgetLimit};
  out = w.play();
  EXPECT_FALSE(w.state.glide.held[0] || w.state.glide.held[1]);
  for (int n = 0; n < kBlockFrames; ++n) ASSERT_EQ(out[2 * n], 100) << n;
}

}  // namespace sv
