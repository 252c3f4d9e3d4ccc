#include "engine/Mixer.h"

#include <gtest/gtest.h>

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
}  // namespace sv
