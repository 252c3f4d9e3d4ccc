// Pulses found in a recorded ear: the stretches whose 2 ms RMS lies above half (-6 dB) of the
// loudest one's, with their start and length in seconds and the RMS of their middle 150 ms in
// dBFS (a full-scale sine -3.0).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace sv::test {

struct Pulse {
  double start, seconds, dbfs;
};

// `window`: the RMS's window in samples (a noise's bursts need a longer one than a tone's).
template <class Sample>
std::vector<Pulse> FindPulses(const std::vector<Sample>& x, int kWindow = 88) {
  constexpr int kHop = 4;
  std::vector<double> env;
  for (std::size_t n = 0; n + kWindow <= x.size(); n += kHop) {
    double s = 0;
    for (int k = 0; k < kWindow; ++k) s += static_cast<double>(x[n + k]) * static_cast<double>(x[n + k]);
    env.push_back(std::sqrt(s / kWindow));
  }
  std::vector<Pulse> pulses;
  if (env.empty()) return pulses;
  const double top = *std::max_element(env.begin(), env.end());
  if (top <= 0) return pulses;
  bool in = false;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= env.size(); ++i) {
    const bool above = i < env.size() && env[i] > top / 2;
    if (above && !in) from = i;
    if (!above && in) {
      const double start = (kHop * static_cast<double>(from) + kWindow / 2.0) / 44100,
                   end = (kHop * static_cast<double>(i) + kWindow / 2.0) / 44100;
      const std::size_t n = static_cast<std::size_t>(0.15 * 44100);
      const double middle = (start + end) / 2 * 44100 - static_cast<double>(n) / 2;
      const std::size_t a = static_cast<std::size_t>(std::max(0.0, middle));
      double s = 0;
      for (std::size_t k = a; k < std::min(a + n, x.size()); ++k)
        s += static_cast<double>(x[k]) * static_cast<double>(x[k]);
      pulses.push_back({start, end - start, 20 * std::log10(std::sqrt(s / static_cast<double>(n)) / 32767)});
    }
    in = above;
  }
  return pulses;
}

}  // namespace sv::test
