// The ear's guard on live playback: whatever makes the sound louder — a level, a start, a
// programme, a frequency, a music file, the system volume — each ear's estimated level at the
// ear stays at or under a limit. It works on the 16-bit block about to be sent, after the fades:
// the A-weighted level of every 10 ms over the last 50 ms, and a gain per ear that falls to what
// the limit allows within 2 ms of that step and rises back at most 20 dB a second, moved sample by
// sample. It never touches an export or a render: the limit is a property of listening.
#pragma once

#include <array>
#include <cstdint>

#include "engine/EarLevel.h"

namespace sv {

// The most any answer lets the estimate reach: RS2 of the headphone safety standards
// (IEC 62368-1, EN 50332), 100 dB(A).
inline constexpr double kCeilingDbA = 100.0;

class EarGuard {
 public:
  static constexpr int kStepFrames = 441;  // 10 ms
  static constexpr int kWindowSteps = 5;   // the level over the last 50 ms
  static constexpr int kFallFrames = 88;   // 2 ms
  static constexpr double kRiseDbPerSecond = 20.0;
  // Held less than this below the sound as it comes counts as not held.
  static constexpr double kHeldDb = 0.5;

  // Guards `frames` interleaved stereo frames in place so that each ear's A-weighted level
  // (dBFS, a full-scale sine -3.0) stays at or under `limitDbAFS`.
  void process(int16_t* interleaved, int frames, double limitDbAFS);
  // The A-weighted level of `ear` of the sound as it came, before the guard, over the last second
  // (dBFS; kSilenceDbFS when silent): what the setting and the output ask for.
  double askedLevel(int ear) const;
  // The same over the last block, and over its last `steps` steps of 10 ms: where the sound as it
  // comes has got to (kSilenceDbFS when silent).
  double blockLevel(int ear) const { return m_blockLevel[static_cast<std::size_t>(ear)]; }
  double recentLevel(int ear, int steps = kWindowSteps) const;
  // The guard held an ear in the last block by more than kHeldDb.
  bool held() const { return m_held; }
  void reset();

 private:
  std::array<AWeighting, 2> m_filter;
  // Sums of squares (A-weighted, full scale 1.0) and frames of the last second's steps, in a ring
  // (no allocation on the render path).
  struct Step {
    std::array<double, 2> sum{};
    int frames = 0;
  };
  static constexpr int kSecondSteps = 100;
  std::array<Step, kSecondSteps> m_steps{};
  int m_newest = -1, m_count = 0;
  void push(const Step& s);
  // The sums of squares and frames of the newest `steps` steps.
  std::array<double, 2> sumOf(int steps, int& frames) const;
  std::array<double, 2> m_gain{1.0, 1.0};
  std::array<double, 2> m_blockLevel{kSilenceDbFS, kSilenceDbFS};
  bool m_held = false;
};

}  // namespace sv
