// What the benchmarks play: white noise from a seed standing in for a recording (interleaved
// stereo), and the night: the twelve noises and a nature sound on both ears, no tone.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Einstellung.h"

namespace sv::bench {

inline std::vector<int16_t> Noise(int frames, uint32_t seed) {
  std::vector<int16_t> s(2 * static_cast<std::size_t>(frames));
  for (auto& v : s) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<int16_t>(static_cast<int32_t>(seed >> 16) - 32768);
  }
  return s;
}

inline void Night(TEinstellung& e, bool everNew) {
  e.ImmerNeu = everNew ? 1 : 0;
  e.TinnFreqVolL = e.TinnFreqVolR = 0;
  for (int i = 0; i < 12; ++i) {
    e.GeraeuschEin[static_cast<std::size_t>(i)] = {1, 1};
    e.GeraeuschVol[static_cast<std::size_t>(i)] = {0.05f, 0.05f};
  }
  e.NaturklangEinL = e.NaturklangEinR = 1;
  e.NaturklangVolL = e.NaturklangVolR = 0.05f;
}

}  // namespace sv::bench
