#pragma once

#include <cstdint>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace sv::gen {

struct Loudness {
  double lufs;        // integrated, over the loop as a circle
  double truePeakDb;  // dBTP
};
// Measures interleaved float stereo (full scale 1.0) as a loop: the start is appended to
// the end, so the gating blocks across the seam count too.
Loudness MeasureLoop(const std::vector<float>& left, const std::vector<float>& right);

// Brings an item to -23 LUFS with its true peak at -1 dBTP or below (softening the rare
// peaks), removes DC, and dithers it to 16 bit. Returns interleaved samples.
std::vector<int16_t> Master(Stereo s, uint64_t seed, Loudness* result = nullptr);

}  // namespace sv::gen
