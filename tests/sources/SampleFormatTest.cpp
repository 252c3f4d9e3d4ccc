/*
 * Checks the conversion of float samples to 16-bit words and the reduction of interleaved frames
 * to stereo. The conversion first gets hand-picked edge values, one sample a call, then a long
 * sweep in a single call, compared with a scalar reference. The channel test feeds one, two and
 * five channels.
 */
#include "sources/SampleFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace sv {
namespace {

int16_t Word(float v) {
  int16_t w = 0;
  FloatsToPcm16(&v, 1, &w);
  return w;
}

TEST(FloatsToPcm16, RoundsHalvesToEvenClipsAndSilencesNaN) {
  // A power of two, so 2.5f * lsb is exact and scales back to a true tie, which goes to the even
  // 2.
  constexpr float lsb = 1.0f / 32768;
  const struct {
    float in;
    int16_t word;
  } cases[] = {
      {0.0f, 0},
      {-0.0f, 0},
      {0.5f * lsb, 0},
      {1.5f * lsb, 2},
      {2.5f * lsb, 2},
      {-1.5f * lsb, -2},
      {-2.5f * lsb, -2},
      {0.49f * lsb, 0},
      {0.51f * lsb, 1},
      {1e-45f, 0},
      {0.5f, 16384},
      {-1.0f, -32768},
      {1.0f, 32767},
      {32766.5f * lsb, 32766},
      {-32767.5f * lsb, -32768},
      {4.0f, 32767},
      {-4.0f, -32768},
      {std::numeric_limits<float>::infinity(), 32767},
      {-std::numeric_limits<float>::infinity(), -32768},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Word(c.in), c.word) << c.in;
}

TEST(FloatsToPcm16, GivesWhatLrintOfTheClippedValueGivesForFloatsOfEveryMagnitude) {
  // Every 4099th bit pattern of the finite floats, both signs, in one call.
  std::vector<float> in;
  // Counts in 64 bits: a 32-bit counter would wrap before the bound and never stop.
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 4099) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (std::isfinite(v)) in.push_back(v);
  }
  std::vector<int16_t> out(in.size());
  FloatsToPcm16(in.data(), in.size(), out.data());
  for (std::size_t i = 0; i < in.size(); ++i) {
    // Huge inputs overflow to infinity in the product; the clamp brings them back to the limit
    // before lrint.
    const float scaled = std::clamp(in[i] * 32768.0f, -32768.0f, 32767.0f);
    ASSERT_EQ(out[i], std::lrint(scaled)) << in[i];
  }
}

TEST(KeepTwoChannels, KeepsTheFirstTwoAndDoublesOne) {
  const float mono[] = {1, 2, 3};
  const float five[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const struct {
    const float* in;
    std::size_t frames;
    int channels;
    std::vector<float> stereo;
  } cases[] = {
      {mono, 3, 1, {1, 1, 2, 2, 3, 3}},
      {five, 5, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {five, 2, 5, {1, 2, 6, 7}},
  };
  for (const auto& c : cases) {
    // No expected result holds -1, so a slot left unwritten shows up.
    std::vector<float> stereo(2 * c.frames, -1);
    KeepTwoChannels(c.in, c.frames, c.channels, stereo.data());
    EXPECT_EQ(stereo, c.stereo) << c.channels;
  }
}

}  // namespace
}  // namespace sv
