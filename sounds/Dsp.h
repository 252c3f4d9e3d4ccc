// Building blocks for the library's sounds: a seeded random generator, stereo buffers
// that loop, filters that run circularly so a loop's end joins its start, events written
// modulo the loop length, and a small stereo reverb.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace sv::gen {

inline constexpr double kRate = 44100.0;
inline constexpr double kPi = 3.14159265358979323846;

// Our own generator: the standard distributions differ between compilers, and the
// library must come out the same bit for bit on every build.
class Rng {
 public:
  explicit Rng(uint64_t seed) : m_s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { next(); }
  uint64_t next() {
    uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  double bipolar() { return 2.0 * uniform() - 1.0; }
  double gauss() {  // Box-Muller, written out so it is the same everywhere
    double u = uniform();
    if (u < 1e-300) u = 1e-300;
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * kPi * uniform());
  }
  bool chance(double p) { return uniform() < p; }

 private:
  uint64_t m_s;
};

// The arithmetic a model is made with, chosen for the thread that makes it. The library's
// recordings are made with the arithmetic they always were (libm's functions: the library stays
// the same bit for bit); new takes are made with cheaper functions of float precision (a sine and
// oscillators by recurrence, the loudness measured once), far under a 16-bit step.
inline thread_local bool t_quick = false;
inline bool Quick() { return t_quick; }
// A take's making looks at a stop flag now and then (every second of sound or so) and gives up
// by throwing Stopped when it is set: a quit never waits for a take.
struct Stopped {};
inline thread_local const std::atomic<bool>* t_stop = nullptr;
inline void LookForStop() {
  if (t_stop && t_stop->load(std::memory_order_relaxed)) throw Stopped{};
}
// While it lives, the thread makes its sounds the cheap way, and stops when `stop` is set.
class QuickArithmetic {
 public:
  explicit QuickArithmetic(const std::atomic<bool>* stop = nullptr) : m_was(t_quick), m_stop(t_stop) {
    t_quick = true;
    t_stop = stop;
  }
  ~QuickArithmetic() { t_quick = m_was, t_stop = m_stop; }
  QuickArithmetic(const QuickArithmetic&) = delete;
  QuickArithmetic& operator=(const QuickArithmetic&) = delete;

 private:
  bool m_was;
  const std::atomic<bool>* m_stop;
};

// sin(x) to 1e-9: the nearest whole turn taken away, folded into a quarter turn, Taylor to x^13.
inline double QuickSin(double x) {
  const double turns = x * (1 / (2 * kPi));
  double r = turns - static_cast<double>(static_cast<long long>(turns + (turns >= 0 ? 0.5 : -0.5)));  // [-1/2, 1/2]
  r = r > 0.25 ? 0.5 - r : r < -0.25 ? -0.5 - r : r;                                                  // [-1/4, 1/4]
  const double a = 2 * kPi * r, a2 = a * a;
  return a * (1 + a2 * (-1.0 / 6 +
                        a2 * (1.0 / 120 + a2 * (-1.0 / 5040 + a2 * (1.0 / 362880 + a2 * (-1.0 / 39916800 +
                                                                                         a2 * (1.0 / 6227020800)))))));
}
inline double Sin(double x) { return Quick() ? QuickSin(x) : std::sin(x); }
inline double Cos(double x) { return Quick() ? QuickSin(x + kPi / 2) : std::cos(x); }
// x to the power y, for x >= 0.
inline double Pow(double x, double y) { return Quick() ? std::exp(y * std::log(x)) : std::pow(x, y); }
// What is left of x >= 0 after its whole numbers.
inline double Fraction(double x) {
  return Quick() ? x - static_cast<double>(static_cast<long long>(x)) : std::fmod(x, 1.0);
}

// A periodic waveform (a sum of harmonics) tabulated over its period, read by phase with linear
// interpolation: 4096 points hold a 16th harmonic to -90 dB. For takes, where a sum of sines per
// sample costs a sine each.
class Wave {
 public:
  Wave(double (*shape)(double), double period = 2 * kPi);
  double operator()(double phase) const {  // phase >= 0
    double at = phase * m_perRadian;
    at -= static_cast<double>(static_cast<long long>(at));
    at *= kPoints;
    const int k = static_cast<int>(at);
    return m_table[k] + (at - k) * (m_table[k + 1] - m_table[k]);
  }

 private:
  static constexpr int kPoints = 4096;
  double m_perRadian;
  std::vector<double> m_table;
};

struct Stereo {
  std::vector<float> L, R;
  explicit Stereo(long n = 0) : L(n, 0.0f), R(n, 0.0f) {}
  long size() const { return static_cast<long>(L.size()); }
  // Adds at frame i, wrapping round the loop.
  void add(long i, double l, double r) {
    const long n = size();
    if (i < 0 || i >= n) {  // a division only where the event wraps
      i %= n;
      if (i < 0) i += n;
    }
    L[i] += static_cast<float>(l);
    R[i] += static_cast<float>(r);
  }
  void mix(const Stereo& o, double gain = 1.0) {
    for (long i = 0; i < size(); ++i) {
      L[i] += static_cast<float>(o.L[i] * gain);
      R[i] += static_cast<float>(o.R[i] * gain);
    }
  }
  void scale(double g) {
    for (long i = 0; i < size(); ++i) L[i] *= static_cast<float>(g), R[i] *= static_cast<float>(g);
  }
};

// Loop lengths are whole frames; seconds() rounds.
inline long frames(double seconds) { return static_cast<long>(std::lround(seconds * kRate)); }

// Runs a stateful effect first over the loop's tail (discarding the output), so its state
// at the start equals its state at the end, then over the whole loop.
template <class Fx>
void processCircular(std::vector<float>& x, long warm, Fx&& fx) {
  const long n = static_cast<long>(x.size());
  warm = std::min(warm, n);
  for (long i = n - warm; i < n; ++i) fx(x[i]);
  for (long i = 0; i < n; ++i) {
    if (i % 65536 == 0) LookForStop();
    x[i] = static_cast<float>(fx(x[i]));
  }
}

// A biquad (RBJ cookbook), as a callable for processCircular.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  static Biquad lowpass(double f, double q = 0.7071);
  static Biquad highpass(double f, double q = 0.7071);
  static Biquad bandpass(double f, double q);  // 0 dB peak
  static Biquad peaking(double f, double q, double gainDb);
  double operator()(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

struct OnePole {  // lowpass
  double a = 0, y = 0;
  explicit OnePole(double f = 1000) : a(std::exp(-2.0 * kPi * f / kRate)) {}
  double operator()(double x) { return y = (1 - a) * x + a * y; }
};

// Noise beds that loop exactly: generated, then filtered circularly.
std::vector<float> WhiteNoise(long n, Rng& rng);
std::vector<float> PinkNoise(long n, Rng& rng);   // Kellet's filter
std::vector<float> BrownNoise(long n, Rng& rng);  // leaky integrator, 20 Hz high-pass
void FilterCircular(std::vector<float>& x, Biquad f, long warm = 44100);
void FilterCircular(Stereo& s, const Biquad& f, long warm = 44100);

// A smooth random curve that loops: the sum of a few sines with whole cycles per loop.
std::vector<float> LoopingLfo(long n, Rng& rng, int minCycles, int maxCycles, int partials = 3);

// A looping swell made of events, as gusts, waves and surges come: bumps whose gaps vary
// by `gapSpread` around `meanGapSeconds` (a fraction: 0.2 is +-20 %), whose heights vary
// by `heightSpread`, and, with `lullChance`, a longer lull after a bump so they come in
// groups. Written modulo the loop; mean 0, largest magnitude 1. Unlike LoopingLfo it has
// no period shorter than the loop.
std::vector<float> IrregularSwell(long n, Rng& rng, double meanGapSeconds, double gapSpread, double heightSpread,
                                  double lullChance);

// A loop at four times its rate, by a windowed-sinc interpolation run circularly (images of what
// lies under a quarter of the new rate's Nyquist frequency at -60 dB or less): for takes, sounds
// with nothing above 2.5 kHz are made at a quarter of the rate.
std::vector<float> FourTimes(const std::vector<float>& x);

// Freeverb-style stereo reverb, run circularly; returns the wet signal.
Stereo Reverb(const Stereo& dry, double roomSize, double damping, double width = 1.0);

// Places `count` events at random times (uniform over the loop).
void Scatter(long n, int count, Rng& rng, const std::function<void(long)>& event);

// Equal-power pan of a mono value: p in [-1, 1]. Events pan sample by sample at one
// position, so the last gains are kept.
inline void Pan(Stereo& s, long i, double v, double p) {
  thread_local double lastP = 2, gl = 0, gr = 0;
  if (p != lastP) {
    const double a = (p + 1) * kPi / 4;
    gl = std::cos(a), gr = std::sin(a), lastP = p;
  }
  s.add(i, v * gl, v * gr);
}

// A simple attack/decay envelope value at time t (seconds) for an event of length d.
inline double AttackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

}  // namespace sv::gen

namespace sv::gen {
// The phase of a tone whose frequency follows `hz` sample by sample, stretched a hair so
// the loop holds whole cycles and the tone joins itself at the seam.
inline std::vector<double> LoopPhase(const std::vector<double>& hz) {
  double cycles = 0;
  for (double f : hz) cycles += f / kRate;
  const double whole = std::max(1.0, std::round(cycles));
  const double scale = cycles > 0 ? whole / cycles : 1.0;
  std::vector<double> phase(hz.size());
  double p = 0;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    phase[i] = p;
    p += 2 * kPi * hz[i] * scale / kRate;
  }
  return phase;
}
// A constant frequency rounded to whole cycles per loop of n frames.
inline double LoopFrequency(double hz, long n) {
  const double cycles = std::max(1.0, std::round(hz * static_cast<double>(n) / kRate));
  return cycles * kRate / static_cast<double>(n);
}
}  // namespace sv::gen
