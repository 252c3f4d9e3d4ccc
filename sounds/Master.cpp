#include "sounds/Master.h"

#include <ebur128.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace sv::gen {

namespace {

// The taps of a four-times interpolation (windowed sinc, 12 a phase) for a loop's true peak.
constexpr int kTaps = 12, kPhases = 4;
using Taps = std::array<std::array<float, kTaps>, kPhases>;
const Taps& InterpolationTaps() {
  static const Taps taps = [] {
    Taps h{};
    for (int p = 1; p < kPhases; ++p)
      for (int j = 0; j < kTaps; ++j) {
        const double t = j - (kTaps / 2 - 1) - static_cast<double>(p) / kPhases;  // from the point wanted
        const double w = 0.5 + 0.5 * std::cos(kPi * t / (kTaps / 2 + 1));
        h[p][j] = static_cast<float>(w * std::sin(kPi * t) / (kPi * t));
      }
    return h;
  }();
  return taps;
}

// The largest magnitude between the samples of a loop, as that interpolation finds it, in float
// and in runs the compiler turns into vector code.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize")))  // GCC's -O2 leaves the runs scalar
#endif
double
QuickTruePeak(const std::vector<float>& x) {
  constexpr long kRun = 2048;
  const Taps& taps = InterpolationTaps();
  const long n = static_cast<long>(x.size());
  if (n == 0) return 0;
  // The loop with the samples around its seam on either side, so every point has its taps.
  const long before = std::min<long>(kTaps / 2 - 1, n), after = std::min<long>(kTaps / 2 + 1, n);
  std::vector<float> padded(static_cast<std::size_t>(n + kTaps), 0.0f);
  std::copy(x.end() - before, x.end(), padded.begin() + (kTaps / 2 - 1 - before));
  std::copy(x.begin(), x.end(), padded.begin() + (kTaps / 2 - 1));
  std::copy(x.begin(), x.begin() + after, padded.begin() + (kTaps / 2 - 1 + n));
  // Each place of a run keeps the largest magnitude it met; the largest of them is the peak.
  std::array<float, kRun> top{}, sum;
  for (long at = 0; at < n; at += kRun) {
    if (at % (32 * kRun) == 0) LookForStop();
    const long len = std::min(kRun, n - at);
    for (long i = 0; i < len; ++i) top[i] = std::max(top[i], std::fabs(x[at + i]));
    for (int p = 1; p < kPhases; ++p) {
      std::fill(sum.begin(), sum.end(), 0.0f);
      for (int j = 0; j < kTaps; ++j) {
        const float h = taps[p][j];
        const float* in = padded.data() + at + j;
        for (long i = 0; i < len; ++i) sum[i] += h * in[i];
      }
      for (long i = 0; i < len; ++i) top[i] = std::max(top[i], std::fabs(sum[i]));
    }
  }
  const double best = *std::max_element(top.begin(), top.end());
  return best;
}

// The largest magnitude QuickTruePeak can find, from the samples' peak: that times the largest
// sum of the magnitudes of a phase's taps (1.96).
double QuickPeakBound(const std::vector<float>& x) {
  static const double most = [] {
    double m = 1;
    for (const auto& phase : InterpolationTaps()) {
      double sum = 0;
      for (const float h : phase) sum += std::fabs(h);
      m = std::max(m, sum);
    }
    return m;
  }();
  float peak = 0;
  for (const float v : x) peak = std::max(peak, std::fabs(v));
  return most * peak;
}

// The loudness, and the true peak by libebur128, by our own look (`ours`), or only as the bound
// of that (`bound`).
enum class Peak { Library, Ours, Bound };
Loudness Measure(const std::vector<float>& left, const std::vector<float>& right, Peak peak) {
  const long n = static_cast<long>(left.size());
  const long extra = std::min(n, frames(0.4));
  std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st(
      ebur128_init(2, static_cast<unsigned long>(kRate),
                   peak == Peak::Library ? EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_I),
      [](ebur128_state* p) { ebur128_destroy(&p); });
  if (!st) throw std::runtime_error("ebur128_init failed");
  std::vector<float> chunk;
  const long step = 1 << 16;
  for (long at = 0; at < n + extra; at += step) {
    LookForStop();
    const long len = std::min(step, n + extra - at);
    chunk.resize(2 * static_cast<std::size_t>(len));
    for (long i = 0; i < len; ++i) {
      const long k = at + i < n ? at + i : at + i - n;  // the start again after the end
      chunk[2 * i] = left[k];
      chunk[2 * i + 1] = right[k];
    }
    ebur128_add_frames_float(st.get(), chunk.data(), static_cast<size_t>(len));
  }
  Loudness r{};
  ebur128_loudness_global(st.get(), &r.lufs);
  double p0 = 0, p1 = 0;
  if (peak == Peak::Ours) {
    p0 = QuickTruePeak(left);
    p1 = QuickTruePeak(right);
  } else if (peak == Peak::Bound) {
    p0 = QuickPeakBound(left);
    p1 = QuickPeakBound(right);
  } else {
    ebur128_true_peak(st.get(), 0, &p0);
    ebur128_true_peak(st.get(), 1, &p1);
  }
  r.truePeakDb = 20 * std::log10(std::max({p0, p1, 1e-12}));
  return r;
}

}  // namespace

// A take's true peak is found by our own look at its peaks (libebur128's would cost four times
// the rest of the measurement).
Loudness MeasureLoop(const std::vector<float>& left, const std::vector<float>& right) {
  return Measure(left, right, Quick() ? Peak::Ours : Peak::Library);
}

namespace {

void removeDc(std::vector<float>& x) {
  double mean = 0;
  for (float v : x) mean += v;
  mean /= static_cast<double>(x.size());
  for (float& v : x) v = static_cast<float>(v - mean);  // a constant: the seam is untouched
}

// A memoryless soft knee above `knee` toward `ceiling`: seam-safe, only touches peaks.
void soften(std::vector<float>& x, double knee, double ceiling) {
  for (float& v : x) {
    const double a = std::fabs(v);
    if (a <= knee) continue;
    const double over = (a - knee) / (ceiling - knee);
    const double y = knee + (ceiling - knee) * std::tanh(over);
    v = static_cast<float>(v < 0 ? -y : y);
  }
}

}  // namespace

double RepetitionScore(const std::vector<float>& left, const std::vector<float>& right) {
  const long block = frames(0.1);
  const long blocks = static_cast<long>(left.size()) / block;
  if (blocks < 4) return 0;
  std::vector<double> e(static_cast<std::size_t>(blocks));
  double mean = 0;
  for (long b = 0; b < blocks; ++b) {
    double sum = 0;
    for (long i = b * block; i < (b + 1) * block; ++i)
      sum += static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i];
    e[b] = 10 * std::log10(sum / (2.0 * block) + 1e-20);
    mean += e[b];
  }
  mean /= blocks;
  for (double& v : e) v -= mean;
  const auto at = [&](long lag) {
    double sum = 0;
    for (long b = 0; b < blocks; ++b) sum += e[b] * e[(b + lag) % blocks];
    return sum;
  };
  const double zero = at(0);
  if (zero <= 0) return 0;
  double best = -1;
  for (long lag = 20; lag <= blocks / 2; ++lag) best = std::max(best, at(lag) / zero);
  return best;
}

std::vector<int16_t> Master(Stereo s, uint64_t seed, Loudness* result) {
  removeDc(s.L);
  removeDc(s.R);
  Loudness m{};
  // A take is measured once a round: what scaling does to its loudness and peak is known. Its
  // true peak is looked for only when the bound of it from its samples' peak comes near the
  // ceiling (a noise's peaks stay far below).
  const bool quick = Quick();
  if (quick) m = Measure(s.L, s.R, Peak::Bound);
  for (int round = 0; round < 6; ++round) {
    if (!quick) m = MeasureLoop(s.L, s.R);
    const double gain = std::pow(10.0, (-23.0 - m.lufs) / 20);
    s.scale(gain);
    if (quick) {
      m = {-23.0, m.truePeakDb + 20 * std::log10(gain)};
      if (m.truePeakDb > -1.3)
        m.truePeakDb = 20 * std::log10(std::max({QuickTruePeak(s.L), QuickTruePeak(s.R), 1e-12}));
    } else {
      m = MeasureLoop(s.L, s.R);
    }
    if (m.truePeakDb <= -1.3) break;
    // Soften the peaks a little below the ceiling, then bring the loudness back.
    const double ceiling = std::pow(10.0, -1.6 / 20), knee = ceiling * 0.75;
    soften(s.L, knee, ceiling);
    soften(s.R, knee, ceiling);
    if (quick) m = Measure(s.L, s.R, Peak::Bound);
  }
  if (m.truePeakDb > -1.1) s.scale(std::pow(10.0, (-1.1 - m.truePeakDb) / 20));  // last resort: quieter
  // TPDF dither into 16 bit.
  Rng rng(seed ^ 0xD17E4ull);
  const long n = s.size();
  std::vector<int16_t> out(2 * static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i)
    for (int c = 0; c < 2; ++c) {
      double v = (c ? s.R[i] : s.L[i]) * 32767.0;
      long rounded = 0;
      if (quick) {  // the two uniform values from the two halves of one draw
        const uint64_t r = rng.next();
        v += (static_cast<double>(r >> 32) - static_cast<double>(r & 0xFFFFFFFFu)) * (1.0 / 4294967296.0);
        rounded = static_cast<long>(v + (v >= 0 ? 0.5 : -0.5));
      } else {
        v += rng.uniform() - rng.uniform();
        rounded = std::lround(v);
      }
      out[2 * i + c] = static_cast<int16_t>(std::clamp(rounded, -32767L, 32767L));
    }
  if (result) {
    std::vector<float> l(n), r(n);
    for (long i = 0; i < n; ++i) l[i] = out[2 * i] / 32768.0f, r[i] = out[2 * i + 1] / 32768.0f;
    *result = MeasureLoop(l, r);
  }
  return out;
}

}  // namespace sv::gen
