#include "engine/EarGuard.h"

#include <algorithm>
#include <cmath>

#include "core/Wav.h"

namespace sv {

namespace {
constexpr double kFullScale = 32768.0;
double Level(double sum, int frames) {
  if (frames <= 0 || sum <= 0) return kSilenceDbFS;
  return std::max(kSilenceDbFS, 10.0 * std::log10(sum / frames));
}
}  // namespace

void EarGuard::process(int16_t* interleaved, int frames, double limitDbAFS) {
  const double limitSquare = std::pow(10.0, limitDbAFS / 10.0);
  const double rise = std::pow(10.0, kRiseDbPerSecond / 20.0 * kStepFrames / kSampleRate);
  m_held = false;
  std::array<double, 2> blockSum{};
  for (int from = 0; from < frames; from += kStepFrames) {
    const int n = std::min(kStepFrames, frames - from);
    int16_t* at = interleaved + 2 * from;
    // This step's A-weighted energy, measured before anything is sent.
    Step step;
    step.frames = n;
    for (int i = 0; i < n; ++i)
      for (std::size_t e = 0; e < 2; ++e) {
        const double y = m_filter[e].process(at[2 * i + static_cast<int>(e)]) / kFullScale;
        step.sum[e] += y * y;
      }
    push(step);
    for (std::size_t e = 0; e < 2; ++e) blockSum[e] += step.sum[e];
    int counted = 0;
    const std::array<double, 2> window = sumOf(kWindowSteps, counted);
    for (std::size_t e = 0; e < 2; ++e) {
      // The level over the last 50 ms, or of this step where that is louder (an onset is held in
      // its own 10 ms), and the gain that holds it at the limit.
      const double meanSquare = std::max(counted > 0 ? window[e] / counted : 0.0, step.sum[e] / n);
      const double allowed = meanSquare > limitSquare ? std::sqrt(limitSquare / meanSquare) : 1.0;
      // Down at once to what is allowed, up by at most 20 dB a second; moved sample by sample.
      const double from_ = m_gain[e];
      const double to = std::min(allowed, from_ * rise);
      m_gain[e] = to;
      if (to < std::pow(10.0, -kHeldDb / 20.0)) m_held = true;
      if (from_ == 1.0 && to == 1.0) continue;
      // A fall is done within 2 ms (fast enough that an onset barely passes, slow enough not to
      // click), a rise spread over the step.
      const int ramp = to < from_ ? std::min(n, kFallFrames) : n;
      for (int i = 0; i < n; ++i) {
        const double g = i < ramp ? from_ + (to - from_) * (i + 1) / ramp : to;
        int16_t& v = at[2 * i + static_cast<int>(e)];
        v = static_cast<int16_t>(std::lround(v * g));
      }
    }
  }
  for (std::size_t e = 0; e < 2; ++e) m_blockLevel[e] = Level(blockSum[e], frames);
}

void EarGuard::push(const Step& s) {
  m_newest = (m_newest + 1) % kSecondSteps;
  m_steps[static_cast<std::size_t>(m_newest)] = s;
  m_count = std::min(m_count + 1, kSecondSteps);
}

std::array<double, 2> EarGuard::sumOf(int steps, int& frames) const {
  std::array<double, 2> sum{};
  frames = 0;
  for (int i = 0; i < std::min(steps, m_count); ++i) {
    const Step& s = m_steps[static_cast<std::size_t>((m_newest - i + kSecondSteps) % kSecondSteps)];
    sum[0] += s.sum[0];
    sum[1] += s.sum[1];
    frames += s.frames;
  }
  return sum;
}

double EarGuard::recentLevel(int ear, int steps) const {
  int frames = 0;
  const double sum = sumOf(steps, frames)[static_cast<std::size_t>(ear)];
  return Level(sum, frames);
}

double EarGuard::askedLevel(int ear) const { return recentLevel(ear, kSecondSteps); }

void EarGuard::reset() {
  for (AWeighting& f : m_filter) f.reset();
  m_newest = -1;
  m_count = 0;
  m_gain = {1.0, 1.0};
  m_blockLevel = {kSilenceDbFS, kSilenceDbFS};
  m_held = false;
}

}  // namespace sv
