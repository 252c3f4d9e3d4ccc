// New takes of the library's noises and nature scenes for "Immer neu": the same model as the
// library's recording with a new seed, mastered as the library is (-23 LUFS, true peak at most
// -1 dBTP, 16 bit), with the point its join to the next take begins.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/EverNew.h"

namespace sv {

// Take `number` (1 the first made one) of `scene` (EverNewScene: a noise 0-11, a nature scene
// 100 + its number); `salt` 0 gives the same takes on every run (exports, renders), another value
// other takes. nullptr for a scene there is no model of, and when `stop` is set while it is made
// (it is looked at every second of sound or so).
std::unique_ptr<Take> MakeTake(int scene, uint32_t number, uint64_t salt, const std::atomic<bool>* stop = nullptr);

// The frames a join of `scene` begins on a whole number of (1: any frame).
int32_t JoinGrid(int scene);

// Makes each take when it is asked for, on the caller's thread: for exports and renders, which
// wait for it (about two seconds for a nature scene on one core).
class TakesAtOnce : public TakeSource {
 public:
  void prepare(int, int, uint32_t) override {}
  Take* ready(int source, int scene, uint32_t number) override;
  void giveBack(Take* take) override { delete take; }
  int32_t joinGrid(int scene) override { return JoinGrid(scene); }
};

}  // namespace sv
