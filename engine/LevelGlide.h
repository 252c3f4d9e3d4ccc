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
  // Fills `gains` (one per frame) from `reached` towards `target` as fast as a glide may
  // go and keeps where it ends. False, with nothing written, when there is nothing to glide.
  bool step(float target, float* gains, int frames);
};

// The gains of every source and ear that live playback glides.
struct LevelGlide {
  bool enabled = true;  // off: every change reaches the sound at once, at the block's start
  bool primed = false;  // false: the next live block starts at the setting's levels
  std::array<GlidingGain, 2> tone;
  std::array<std::array<GlidingGain, 2>, kNoiseCount> noise;
  std::array<GlidingGain, 2> nature, music;
  std::vector<float> left, right;  // the ramps of the block being rendered
};

}  // namespace sv
