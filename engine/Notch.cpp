#include "engine/Notch.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/Fade.h"

namespace sv {

namespace {

constexpr unsigned kOrder = 8;         // the low-pass prototype's order: eight sections
constexpr float kPassRipple = 0.1f;    // dB
constexpr float kStopDepth = 70.0f;    // dB, the elliptic stop band
constexpr double kEdgeDepth = -60.0;   // what the nominal band edges must reach
constexpr double kLowest = 20.0;       // Hz
constexpr double kHighestPart = 0.45;  // of the sample rate
constexpr double kNarrowest = 0.125;   // octaves left when the top squeezes the band
constexpr double kDenormalFloor = 1e-18;

NotchDesign designWith(double fc, double f0) {
  std::array<float, 6 * kOrder> b{}, a{};
  liquid_iirdes(LIQUID_IIRDES_ELLIP, LIQUID_IIRDES_BANDSTOP, LIQUID_IIRDES_SOS, kOrder, static_cast<float>(fc),
                static_cast<float>(f0), kPassRipple, kStopDepth, b.data(), a.data());
  NotchDesign d;
  for (unsigned i = 0; i < kOrder; ++i)
    d.sections.push_back({b[3 * i], b[3 * i + 1], b[3 * i + 2], a[3 * i + 1], a[3 * i + 2]});
  return d;
}

}  // namespace

double NotchResponseDb(const NotchDesign& d, double hz) {
  const std::complex<double> z = std::polar(1.0, -2.0 * M_PI * hz / kNotchSampleRate), z2 = z * z;
  std::complex<double> h = 1.0;
  for (const auto& s : d.sections) h *= (s.b0 + s.b1 * z + s.b2 * z2) / (1.0 + s.a1 * z + s.a2 * z2);
  return 20.0 * std::log10(std::max(std::abs(h), 1e-300));
}

NotchDesign DesignNotch(double centre, double octaves) {
  const double top = kHighestPart * kNotchSampleRate;
  if (!(centre > kLowest)) centre = kLowest;  // NaN too
  centre = std::min(centre, top);
  double low = std::max(kLowest, centre * std::exp2(-octaves / 2));
  const double high = std::min(top, centre * std::exp2(octaves / 2));
  low = std::min(low, high * std::exp2(-kNarrowest));
  // liquid's band-stop is centred on f0 in the warped (cosine) domain; the stop band's edges
  // follow from the prototype's cutoff fc, wider as fc falls. The largest fc whose stop band
  // still reaches the wanted edges is found by a scan and a bisection.
  const double w1 = 2 * M_PI * low / kNotchSampleRate, w2 = 2 * M_PI * high / kNotchSampleRate;
  const double f0 = std::acos(std::cos((w2 + w1) / 2) / std::cos((w2 - w1) / 2)) / (2 * M_PI);
  auto edgesDeep = [&](double fc) {
    const NotchDesign d = designWith(fc, f0);
    return std::max(NotchResponseDb(d, low), NotchResponseDb(d, high)) <= kEdgeDepth;
  };
  double good = 1e-4, bad = good;
  for (double fc = good; fc < 0.49; fc *= 1.1) {
    bad = fc;
    if (!edgesDeep(fc)) break;
    good = fc;
  }
  for (int i = 0; i < 30; ++i) {
    const double mid = 0.5 * (good + bad);
    (edgesDeep(mid) ? good : bad) = mid;
  }
  NotchDesign d = designWith(good, f0);
  d.low = low;
  d.high = high;
  return d;
}

NotchFilter::NotchFilter(float centre, float octaves)
    : m_design(DesignNotch(centre, octaves)), m_z(m_design.sections.size()), m_centre(centre), m_octaves(octaves) {}

namespace {

// Two filters side by side in the two lanes of a vector register: half the instructions.
using Pair = double __attribute__((vector_size(16)));

inline void setLane(double& v, int, double x) { v = x; }
inline void setLane(Pair& v, int lane, double x) { v[lane] = x; }
inline double lane(double v, int) { return v; }
inline double lane(const Pair& v, int lane) { return v[lane]; }

// The sections and states of one filter (V = double) or of two (V = Pair), held in locals
// so the compiler keeps them in registers (the output could otherwise alias the states).
template <class V>
struct Sections {
  std::array<V, kOrder> b0{}, b1{}, b2{}, a1{}, a2{}, z0{}, z1{};

  // Lane `i` from a filter; missing sections (none in practice) pass their input.
  void load(int i, const NotchDesign& d, const std::vector<std::array<double, 2>>& z) {
    for (std::size_t s = 0; s < kOrder; ++s) {
      const bool has = s < d.sections.size() && s < z.size();
      const NotchDesign::Section c = has ? d.sections[s] : NotchDesign::Section{1.0, 0.0, 0.0, 0.0, 0.0};
      setLane(b0[s], i, c.b0), setLane(b1[s], i, c.b1), setLane(b2[s], i, c.b2);
      setLane(a1[s], i, c.a1), setLane(a2[s], i, c.a2);
      setLane(z0[s], i, has ? z[s][0] : 0.0), setLane(z1[s], i, has ? z[s][1] : 0.0);
    }
  }
  V step(V x) {
    // Unrolled: the sections overlap in the pipeline.
#pragma GCC unroll 8
    for (std::size_t s = 0; s < kOrder; ++s) {
      const V y = b0[s] * x + z0[s];
      z0[s] = (b1[s] * x + z1[s]) - a1[s] * y;  // the product with y last: a shorter chain
      z1[s] = b2[s] * x - a2[s] * y;
      x = y;
    }
    return x;
  }
  // A state decaying in silence would reach denormal numbers and slow every sample down.
  void store(int i, std::vector<std::array<double, 2>>& z) const {
    for (std::size_t s = 0; s < z.size() && s < kOrder; ++s)
      for (const auto& [from, to] : {std::pair{lane(z0[s], i), &z[s][0]}, std::pair{lane(z1[s], i), &z[s][1]}})
        *to = std::fabs(from) < kDenormalFloor ? 0.0 : from;
  }
};

}  // namespace

void NotchFilter::process(const float* in, int stride, double* out, int n) {
  Sections<double> f;
  f.load(0, m_design, m_z);
  for (int k = 0; k < n; ++k) out[k] = f.step(in[static_cast<std::ptrdiff_t>(k) * stride]);
  f.store(0, m_z);
}

void NotchFilter::processPair(NotchFilter& right, const float* stereo, double* outLeft, double* outRight, int n) {
  Sections<Pair> f;
  f.load(0, m_design, m_z);
  f.load(1, right.m_design, right.m_z);
  for (int k = 0; k < n; ++k) {
    const Pair y = f.step(Pair{stereo[2 * k], stereo[2 * k + 1]});
    outLeft[k] = y[0];
    outRight[k] = y[1];
  }
  f.store(0, m_z);
  f.store(1, right.m_z);
}

void NotchState::reset() { m_ears = {}; }

void NotchState::apply(float* block, int frames, bool on, float centreL, float centreR, float octaves) {
  std::array<Fade, 2> from{Fade::None, Fade::None}, to{Fade::Current, Fade::Current};
  std::array<bool, 2> earOn{};
  for (std::size_t c = 0; c < 2; ++c) {
    Ear& ear = m_ears[c];
    m_wet[c].resize(static_cast<std::size_t>(frames));
    const float centre = c == 0 ? centreL : centreR;
    // A frequency that is no number leaves that ear unnotched (and is never "the same design").
    earOn[c] = on && std::isfinite(centre);
    if (!earOn[c] && !ear.active) continue;
    from[c] = Fade::Current;
    if (earOn[c] && !ear.active) {
      ear.now = NotchFilter(centre, octaves);
      from[c] = Fade::Plain;
    } else if (earOn[c] && !ear.now.designedFor(centre, octaves)) {
      ear.before = std::move(ear.now);
      ear.now = NotchFilter(centre, octaves);
      if (ear.lastIn.size() == static_cast<std::size_t>(frames))
        ear.now.process(ear.lastIn.data(), 1, m_wet[c].data(), frames);  // warmed on the last block
      from[c] = Fade::Previous;
    } else if (!earOn[c]) {
      to[c] = Fade::Plain;
    }
  }
  if (from[0] != Fade::None && from[1] != Fade::None) {
    m_ears[0].now.processPair(m_ears[1].now, block, m_wet[0].data(), m_wet[1].data(), frames);
  } else {
    for (std::size_t c = 0; c < 2; ++c)
      if (from[c] != Fade::None) m_ears[c].now.process(block + c, 2, m_wet[c].data(), frames);
  }
  m_other.resize(static_cast<std::size_t>(frames));
  for (std::size_t c = 0; c < 2; ++c) {
    if (from[c] == Fade::None) continue;
    Ear& ear = m_ears[c];
    float* x = block + c;
    if (from[c] == Fade::Previous) ear.before.process(x, 2, m_other.data(), frames);
    const bool fading = from[c] != to[c];
    ear.lastIn.resize(static_cast<std::size_t>(frames));
    for (int k = 0; k < frames; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const double dry = x[2 * k], wet = m_wet[c][i];
      ear.lastIn[i] = x[2 * k];
      double y = wet;
      if (fading) {
        auto pick = [&](Fade f) { return f == Fade::Plain ? dry : f == Fade::Previous ? m_other[i] : wet; };
        y = CrossFade(pick(from[c]), pick(to[c]), k, frames);
      }
      x[2 * k] = static_cast<float>(y);
    }
    ear.active = earOn[c];
    if (!earOn[c]) ear = Ear{};
  }
}

}  // namespace sv
