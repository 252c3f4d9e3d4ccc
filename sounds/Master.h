#pragma once

#include <cstdint>
#include <vector>

#include "sounds/Dsp.h"

namespace sv::gen {

struct Loudness {
  double lufs;        // integrated, over the loop as a circle
  double truePeakDb;  // dBTP
};
// Measures interleaved float stereo (full scale 1.0) as a loop: the start is appended to
// the end, so the gating blocks across the seam count too.
Loudness MeasureLoop(const std::vector<float>& left, const std::vector<float>& right);

// How much an item repeats itself: the RMS level in dB of each 0.1 s (both channels
// together), its mean removed, and the largest value of its circular autocorrelation
// (1 at lag 0) at lags from 2 s to half the item's length. A steady or freely varying
// sound stays low; a swell or a beat that comes back at one period scores near 1.
double RepetitionScore(const std::vector<float>& left, const std::vector<float>& right);

// Brings an item to -23 LUFS with its true peak at -1 dBTP or below (softening the rare
// peaks), removes DC, and dithers it to 16 bit. Returns interleaved samples.
std::vector<int16_t> Master(Stereo s, uint64_t seed, Loudness* result = nullptr);

}  // namespace sv::gen
