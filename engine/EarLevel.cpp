/*
 * Runs 16-bit stereo through a chain of first-order A-weighting filters and turns mean squares
 * into decibels relative to full scale. The meter gathers squares frame by frame into 100 ms
 * chunks, and a level is read from closed chunks alone. Filter state and the open chunk carry over
 * between calls, so blocks must arrive in playing order. Separate helpers turn levels into an
 * estimate at the ear and an exposure.
 */
#include "engine/EarLevel.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace sv {

namespace {

constexpr double kRate = 44100.0;
// The analog curve's poles (IEC 61672-1, annex E).
constexpr double kF1 = 20.598997, kF2 = 107.65265, kF3 = 737.86223, kF4 = 12194.217;
// The double zero of the high section, fitted to the analog curve (least largest error).
constexpr double kHighZero = 0.1134;
constexpr double kFullScale = 32768.0;

double Squared(double x) { return x * x; }

}  // namespace

std::array<AWeighting::Section, 6> AWeighting::sections() {
  const double k = 2 * kRate;
  // s / (s + w), bilinear with the pole prewarped.
  auto highPass = [k](double hz) {
    // The tangent undoes the bilinear transform's frequency warping, so the corner lands on `hz`
    // itself.
    const double w = k * std::tan(2 * std::numbers::pi * hz / k);
    return Section{k / (k + w), -k / (k + w), -(k - w) / (k + w)};
  };
  // w / (s + w) matched: (1 - p) / (1 + b) * (1 + b z^-1) / (1 - p z^-1).
  auto lowPass = [](double hz) {
    const double p = std::exp(-2 * std::numbers::pi * hz / kRate);
    // Scales the section to unity gain at 0 Hz, where z^-1 is 1.
    const double g = (1 - p) / (1 + kHighZero);
    return Section{g, g * kHighZero, -p};
  };
  return {highPass(kF1), highPass(kF1), highPass(kF2), highPass(kF3), lowPass(kF4), lowPass(kF4)};
}

double AWeighting::gainAt(const std::array<Section, 6>& all, double hz) {
  const std::complex<double> zi = std::polar(1.0, -2 * std::numbers::pi * hz / kRate);  // z^-1
  std::complex<double> h = 1.0;
  for (const Section& s : all) h *= (s.b0 + s.b1 * zi) / (1.0 + s.a1 * zi);
  return std::abs(h);
}

// m_gain is computed from m_sections, so m_sections must stay declared before it in the class.
AWeighting::AWeighting() : m_sections(sections()), m_gain(1.0 / gainAt(m_sections, 1000.0)) {}

double AWeighting::process(double x) {
  double v = x * m_gain;
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    const Section& s = m_sections[i];
    auto& st = m_state[i];
    const double y = s.b0 * v + s.b1 * st[0] - s.a1 * st[1];
    st[0] = v;
    st[1] = y;
    v = y;
  }
  return v;
}

namespace {
double DecibelsFS(double meanSquare) {
  const double db = 10 * std::log10(meanSquare / Squared(kFullScale));
  // A mean square of 0 gives minus infinity, which the finite check turns into the floor.
  return std::isfinite(db) && db > kSilenceDbFS ? db : kSilenceDbFS;
}
}  // namespace

void EarLevelMeter::add(const int16_t* interleaved, int frames) {
  for (int n = 0; n < frames; ++n) {
    for (int ear = 0; ear < 2; ++ear) {
      const auto e = static_cast<std::size_t>(ear);
      const double y = m_filter[e].process(interleaved[2 * n + ear]);
      m_sum[e] += y * y;
    }
    // A chunk may span several blocks: its sums wait here until frame 4410 closes it.
    if (++m_inChunk < kChunkFrames) continue;
    m_chunks.push_back({m_sum[0] / kChunkFrames, m_sum[1] / kChunkFrames});  // the oldest goes
    m_sum = {};
    m_inChunk = 0;
  }
}

double EarLevelMeter::level(int ear, int seconds) const {
  const std::size_t want = static_cast<std::size_t>(seconds) * 10;
  // Early on, fewer chunks exist than asked for, and the mean covers just those.
  const std::size_t n = std::min(want, m_chunks.size());
  if (n == 0) return kSilenceDbFS;
  double sum = 0;
  for (std::size_t i = m_chunks.size() - n; i < m_chunks.size(); ++i) sum += m_chunks[i][static_cast<std::size_t>(ear)];
  return DecibelsFS(sum / static_cast<double>(n));
}

void EarLevelMeter::reset() {
  for (AWeighting& f : m_filter) f.reset();
  m_sum = {};
  m_inChunk = 0;
  m_chunks.clear();
}

double EstimatedEarLevel(double mixDbAFS, double volumeDb, double calibrationDbA) {
  return mixDbAFS + volumeDb + calibrationDbA;
}

double ExposurePa2h(double dBA, double seconds) {
  // 80 dB(A) is 0.2 Pa, squared 0.04; over 144000 s (40 hours) that makes 1.6 Pa^2 h.
  const double pressure = 20e-6 * std::pow(10.0, dBA / 20);  // Pa
  return Squared(pressure) * seconds / 3600.0;
}

double AWeightingDb(double hz) {
  const double f2 = hz * hz;
  const double ra =
      12194.0 * 12194.0 * f2 * f2 /
      ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
  // The 2.0 lifts the curve to about 0 dB at 1 kHz.
  return 20.0 * std::log10(ra) + 2.0;
}

double SineDbAFS(double peak, double hz) { return 20.0 * std::log10(peak / std::sqrt(2.0)) + AWeightingDb(hz); }

}  // namespace sv
