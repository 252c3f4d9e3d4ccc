#include "engine/AssessmentSound.h"

#include <algorithm>
#include <cmath>

#include "engine/HearingThreshold.h"

namespace sv {

namespace {
constexpr double kRate = 44100.0;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFullScale = 32767.0;
long framesOf(double seconds) { return std::lround(seconds * kRate); }

// The envelope of the three pulses at frame `n`: each rises and falls over kEdgeSeconds around
// its half-amplitude points, which lie 200 ms apart; 1 between, 0 outside.
double PulseEnvelope(long n) {
  const double t = static_cast<double>(n) / kRate, edge = AssessmentSound::kEdgeSeconds;
  const double period = Presentation::kPulseSeconds + Presentation::kGapSeconds;
  const int pulse = static_cast<int>(std::floor(t / period));
  if (pulse >= Presentation::kPulses) return 0;
  const double start = pulse * period + edge / 2, end = start + Presentation::kPulseSeconds;
  auto ramp = [edge](double x) { return 0.5 - 0.5 * std::cos(3.141592653589793 * std::clamp(x / edge, 0.0, 1.0)); };
  if (t < start + edge / 2) return ramp(t - (start - edge / 2));
  if (t > end - edge / 2) return ramp(end + edge / 2 - t);
  return 1;
}
}  // namespace

AssessmentSound::AssessmentSound(Ear ear, double boostDb, unsigned seed)
    : m_ear(ear), m_rng(seed), m_boostDb(std::max(0.0, boostDb)) {
  m_noise.reserve(kNoiseComponents);  // made here: the sound's thread never allocates
}

double AssessmentSound::Amplitude(double dbfs) { return kFullScale * std::pow(10.0, (dbfs + 3.0) / 20.0); }

double AssessmentSound::PulsesSeconds() {
  return Presentation::kPulses * Presentation::kPulseSeconds + (Presentation::kPulses - 1) * Presentation::kGapSeconds +
         kEdgeSeconds;
}

void AssessmentSound::makeNoise(double centreHz) {
  // Flat within the octave around the centre: sines of random frequency and phase there, each
  // of the same amplitude, so the band's RMS is known exactly.
  m_noiseCentre = centreHz;
  m_noise.clear();
  std::uniform_real_distribution<double> f(centreHz / std::sqrt(2.0), std::min(centreHz * std::sqrt(2.0), 21000.0)),
      phase(0, kTwoPi);
  for (int i = 0; i < kNoiseComponents; ++i) {
    const double p = phase(m_rng), w = kTwoPi * f(m_rng) / kRate;
    m_noise.push_back({std::cos(p), std::sin(p), std::cos(w), std::sin(w)});
  }
}

void AssessmentSound::take(const Order& order) {
  Kind kind = Kind::Silent;
  double hz = m_hz, amplitude = 0;
  if (order.kind == Order::Pair) {
    kind = order.a < 0 ? Kind::NoisePulses : Kind::Pulses, hz = std::fabs(order.a),
    amplitude = Amplitude(order.b + m_boostDb.load());
  } else if (order.kind == Order::Steady) {
    kind = order.a < 0 ? Kind::Noise : Kind::Tone, hz = std::fabs(order.a),
    amplitude = Amplitude(order.b + m_boostDb.load());
  }
  if (kind == m_kind && (kind == Kind::Tone || kind == Kind::Noise) && hz == m_hz && !m_pending) {
    m_targetAmplitude = amplitude;  // the same sound: its level glides
    return;
  }
  m_nextKind = kind, m_nextHz = hz, m_nextAmplitude = amplitude;
  m_pending = true;
}

bool AssessmentSound::sounding() const {
  if (m_pending) return m_nextKind != Kind::Silent;
  if (m_kind == Kind::Pulses || m_kind == Kind::NoisePulses) return m_frame < framesOf(PulsesSeconds());
  return m_kind != Kind::Silent;
}

void AssessmentSound::play(float* block, int frames, const CosTable&) {
  const int side = m_ear == Ear::Left ? 0 : 1;
  const double edgeStep = 1.0 / (kNoiseEdgeSeconds * kRate);
  const double glide = 1.0 - std::exp(-1.0 / (0.01 * kRate));
  for (int k = 0; k < frames; ++k) {
    if (m_pending) {
      // What sounds fades out (at once when it is silent, or pulses that have ended).
      const bool pulsed = m_kind == Kind::Pulses || m_kind == Kind::NoisePulses;
      const bool quiet = m_kind == Kind::Silent || (pulsed && PulseEnvelope(m_frame) == 0);
      m_gain = quiet ? 0 : std::max(0.0, m_gain - edgeStep);
      if (m_gain <= 0) {
        m_pending = false;
        m_kind = m_nextKind, m_hz = m_nextHz;
        m_amplitude = m_targetAmplitude = m_nextAmplitude;
        m_frame = 0;
        if ((m_kind == Kind::Noise || m_kind == Kind::NoisePulses) && m_noiseCentre != m_hz) makeNoise(m_hz);
        m_gain = m_kind == Kind::Pulses || m_kind == Kind::NoisePulses ? 1 : 0;
      }
    } else if (m_kind == Kind::Tone || m_kind == Kind::Noise) {
      m_gain = std::min(1.0, m_gain + edgeStep);
    }
    m_amplitude += (m_targetAmplitude - m_amplitude) * glide;
    double v = 0;
    switch (m_kind) {
      case Kind::Silent:
        break;
      case Kind::Pulses:
        v = m_amplitude * m_gain * PulseEnvelope(m_frame) * std::sin(m_phase);
        break;
      case Kind::Tone:
        v = m_amplitude * m_gain * std::sin(m_phase);
        break;
      case Kind::Noise:
      case Kind::NoisePulses: {
        double sum = 0;
        for (auto& c : m_noise) {
          const double re = c[0] * c[2] - c[1] * c[3], im = c[1] * c[2] + c[0] * c[3];
          c[0] = re, c[1] = im;
          sum += im;
        }
        v = m_amplitude * m_gain * sum / std::sqrt(static_cast<double>(m_noise.size()));
        if (m_kind == Kind::NoisePulses) v *= PulseEnvelope(m_frame);
        break;
      }
    }
    if (m_kind == Kind::Pulses || m_kind == Kind::Tone) {
      m_phase += kTwoPi * m_hz / kRate;
      if (m_phase > kTwoPi) m_phase -= kTwoPi;
    }
    ++m_frame;
    // The block becomes 16-bit samples by truncation toward zero, which would take half a step
    // off a quiet tone's every sample (0.6 dB at 75 dB under full scale): half a step outwards
    // makes that a rounding to the nearest step.
    if (v != 0) v += v > 0 ? 0.5 : -0.5;
    block[2 * k + side] = static_cast<float>(v);
    block[2 * k + 1 - side] = 0.0f;
  }
  // The phasors keep their length (rounding would let them drift over minutes).
  for (auto& c : m_noise) {
    const double r = std::hypot(c[0], c[1]);
    c[0] /= r, c[1] /= r;
  }
}

}  // namespace sv
