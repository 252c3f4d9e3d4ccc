// The raised-cosine fade the mixer uses wherever one sound gives way to another within a block.
#pragma once

#include <cmath>

namespace sv {

// Rises from 0 to 1 over n samples, taken at the middle of sample k.
inline double RaisedCosine(int k, int n) { return 0.5 - 0.5 * std::cos(M_PI * (k + 0.5) / n); }

// From `from` to `to` at sample k of n.
inline double CrossFade(double from, double to, int k, int n) { return from + RaisedCosine(k, n) * (to - from); }

}  // namespace sv
