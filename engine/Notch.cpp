#include "engine/Notch.h"

// liquid's complex type is std::complex when <complex> comes first.
#include <complex>
// clang-format off
#include <liquid/liquid.h>
// clang-format on

#include <algorithm>
#include <cmath>

#include "engine/Fade.h"
#include "engine/NotchWide.h"

namespace sv {

namespace {

constexpr unsigned kOrder = kNotchSections;  // the low-pass prototype's order: eight sections
constexpr float kPassRipple = 0.1f;          // dB
constexpr float kStopDepth = 70.0f;          // dB, the elliptic stop band
constexpr double kEdgeDepth = -60.0;         // what the nominal band edges must reach
constexpr double kAimedDepth = -60.05;       // aimed at, so single precision rarely falls short
constexpr double kLowest = 20.0;             // Hz
constexpr double kHighestPart = 0.45;        // of the sample rate
constexpr double kNarrowest = 0.125;         // octaves left when the top squeezes the band
constexpr double kLowestCutoff = 1e-4, kHighestCutoff = 0.49;
constexpr double kDenormalFloor = 1e-18;
constexpr double kWarmDecay = 3.2e-5;  // -90 dB, a 16-bit step at full scale: what a cold start may leave

NotchDesign designWith(double fc, double f0) {
  std::array<float, 6 * kOrder> b{}, a{};
  liquid_iirdes(LIQUID_IIRDES_ELLIP, LIQUID_IIRDES_BANDSTOP, LIQUID_IIRDES_SOS, kOrder, static_cast<float>(fc),
                static_cast<float>(f0), kPassRipple, kStopDepth, b.data(), a.data());
  NotchDesign d;
  for (unsigned i = 0; i < kOrder; ++i)
    d.sections[i] = {b[3 * i], b[3 * i + 1], b[3 * i + 2], a[3 * i + 1], a[3 * i + 2]};
  return d;
}

// The analog elliptic low-pass prototype (pass band up to 1) reaches `db` below its pass band
// at this frequency, in its monotone transition band. Found once by bisection on its zeros and
// poles.
double PrototypeFrequencyAt(double db) {
  std::array<std::complex<float>, kOrder> zeros{}, poles{};
  std::complex<float> gain;
  const float gp = std::pow(10.0f, -kPassRipple / 20), gs = std::pow(10.0f, -kStopDepth / 20);
  const float ep = std::sqrt(1 / (gp * gp) - 1), es = std::sqrt(1 / (gs * gs) - 1);
  ellip_azpkf(kOrder, ep, es, zeros.data(), poles.data(), &gain);
  auto levelDb = [&](double x) {
    const std::complex<double> s(0.0, x);
    std::complex<double> h = 1.0;
    for (unsigned i = 0; i < kOrder; ++i)
      h *= (s - std::complex<double>(zeros[i])) / (s - std::complex<double>(poles[i]));
    return 20.0 * std::log10(std::abs(h));
  };
  // An even order's pass band starts at its ripple's bottom.
  const double top = levelDb(0.0) + 10.0 * std::log10(1.0 + double{ep} * ep);
  double pass = 1.0, stop = 10.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (pass + stop);
    (levelDb(mid) - top > db ? pass : stop) = mid;
  }
  return stop;
}

double EdgeDb(const NotchDesign& d) { return std::max(NotchResponseDb(d, d.low), NotchResponseDb(d, d.high)); }

}  // namespace

double NotchResponseDb(const NotchDesign& d, double hz) {
  const std::complex<double> z = std::polar(1.0, -2.0 * M_PI * hz / kNotchSampleRate), z2 = z * z;
  std::complex<double> h = 1.0;
  for (const auto& s : d.sections) h *= (s.b0 + s.b1 * z + s.b2 * z2) / (1.0 + s.a1 * z + s.a2 * z2);
  return 20.0 * std::log10(std::max(std::abs(h), 1e-300));
}

NotchDesign DesignNotch(double centre, double octaves) {
  static const double prototypeEdge = PrototypeFrequencyAt(kAimedDepth);
  const double top = kHighestPart * kNotchSampleRate;
  if (!(centre > kLowest)) centre = kLowest;  // NaN too
  centre = std::min(centre, top);
  double low = std::max(kLowest, centre * std::exp2(-octaves / 2));
  const double high = std::min(top, centre * std::exp2(octaves / 2));
  low = std::min(low, high * std::exp2(-kNarrowest));
  // liquid's band-stop is centred on f0 in the warped (cosine) domain: a frequency w of the
  // band-stop reads the low-pass prototype at |cot(theta / 2)| / m, where theta is the angle
  // of w(c0 - w) / (1 - c0 w) on the unit circle and m = |sin(2 pi fc) / (cos(2 pi fc) - c0)|
  // is liquid's prewarping of the cutoff fc. Both edges reach the aimed depth where the
  // nearer one reads the prototype at its edge frequency; that m gives fc.
  const double w1 = 2 * M_PI * low / kNotchSampleRate, w2 = 2 * M_PI * high / kNotchSampleRate;
  const double f0 = std::acos(std::cos((w2 + w1) / 2) / std::cos((w2 - w1) / 2)) / (2 * M_PI);
  const double c0 = std::cos(2 * M_PI * f0);
  auto prototypeAt = [c0](double hz) {
    const std::complex<double> w = std::polar(1.0, 2 * M_PI * hz / kNotchSampleRate);
    return std::fabs(1.0 / std::tan(std::arg(w * (c0 - w) / (1.0 - c0 * w)) / 2));
  };
  const double m = std::min(prototypeAt(low), prototypeAt(high)) / prototypeEdge;
  const double phi = std::atan(m);
  double fc = (phi - std::asin(c0 * std::sin(phi))) / (2 * M_PI);
  fc = fc > kLowestCutoff ? std::min(fc, kHighestCutoff) : kLowestCutoff;  // NaN too
  NotchDesign d = designWith(fc, f0);
  d.low = low;
  d.high = high;
  // liquid designs in single precision; where that leaves an edge short (rarely, and by
  // hundredths of a dB), the band widens in steps of 3 % of the cutoff.
  for (int i = 0; i < 60 && fc > kLowestCutoff && EdgeDb(d) > kEdgeDepth; ++i) {
    fc = std::max(kLowestCutoff, fc * 0.97);
    d = designWith(fc, f0);
    d.low = low;
    d.high = high;
  }
  return d;
}

NotchFilter::NotchFilter(float centre, float octaves)
    : m_design(DesignNotch(centre, octaves)), m_centre(centre), m_octaves(octaves) {}

int NotchFilter::warmUpFrames(int most) const {
  // The slowest pole: |z| of z^2 + a1 z + a2 = 0, a complex pair's sqrt(a2).
  double slowest = 0;
  for (const NotchDesign::Section& c : m_design.sections) {
    const double d = c.a1 * c.a1 - 4 * c.a2;
    const double r =
        d < 0 ? std::sqrt(c.a2) : std::max(std::fabs(-c.a1 + std::sqrt(d)), std::fabs(-c.a1 - std::sqrt(d))) / 2;
    slowest = std::max(slowest, r);
  }
  if (!(slowest < 1.0)) return most;
  if (slowest <= 0.0) return std::min(most, 1);
  // What a cold start leaves decays as e^(-k / tau). It enters the sound under the block's
  // cross-fade, whose raised cosine (pi k / 2 most)^2 weighs it at most (pi tau / most)^2 e^-2
  // (at k = 2 tau): the warm-up need only bring that under the floor.
  const double tau = -1.0 / std::log(slowest);
  const double weight = std::min(1.0, std::pow(M_PI * tau / most, 2) * std::exp(-2.0));
  const double frames = std::ceil(tau * (std::log(weight) - std::log(kWarmDecay)));
  if (!(frames > 0)) return 0;
  return frames < most ? static_cast<int>(frames) : most;
}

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

  // Lane `i` from a filter.
  void load(int i, const NotchDesign& d, const std::array<std::array<double, 2>, kOrder>& z) {
    for (std::size_t s = 0; s < kOrder; ++s) {
      const NotchDesign::Section& c = d.sections[s];
      setLane(b0[s], i, c.b0), setLane(b1[s], i, c.b1), setLane(b2[s], i, c.b2);
      setLane(a1[s], i, c.a1), setLane(a2[s], i, c.a2);
      setLane(z0[s], i, z[s][0]), setLane(z1[s], i, z[s][1]);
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
  void store(int i, std::array<std::array<double, 2>, kOrder>& z) const {
    for (std::size_t s = 0; s < kOrder; ++s)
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

void NotchFilter::run(const Job* jobs, int count, int n) {
  if (count >= 3) {
    static const bool wide = notchwide::Available();
    if (!wide) {
      run(jobs, 2, n);
      run(jobs + 2, count - 2, n);
      return;
    }
    std::array<notchwide::Lane, 4> lanes{};
    for (int j = 0; j < count && j < 4; ++j) {
      const Job& job = jobs[j];
      static_assert(sizeof(NotchDesign::Section) == 5 * sizeof(double) && sizeof(m_z) == 16 * sizeof(double));
      lanes[static_cast<std::size_t>(j)] = {&job.filter->m_design.sections[0].b0, &job.filter->m_z[0][0], job.in,
                                            job.stride, job.out};
    }
    notchwide::Run(lanes.data(), std::min(count, 4), n, kDenormalFloor);
    return;
  }
  if (count >= 1) {
    // One job alone takes both lanes (the same filter on the same input: both agree); in the
    // processor that is faster than a single lane.
    const Job &a = jobs[0], &b = jobs[count > 1 ? 1 : 0];
    Sections<Pair> f;
    f.load(0, a.filter->m_design, a.filter->m_z);
    f.load(1, b.filter->m_design, b.filter->m_z);
    for (int k = 0; k < n; ++k) {
      const Pair y = f.step(
          Pair{a.in[static_cast<std::ptrdiff_t>(k) * a.stride], b.in[static_cast<std::ptrdiff_t>(k) * b.stride]});
      a.out[k] = y[0];
      b.out[k] = y[1];
    }
    f.store(0, a.filter->m_z);
    f.store(1, b.filter->m_z);
  }
}

NotchState::NotchState(int frames) { size(frames); }

void NotchState::size(int frames) {
  const auto n = static_cast<std::size_t>(frames);
  for (auto* v : {&m_wet[0], &m_wet[1], &m_previous[0], &m_previous[1], &m_discard[0], &m_discard[1]}) v->resize(n);
  m_lastIn.resize(2 * n);
  m_ramp.resize(n);
  for (int k = 0; k < frames; ++k) m_ramp[static_cast<std::size_t>(k)] = RaisedCosine(k, frames);
}

void NotchState::reset() {
  for (Ear& ear : m_ears) {
    ear.active = ear.warm = false;
    ear.now = ear.before = NotchFilter();
  }
}

void NotchState::apply(float* block, int frames, bool on, float centreL, float centreR, float octaves) {
  const auto size = static_cast<std::size_t>(frames);
  if (m_ramp.size() != size) this->size(frames);  // a block of another length: never in the mixer
  std::array<Fade, 2> from{Fade::None, Fade::None}, to{Fade::Current, Fade::Current};
  std::array<bool, 2> earOn{};
  // First the new designs warmed on the end of the last block, then the current designs and the
  // previous ones over this block: the warm-ups as one pass, the rest as another.
  std::array<NotchFilter::Job, 2> warm{};
  std::array<NotchFilter::Job, 4> whole{};
  int warmCount = 0, wholeCount = 0, warmFrames = 0;
  for (std::size_t c = 0; c < 2; ++c) {
    Ear& ear = m_ears[c];
    const float centre = c == 0 ? centreL : centreR;
    // A frequency that is no number leaves that ear unnotched (and is never "the same design").
    earOn[c] = on && std::isfinite(centre);
    if (!earOn[c] && !ear.active) continue;
    from[c] = Fade::Current;
    if (earOn[c] && !ear.active) {
      ear.now = NotchFilter(centre, octaves);
      from[c] = Fade::Plain;
    } else if (earOn[c] && !ear.now.designedFor(centre, octaves)) {
      ear.before = ear.now;
      ear.now = NotchFilter(centre, octaves);
      if (ear.warm) {
        warm[static_cast<std::size_t>(warmCount++)] = {&ear.now, nullptr, 1, m_discard[c].data()};
        warmFrames = std::max(warmFrames, ear.now.warmUpFrames(frames));
      }
      whole[static_cast<std::size_t>(wholeCount++)] = {&ear.before, block + c, 2, m_previous[c].data()};
      from[c] = Fade::Previous;
    } else if (!earOn[c]) {
      to[c] = Fade::Plain;
    }
    whole[static_cast<std::size_t>(wholeCount++)] = {&ear.now, block + c, 2, m_wet[c].data()};
  }
  // Both ears' warm-ups over the same end of their last blocks, the longer one's need.
  for (int j = 0; j < warmCount; ++j) {
    const auto c = static_cast<std::size_t>(warm[static_cast<std::size_t>(j)].filter == &m_ears[1].now);
    warm[static_cast<std::size_t>(j)].in = m_lastIn.data() + c * size + (frames - warmFrames);
  }
  NotchFilter::run(warm.data(), warmCount, warmFrames);
  NotchFilter::run(whole.data(), wholeCount, frames);
  for (std::size_t c = 0; c < 2; ++c) {
    if (from[c] == Fade::None) continue;
    Ear& ear = m_ears[c];
    float* x = block + c;
    float* last = m_lastIn.data() + c * size;
    const double* wet = m_wet[c].data();
    for (int k = 0; k < frames; ++k) last[k] = x[2 * k];
    if (from[c] == to[c]) {
      for (int k = 0; k < frames; ++k) x[2 * k] = static_cast<float>(wet[k]);
    } else if (from[c] == Fade::Previous || to[c] == Fade::Previous) {
      // From the previous design to the current one: CrossFade, its curve taken from the table.
      const double* previous = m_previous[c].data();
      for (int k = 0; k < frames; ++k)
        x[2 * k] = static_cast<float>(previous[k] + m_ramp[static_cast<std::size_t>(k)] * (wet[k] - previous[k]));
    } else {
      // Between the plain sound and the current design, either way.
      const bool rising = from[c] == Fade::Plain;
      for (int k = 0; k < frames; ++k) {
        const double dry = last[k], a = rising ? dry : wet[k], b = rising ? wet[k] : dry;
        x[2 * k] = static_cast<float>(a + m_ramp[static_cast<std::size_t>(k)] * (b - a));
      }
    }
    ear.warm = earOn[c];
    ear.active = earOn[c];
    if (!earOn[c]) ear.now = ear.before = NotchFilter();
  }
}

}  // namespace sv
