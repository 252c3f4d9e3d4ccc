#include "engine/LevelGlide.h"

#include <algorithm>
#include <cmath>

namespace sv {

bool GlidingGain::step(float target, float* gains, int frames, double budgetDb, bool& held) {
  if (target == reached || !(target >= 0.0f) || !(reached >= 0.0f)) {
    reached = target;
    return false;
  }
  if (target < reached) {
    // Falls: a straight line to the target within 50 ms, then the target.
    const double from = reached, span = static_cast<double>(target) - from;
    for (int n = 0; n < frames; ++n)
      gains[n] = n + 1 < kGlideFallFrames ? static_cast<float>(from + span * (n + 1) / kGlideFallFrames) : target;
    reached = target;
    return true;
  }
  // Rises: equal steps in dB, at most 20 dB a second and the budget, from the floor when silent.
  const double from = std::max(reached, kGlideFloor);
  const double rate = kGlideRiseDbPerSecond * frames / 44100.0;
  const double most = from * std::pow(10.0, std::max(0.0, std::min(rate, budgetDb)) / 20.0);
  if (budgetDb < rate && most < target) held = true;
  const double to = std::min<double>(target, most);
  const double ratio = std::pow(to / from, 1.0 / frames);
  double g = from;
  for (int n = 0; n < frames; ++n) gains[n] = static_cast<float>(g *= ratio);
  reached = to >= target ? target : static_cast<float>(to);
  gains[frames - 1] = reached;
  return true;
}

bool LevelGlide::step(GlidingGain& g, int ear, float target, float* gains, int frames) {
  const auto e = static_cast<std::size_t>(ear);
  bool stopped = false;
  const bool gliding = g.step(target, gains, frames, riseBudgetDb[e], stopped);
  // A shortfall below a twentieth of a dB (float rounding after the levels were set back) is none.
  const double shortfall = stopped ? 20 * std::log10(static_cast<double>(target) / g.reached) : 0.0;
  if (shortfall > 0.05) {
    held[e] = true;
    shortfallDb[e] = std::max(shortfallDb[e], shortfall);
  }
  askedPower[e] += static_cast<double>(target) * target;
  reachedPower[e] += static_cast<double>(g.reached) * g.reached;
  return gliding;
}

double LevelGlide::askedRiseDb(int ear) const {
  const auto e = static_cast<std::size_t>(ear);
  return reachedPower[e] > 0 && askedPower[e] > reachedPower[e] ? 10 * std::log10(askedPower[e] / reachedPower[e])
                                                                : 0.0;
}

}  // namespace sv
