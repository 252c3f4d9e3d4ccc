// Live playback's level glides: a level that rises reaches the sound at most 20 dB a second, one
// that falls within 50 ms, both as smooth ramps, so that no drag, key, loaded setting or match
// result makes the sound jump louder. The export and a setting that does not change are
// rendered exactly as without them.
#pragma once

#include <array>
#include <vector>

#include "core/Einstellung.h"

namespace sv {

inline constexpr double kGlideRiseDbPerSecond = 20.0;
inline constexpr int kGlideFallFrames = 2205;  // 50 ms
// A rise from silence starts here (-60 dB below the full level), so it glides too.
inline constexpr float kGlideFloor = 0.001f;

// One gain on its way: where the sound is, and the ramp of the block being rendered.
struct GlidingGain {
  float reached = 0.0f;
  // Fills `gains` (one per frame) from `reached` towards `target` as fast as a glide may go,
  // and a rise by at most `budgetDb` in this block, and keeps where it ends. False, with
  // nothing written, when there is nothing to glide. `held` is set when the budget stopped a
  // rise short of its target.
  bool step(float target, float* gains, int frames, double budgetDb, bool& held);
};

// The gains of every source and ear that live playback glides.
struct LevelGlide {
  bool enabled = true;  // off: every change reaches the sound at once, at the block's start
  bool primed = false;  // false: the next live block starts at the setting's levels
  std::array<GlidingGain, 2> tone;
  std::array<std::array<GlidingGain, 2>, kNoiseCount> noise;
  std::array<GlidingGain, 2> nature, music;
  std::vector<float> left, right;  // the ramps of the block being rendered
  // Set before a block: how many dB each ear's sources may rise in it (the loudness limit).
  std::array<double, 2> riseBudgetDb{kNoBudgetLimit, kNoBudgetLimit};
  // Found by the block: an ear whose rise the budget held back, and by how many dB its
  // furthest source stays below what the setting asks.
  std::array<bool, 2> held{};
  std::array<double, 2> shortfallDb{};
  // The squared gains each ear's sources were asked for and reached in the block: how much louder
  // the ear asks to be, in dB, as if its sources were of one loudness (exact for one source).
  std::array<double, 2> askedPower{}, reachedPower{};
  double askedRiseDb(int ear) const;
  static constexpr double kNoBudgetLimit = 1e9;
  // One gain of `ear` through its step, with the ear's budget and its report.
  bool step(GlidingGain& g, int ear, float target, float* gains, int frames);
};

}  // namespace sv
