// What the tinnitus assessment plays on one ear through the live output: pulsed tones (three
// pulses of 200 ms with 200 ms between them), a steady tone, or an octave band of noise around
// the pitch, each at a level in dBFS of the output (RMS, a full-scale sine -3 dBFS). The levels
// are asked of the output as the user's volume has it; `boostDb` is what the sink was lowered by
// for the assessment, made up here in the samples so that very quiet levels keep their
// resolution in a 16-bit stream.
#pragma once

#include <array>
#include <atomic>
#include <random>
#include <vector>

#include "engine/MatchTone.h"

namespace sv {

class AssessmentSound : public OwnSound {
 public:
  static constexpr double kEdgeSeconds = 0.01;  // each pulse's rise and fall (raised cosine)
  static constexpr int kNoiseComponents = 240;  // sines of random phase spread over the octave
  static constexpr double kNoiseEdgeSeconds = 0.05;

  // `boostDb`: what the sink was lowered by for the assessment (0 or more); the samples are made
  // that much louder, so the ear gets the level asked.
  explicit AssessmentSound(Ear ear, double boostDb = 0, unsigned seed = 1);
  Ear ear() const { return m_ear; }
  double boostDb() const { return m_boostDb.load(); }
  // The window: the sink was lowered by `db` after all (the sound is silent until its next order).
  void setBoost(double db) { m_boostDb.store(db > 0 ? db : 0.0); }

  // The window's orders; a new kind of sound comes after a short fade of what sounds now, a new
  // level of the same sound glides over 10 ms. (A steady order's `a` is the tone's frequency, or
  // minus the noise's centre.)
  void pulses(double hz, double dbfs) { give({Order::Pair, hz, dbfs, 1}); }
  void noisePulses(double centreHz, double dbfs) { give({Order::Pair, -centreHz, dbfs, 1}); }
  void tone(double hz, double dbfs) { give({Order::Steady, hz, dbfs, 1}); }
  void noise(double centreHz, double dbfs) { give({Order::Steady, -centreHz, dbfs, 1}); }

  // The sample amplitude (16-bit scale) of a sine at `dbfs` RMS.
  static double Amplitude(double dbfs);
  // The whole length of a presentation's three pulses and their gaps, in seconds.
  static double PulsesSeconds();

 private:
  void take(const Order& order) override;
  void play(float* block, int frames, const CosTable& table) override;
  bool sounding() const override;
  void makeNoise(double centreHz);

  Ear m_ear;
  std::mt19937 m_rng;
  enum class Kind { Silent, Pulses, Tone, Noise, NoisePulses } m_kind = Kind::Silent;
  std::atomic<double> m_boostDb;
  double m_hz = 1000, m_amplitude = 0, m_targetAmplitude = 0;
  double m_phase = 0;
  long m_frame = 0;   // frames since the pulses began
  double m_gain = 0;  // of a steady sound: moves to 1 (or 0) over its edge
  // The band noise: a phasor per component (cos, sin) and its rotation (cos, sin).
  std::vector<std::array<double, 4>> m_noise;
  double m_noiseCentre = 0;
  // A sound being replaced fades out first.
  Kind m_nextKind = Kind::Silent;
  double m_nextHz = 0, m_nextAmplitude = 0;
  bool m_pending = false;
};

}  // namespace sv
