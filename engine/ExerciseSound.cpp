#include "engine/ExerciseSound.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {

constexpr double kRate = 44100.0;
constexpr double kFullScale = 32768.0;  // block samples count in 16-bit steps

double Db(double db) { return std::pow(10.0, db / 20.0); }

// A one-pole low-pass's coefficient for `hz`.
double LowPass(double hz) { return 1.0 - std::exp(-2.0 * M_PI * hz / kRate); }

// The bell of a chime: three partials, a 10 ms rise, a decay of about three seconds.
constexpr double kPartials[][2] = {{1.0, 1.0}, {2.01, 0.35}, {3.03, 0.12}};
constexpr double kBellSeconds = 3.5, kBellDecay = 0.9;

}  // namespace

double BreathEnvelope(double seconds, double perMinute) {
  const double period = 60.0 / std::clamp(perMinute, kMinBreaths, kMaxBreaths);
  const double in = kInBreathShare * period;
  const double phase = std::fmod(std::max(0.0, seconds), period);
  if (phase < in) return 0.5 - 0.5 * std::cos(M_PI * phase / in);
  return 0.5 + 0.5 * std::cos(M_PI * (phase - in) / (period - in));
}

bool Inhaling(double seconds, double perMinute) {
  const double period = 60.0 / std::clamp(perMinute, kMinBreaths, kMaxBreaths);
  return std::fmod(std::max(0.0, seconds), period) < kInBreathShare * period;
}

float ExerciseLevel(const TEinstellung& e) {
  float loudest = 0.0f;
  auto consider = [&loudest](int32_t on, float level) {
    if (on != 0 && level > 0.0f) loudest = std::max(loudest, std::min(level, 1.0f));
  };
  for (int i = 0; i < kNoiseCount; ++i)
    for (int ear = 0; ear < 2; ++ear) consider(e.GeraeuschEin[i][ear], e.GeraeuschVol[i][ear]);
  consider(e.NaturklangEinL, e.NaturklangVolL);
  consider(e.NaturklangEinR, e.NaturklangVolR);
  consider(e.MusikEinL, e.MusikVolL);
  consider(e.MusikEinR, e.MusikVolR);
  return loudest > 0.0f ? loudest : 0.5f;
}

ExerciseSound::ExerciseSound(Choice choice) : m_choice(choice) {
  m_choice.breathsPerMinute = std::clamp(m_choice.breathsPerMinute, kMinBreaths, kMaxBreaths);
  m_choice.level = std::clamp(m_choice.level, 0.0f, 1.0f);
}

void ExerciseSound::take(const Order& order) {
  if (order.kind != Order::Cue) {
    m_target = 0.0;  // silence, or the mix comes back
    return;
  }
  // The cue is two bells a fifth apart; a chime one.
  const bool cue = order.a != 0;
  for (int k = 0; k < (cue ? 2 : 1); ++k) {
    Ring& r = m_rings[m_nextRing];
    m_nextRing = (m_nextRing + 1) % 4;
    r.start = m_frame + (k == 0 ? 0 : std::lround(0.35 * kRate));
    r.hz = cue ? (k == 0 ? 523.25 : 783.99) : 659.26;
  }
}

double ExerciseSound::noise(int side) {
  // A 32-bit xorshift per side: the same surf on every computer, wider than one noise on both.
  uint32_t& s = m_seed[side];
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return m_pink[side](s / 2147483648.0 - 1.0);
}

double ExerciseSound::bell(long frame) const {
  double sum = 0;
  for (const Ring& r : m_rings) {
    if (r.start < 0 || frame < r.start) continue;
    const double t = static_cast<double>(frame - r.start) / kRate;
    if (t > kBellSeconds) continue;
    const double envelope = std::min(1.0, t / 0.01) * std::exp(-t / kBellDecay);
    double one = 0;
    for (const auto& [ratio, amplitude] : kPartials) one += amplitude * std::sin(2.0 * M_PI * r.hz * ratio * t);
    sum += one * envelope;
  }
  return sum;
}

void ExerciseSound::play(float* block, int frames, const CosTable&) {
  const double step = 1.0 / (kEdgeSeconds * kRate);
  const double level = m_choice.level;
  // Pink noise of this filter is about 10 dB above full-scale white's RMS of 0.58: brought to its
  // level by these factors (measured over a minute of it).
  const double surf = kFullScale * Db(kSurfDbFS) * level * 0.9 *
                      (m_choice.bed == Bed::Quiet    ? Db(kQuietBedDb)
                       : m_choice.bed == Bed::Silent ? 0.0
                                                     : 1.0);
  const double breathPeak = kFullScale * Db(kBreathPeakDbFS) * level * 0.67;
  const double chime = kFullScale * Db(kChimeDbFS) * level;
  for (int n = 0; n < frames; ++n, ++m_frame) {
    m_gain = m_gain < m_target ? std::min(m_target, m_gain + step) : std::max(m_target, m_gain - step);
    const double t = static_cast<double>(m_frame) / kRate;
    double gain = surf, cutoff = 700.0;
    if (m_choice.bed == Bed::Breath) {
      // Level and brightness follow the breath: 18 dB and from 300 Hz to 2.4 kHz.
      const double breath = BreathEnvelope(t, m_choice.breathsPerMinute);
      gain = breathPeak * Db(kBreathFloorDb * (1.0 - breath));
      cutoff = 300.0 * std::pow(8.0, breath);
    } else {
      // Distant surf: a slow swell of a few dB, its waves some nine seconds apart.
      gain *= Db(-3.0 + 3.0 * std::sin(2.0 * M_PI * t / 9.3) * std::sin(2.0 * M_PI * t / 31.0));
    }
    const double a = LowPass(cutoff);
    const double ring = chime * bell(m_frame);
    for (int side = 0; side < 2; ++side) {
      double x = noise(side);
      m_low[side][0] += a * (x - m_low[side][0]);
      m_low[side][1] += a * (m_low[side][0] - m_low[side][1]);
      x = m_low[side][1] * gain + ring;
      block[2 * n + side] = static_cast<float>(x * m_gain);
    }
  }
}

}  // namespace sv
