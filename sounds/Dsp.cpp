/*
 * Makes and shapes sample buffers that repeat as loops: noise, slow control curves, upsampled
 * copies and reverb. Stateful filters run over the loop's tail first with the output dropped, then
 * over the whole loop, so the state they start with is close to the state they end with and the
 * seam does not click. Curves and bumps use whole cycles or wrapped indices instead. Random values
 * come from the caller's Rng, so the order of draws is part of the result: adding, dropping or
 * swapping a draw changes what follows it.
 */
#include "sounds/Dsp.h"

#include <algorithm>
#include <array>

#include "engine/PinkFilter.h"

namespace sv::gen {

namespace {
// Divides through by a0, because Biquad's operator() has no a0 term and takes it as 1. The state
// z1, z2 starts at zero.
Biquad make(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad q;
  q.b0 = b0 / a0, q.b1 = b1 / a0, q.b2 = b2 / a0, q.a1 = a1 / a0, q.a2 = a2 / a0;
  return q;
}
}  // namespace

// `f` belongs between 0 and kRate / 2, and `q` above 0 as it divides. At DC the b's and the a's
// both sum to 2 - 2c, so low tones pass at gain 1.
Biquad Biquad::lowpass(double f, double q) {
  const double w = 2 * kPi * f / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}
Biquad Biquad::highpass(double f, double q) {
  const double w = 2 * kPi * f / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}
Biquad Biquad::bandpass(double f, double q) {
  const double w = 2 * kPi * f / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return make(al, 0, -al, 1 + al, -2 * c, 1 - al);
}
// A is the square root of the linear gain, hence the 40: at `f` the response is (al * A) / (al /
// A) = A * A. For 6 dB, A is about 1.41 and the gain about 2.
Biquad Biquad::peaking(double f, double q, double gainDb) {
  const double A = std::pow(10.0, gainDb / 40), w = 2 * kPi * f / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return make(1 + al * A, -2 * c, 1 - al * A, 1 + al / A, -2 * c, 1 - al / A);
}

std::vector<float> WhiteNoise(long n, Rng& rng) {
  std::vector<float> x(n);
  for (auto& v : x) v = static_cast<float>(rng.bipolar());
  return x;
}

std::vector<float> PinkNoise(long n, Rng& rng) {
  std::vector<float> x = WhiteNoise(n, rng);
  PinkFilter pink;
  // The filter is held by reference, so the state gathered in the warm-up carries into the kept
  // pass.
  processCircular(x, std::min(n, 200000L), [&pink](double w) { return pink(w) * 0.11; });
  return x;
}

std::vector<float> BrownNoise(long n, Rng& rng) {
  std::vector<float> x = WhiteNoise(n, rng);
  double y = 0;
  // The integrator forgets with a time constant of about 500 frames, and its gain at DC is 0.04 /
  // 0.002 = 20. The high-pass below takes out the slow drift this lets through.
  processCircular(x, std::min(n, 400000L), [&y](double w) { return y = 0.998 * y + 0.04 * w; });
  FilterCircular(x, Biquad::highpass(20));
  return x;
}

void FilterCircular(std::vector<float>& x, Biquad f, long warm) {
  processCircular(x, warm, [&f](double v) { return f(v); });
}

void FilterCircular(Stereo& s, const Biquad& f, long warm) {
  // Both channels in one run: the same arithmetic as one after the other, twice the throughput.
  const long n = s.size();
  // A loop shorter than the warm-up is run through once in full.
  warm = std::min(warm, n);
  Biquad l = f, r = f;
  // Has to come before the loop below, which overwrites the samples in place: the warm-up needs
  // the unfiltered tail. Each channel has its own copy of the filter, as the state must not mix.
  for (long i = n - warm; i < n; ++i) l(s.L[i]), r(s.R[i]);
  for (long i = 0; i < n; ++i) {
    if (i % 65536 == 0) LookForStop();
    s.L[i] = static_cast<float>(l(s.L[i]));
    s.R[i] = static_cast<float>(r(s.R[i]));
  }
}

// The extra last point holds shape(period), so reading entry k + 1 stays inside the table when k
// is 4095.
Wave::Wave(double (*shape)(double), double period) : m_perRadian(1 / period), m_table(kPoints + 1) {
  for (int k = 0; k <= kPoints; ++k) m_table[k] = shape(period * k / kPoints);
}

namespace {
// A slow curve, `at` giving its value at a frame, taken every 32 frames and drawn straight between
// (for takes: such a curve bends too little in 32 frames for a float to tell).
template <class At>
std::vector<float> SlowCurve(long n, At at) {
  constexpr long kStep = 32;
  std::vector<float> x(static_cast<std::size_t>(n));
  double a = at(0);
  for (long from = 0; from < n; from += kStep) {
    const long to = std::min(n, from + kStep);
    // The last run ends at n, so `at` must accept n, one past the last frame.
    const double b = at(to), slope = (b - a) / kStep;
    for (long i = from; i < to; ++i) x[i] = static_cast<float>(a + slope * static_cast<double>(i - from));
    a = b;
  }
  return x;
}
}  // namespace

std::vector<float> LoopingLfo(long n, Rng& rng, int minCycles, int maxCycles, int partials) {
  LookForStop();
  if (Quick()) {
    struct Partial {
      double w, phase, amp;
    };
    std::vector<Partial> parts;
    double norm = 0;
    for (int p = 0; p < partials; ++p) {
      // Both ends are included: with 2 to 5 cycles, a draw of 0.99 gives 2 + int(3.96) = 5. The
      // whole number makes the sine meet itself at the seam. Both branches draw cycles, then
      // phase, so they leave the Rng in the same place.
      const int cycles = minCycles + static_cast<int>(rng.uniform() * (maxCycles - minCycles + 1));
      const double phase = rng.uniform() * 2 * kPi, amp = 1.0 / (p + 1);
      norm += amp;
      parts.push_back({2 * kPi * cycles / static_cast<double>(n), phase, amp});
    }
    return SlowCurve(n, [&](long i) {
      double v = 0;
      for (const Partial& p : parts) v += p.amp * QuickSin(p.w * static_cast<double>(i) + p.phase);
      return v / norm;
    });
  }
  std::vector<float> x(n, 0.0f);
  double norm = 0;
  for (int p = 0; p < partials; ++p) {
    const int cycles = minCycles + static_cast<int>(rng.uniform() * (maxCycles - minCycles + 1));
    const double phase = rng.uniform() * 2 * kPi, amp = 1.0 / (p + 1);
    norm += amp;
    for (long i = 0; i < n; ++i) x[i] += static_cast<float>(amp * std::sin(2 * kPi * cycles * i / n + phase));
  }
  // The amplitudes 1, 1/2, 1/3 sum to 1.83 for three partials; dividing by that sum keeps the
  // curve within -1 to 1. `partials` must be at least 1.
  for (auto& v : x) v = static_cast<float>(v / norm);
  return x;
}

std::vector<float> IrregularSwell(long n, Rng& rng, double meanGapSeconds, double gapSpread, double heightSpread,
                                  double lullChance) {
  std::vector<double> e(static_cast<std::size_t>(n), 0.0);
  const double loop = static_cast<double>(n) / kRate;
  // The walk ends only if the gaps are positive, so `meanGapSeconds` must be above 0 and
  // `gapSpread` below 1.
  for (double t = rng.uniform() * meanGapSeconds; t < loop;) {
    const double width = meanGapSeconds * rng.range(0.7, 1.5), height = 1 + heightSpread * rng.bipolar();
    // The bump is centred on t, so `start` is negative for a bump near the loop's beginning.
    const long len = std::max(2L, frames(width)), start = frames(t) - len / 2;
    for (long i = 0; i < len; ++i) {
      const double w = 0.5 - 0.5 * Cos(2 * kPi * i / len);
      long at = start + i;
      // The remainder keeps the sign of `at`, hence the added n: with n = 441000, -100 becomes
      // 440900. A bump longer than the loop wraps more than once and adds to itself.
      if (at < 0 || at >= n) at = (at % n + n) % n;  // a division only where the bump wraps
      e[static_cast<std::size_t>(at)] += height * w;
    }
    double gap = meanGapSeconds * (1 + gapSpread * rng.bipolar());
    if (rng.chance(lullChance)) gap *= rng.range(1.6, 2.6);
    t += gap;
  }
  double mean = 0, peak = 0;
  for (const double v : e) mean += v;
  mean /= static_cast<double>(n);
  for (const double v : e) peak = std::max(peak, std::fabs(v - mean));
  std::vector<float> x(static_cast<std::size_t>(n));
  // A curve without any deviation from its mean comes out as zeros instead of dividing by zero.
  for (long i = 0; i < n; ++i) x[i] = static_cast<float>(peak > 0 ? (e[i] - mean) / peak : 0.0);
  return x;
}

std::vector<float> FourTimes(const std::vector<float>& x) {
  constexpr int kTaps = 8;  // a phase; Kaiser window, beta 6
  static const auto taps = [] {
    std::array<std::array<float, kTaps>, 4> h{};
    const double norm = std::cyl_bessel_i(0.0, 6.0);
    for (int p = 0; p < 4; ++p)
      for (int j = 0; j < kTaps; ++j) {
        // Output 4m + p stands for input position m + p / 4. For p = 2 the taps lie at -3.5 to 3.5
        // around it; for p = 0 the tap at j = 3 is 1 and the others practically 0, so the input
        // samples are kept.
        const double t = j - (kTaps / 2 - 1) - p / 4.0;  // in input samples, from the point wanted
        const double r = t / (kTaps / 2 + 0.5);
        const double w = std::fabs(r) < 1 ? std::cyl_bessel_i(0.0, 6.0 * std::sqrt(1 - r * r)) / norm : 0.0;
        h[p][j] = static_cast<float>(t == 0 ? 1.0 : w * std::sin(kPi * t) / (kPi * t));
      }
    return h;
  }();
  const long q = static_cast<long>(x.size());
  std::vector<float> y(4 * static_cast<std::size_t>(q));
  for (long m = 0; m < q; ++m) {
    float around[kTaps];
    for (int j = 0; j < kTaps; ++j) {
      long k = m - (kTaps / 2 - 1) + j;
      // The full remainder also covers loops shorter than the eight taps.
      if (k < 0 || k >= q) k = (k % q + q) % q;
      around[j] = x[k];
    }
    for (int p = 0; p < 4; ++p) {
      float v = 0;
      for (int j = 0; j < kTaps; ++j) v += taps[p][j] * around[j];
      y[4 * m + p] = v;
    }
  }
  return y;
}

namespace {

// A delay line fed back through a one-pole lowpass. The lowpass has gain 1 at DC, so `feedback`
// must stay below 1 for the sound to die away; a higher `damp` dulls the repeats faster.
struct Comb {
  std::vector<float> buf;
  long at = 0;
  double store = 0, feedback, damp;
  Comb(long len, double fb, double d) : buf(len, 0.0f), feedback(fb), damp(d) {}
  double operator()(double x) {
    const double out = buf[at];
    store = out * (1 - damp) + store * damp;
    buf[at] = static_cast<float>(x + store * feedback);
    if (++at >= static_cast<long>(buf.size())) at = 0;
    return out;
  }
};

// Spreads an impulse into a train: 1 in gives -1 at once, then 1, 0.5, 0.25, one `len` apart.
struct Allpass {
  std::vector<float> buf;
  long at = 0;
  explicit Allpass(long len) : buf(len, 0.0f) {}
  double operator()(double x) {
    const double b = buf[at];
    buf[at] = static_cast<float>(x + b * 0.5);
    if (++at >= static_cast<long>(buf.size())) at = 0;
    return b - x;
  }
};

// Eight combs in parallel build the decay, then four allpasses in series thicken it. The unequal
// lengths keep the echoes from falling together, and `spread` lengthens each delay to set one
// channel apart from the other.
struct Channel {
  std::vector<Comb> combs;
  std::vector<Allpass> allpasses;
  Channel(int spread, double room, double damp) {
    for (long len : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) combs.emplace_back(len + spread, room, damp);
    for (long len : {556, 441, 341, 225}) allpasses.emplace_back(len + spread);
  }
  double operator()(double x) {
    double out = 0;
    // The small input gain offsets the build-up in the combs: at feedback 0.84 each has a DC gain
    // of 6.25, so eight give 6.25 * 8 * 0.015 = 0.75.
    for (auto& c : combs) out += c(x * 0.015);
    for (auto& a : allpasses) out = a(out);
    return out;
  }
};

}  // namespace

Stereo Reverb(const Stereo& dry, double roomSize, double damping, double width) {
  // A `roomSize` of 0 to 1 gives feedback of 0.7 to 0.98; past about 1.07 it would reach 1 and the
  // tail would not decay.
  const double room = 0.7 + 0.28 * roomSize;
  Channel left(0, room, damping), right(23, room, damping);
  const long n = dry.size();
  Stereo wet(n);
  // Warm up on the loop's tail (several seconds of decay), then run over the loop.
  const long warm = std::min(n, frames(8.0));
  auto step = [&](long i, bool keep) {
    // Both channels get the same mono sum, so the stereo image of the wet signal comes from the 23
    // extra samples on the right, not from `dry`.
    const double in = (dry.L[i] + dry.R[i]) * 0.5;
    const double l = left(in), r = right(in);
    if (keep) {
      // Width 1 keeps the channels apart, 0 makes both the same average, and 0.5 mixes them 0.75
      // to 0.25.
      const double w1 = (1 + width) / 2, w2 = (1 - width) / 2;
      wet.L[i] = static_cast<float>(l * w1 + r * w2);
      wet.R[i] = static_cast<float>(r * w1 + l * w2);
    }
  };
  for (long i = n - warm; i < n; ++i) step(i, false);
  for (long i = 0; i < n; ++i) {
    if (i % 65536 == 0) LookForStop();
    step(i, true);
  }
  return wet;
}

// `event` runs at once, in the order drawn rather than in time order, with a frame from 0 to n -
// 1. Frames may repeat, and an event begun near the end has to wrap its own writes, as Stereo::add
// does.
void Scatter(long n, int count, Rng& rng, const std::function<void(long)>& event) {
  for (int k = 0; k < count; ++k) {
    if (k % 64 == 0) LookForStop();
    event(static_cast<long>(rng.uniform() * n));
  }
}

}  // namespace sv::gen
