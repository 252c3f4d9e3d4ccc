// The ear's guard on live output, measured on known signals: sines whose A-weighted level is
// their RMS plus the standard's table value (0 dB at 1 kHz, -10.9 dB at 200 Hz, +1.3 dB at
// 2.5 kHz), checked with a plain RMS of what comes out.
#include "engine/EarGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sv {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

// A stereo sine of `hz` at `peak` (1.0 full scale) on both ears, `seconds` long, its phase
// going on from `phase`.
std::vector<int16_t> Sine(double hz, double peak, double seconds, double& phase) {
  std::vector<int16_t> out(static_cast<std::size_t>(seconds * kRate) * 2);
  for (std::size_t n = 0; n < out.size() / 2; ++n) {
    const auto v = static_cast<int16_t>(std::lround(32767.0 * peak * std::sin(phase)));
    out[2 * n] = out[2 * n + 1] = v;
    phase += 2 * kPi * hz / kRate;
  }
  return out;
}

// Plain RMS in dBFS (a full-scale sine -3.0) of the left ear over frames [from, from + frames).
double RmsDb(const std::vector<int16_t>& s, std::size_t from, std::size_t frames) {
  double sum = 0;
  for (std::size_t n = from; n < from + frames; ++n) sum += std::pow(s[2 * n] / 32768.0, 2);
  return 10 * std::log10(sum / static_cast<double>(frames));
}

// Runs `signal` through the guard in blocks of 8192 frames, as the playback sends them.
void Guard(EarGuard& guard, std::vector<int16_t>& signal, double limitDbAFS) {
  const std::size_t frames = signal.size() / 2;
  for (std::size_t at = 0; at < frames; at += 8192)
    guard.process(signal.data() + 2 * at, static_cast<int>(std::min<std::size_t>(8192, frames - at)), limitDbAFS);
}

// Under the limit every sample stays as it was; over it, the level is held at the limit (never
// above it) and the guard says so, with what the sound asks for.
TEST(EarGuard, HoldsAtTheLimitAndLeavesQuieterSoundAlone) {
  double phase = 0;
  const auto quiet = Sine(1000, 0.05, 2.0, phase);  // -29.0 dBFS
  auto guarded = quiet;
  EarGuard guard;
  Guard(guard, guarded, -25.0);
  EXPECT_EQ(guarded, quiet);
  EXPECT_FALSE(guard.held());

  phase = 0;
  auto loud = Sine(1000, 0.5, 3.0, phase);  // 20 log10(0.5) - 3.01 = -9.03 dBFS
  Guard(guard, loud, -25.0);
  EXPECT_TRUE(guard.held());
  EXPECT_NEAR(guard.askedLevel(0), -9.03, 0.05);
  // After the first 20 ms every 100 ms lies at the limit, none above it.
  for (std::size_t at = 882; at + 4410 <= loud.size() / 2; at += 4410) {
    EXPECT_LE(RmsDb(loud, at, 4410), -25.0 + 0.05) << at;
    EXPECT_GE(RmsDb(loud, at, 4410), -25.0 - 0.3) << at;
  }
}

// A jump in frequency at the same amplitude is a jump in A-weighted level: 200 Hz to 2.5 kHz is
// +12.2 dB. Held at the limit within 20 ms of the jump.
TEST(EarGuard, AFrequencyJumpIsHeldAtTheLimit) {
  double phase = 0;
  auto before = Sine(200, 0.2, 1.0, phase);  // -13.98 - 3.01 - 10.9 = -27.9 dB(A)FS
  auto after = Sine(2500, 0.2, 1.0, phase);  // -13.98 - 3.01 + 1.3 = -15.7 dB(A)FS
  std::vector<int16_t> signal(before);
  signal.insert(signal.end(), after.begin(), after.end());
  const auto original = signal;
  EarGuard guard;
  Guard(guard, signal, -25.0);
  const std::size_t jump = before.size() / 2;
  EXPECT_EQ(std::vector<int16_t>(signal.begin(), signal.begin() + static_cast<long>(2 * 8192)),
            std::vector<int16_t>(original.begin(), original.begin() + static_cast<long>(2 * 8192)));
  // Plain RMS + 1.3 dB is the A-weighted level of the 2.5 kHz sine.
  for (std::size_t at = jump + 882; at + 4410 <= signal.size() / 2; at += 4410)
    EXPECT_LE(RmsDb(signal, at, 4410) + 1.3, -25.0 + 0.15) << at - jump;
  EXPECT_GE(RmsDb(signal, signal.size() / 2 - 4410, 4410) + 1.3, -25.0 - 0.4);
}

// Once the loud sound is gone the gain rises back at 20 dB a second: no 100 ms louder than the
// one before by more than 2 dB (and a tenth for the measure), and the quiet sound is whole again
// after a second.
TEST(EarGuard, RisesBackAtTwentyDecibelsASecond) {
  double phase = 0;
  auto signal = Sine(1000, 0.5, 1.0, phase);        // held by about 16 dB
  const auto quiet = Sine(1000, 0.05, 2.0, phase);  // -29.0: under the limit
  signal.insert(signal.end(), quiet.begin(), quiet.end());
  EarGuard guard;
  Guard(guard, signal, -25.0);
  const std::size_t drop = 44100;
  double last = RmsDb(signal, drop, 4410);
  EXPECT_LT(last, -29.0 - 10.0);  // still held just after the drop
  for (std::size_t at = drop + 4410; at + 4410 <= signal.size() / 2; at += 4410) {
    const double now = RmsDb(signal, at, 4410);
    EXPECT_LE(now - last, 2.0 + 0.1) << at - drop;
    last = now;
  }
  EXPECT_NEAR(RmsDb(signal, signal.size() / 2 - 4410, 4410), -29.0, 0.05);
}

}  // namespace
}  // namespace sv
