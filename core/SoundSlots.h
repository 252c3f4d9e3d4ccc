#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sv {

// One sound slot: interleaved signed 16-bit stereo frames and their count. Empty when it
// holds no data; an empty slot contributes nothing and is never read.
struct SoundSlot {
  std::vector<int16_t> samples;
  int32_t frames = 0;

  bool empty() const { return frames <= 0 || samples.size() < 2 * static_cast<std::size_t>(frames); }
  void clear() {
    samples = {};
    frames = 0;
  }
  // Reserves room for `count` frames, zero-filled, in the memory the slot holds when it fits;
  // false (and the slot empty) when the memory cannot be had.
  bool reserve(int32_t count);
};

inline constexpr int kNoisePlaces = 100;

struct SoundSlots {
  std::array<SoundSlot, kNoisePlaces> noise;
  SoundSlot nature;
  SoundSlot music;

  void clearAll() {
    for (auto& s : noise) s.clear();
    nature.clear();
    music.clear();
  }
};

// What the loaders show while they work: the start progress bar and the busy lamp.
class LoadProgress {
 public:
  virtual ~LoadProgress() = default;
  virtual void show() {}
  virtual void hide() {}
  virtual void setMinimum(int) {}
  virtual void setMaximum(int) {}
  virtual void setPosition(int) {}
  virtual void busyLamp(bool /*red*/) {}
};

}  // namespace sv
