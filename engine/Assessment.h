// The tinnitus assessment of one ear after its thresholds: the loudness matched above the
// threshold, the masking level and the mixing point of a band noise, residual inhibition, and
// the result as it is kept. Plain procedures asked by the dialog or by simulated listeners;
// every level is dBFS of the output at the system volume read at the start, and never above
// the ceiling the ear's limit allows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/HearingThreshold.h"

namespace sv {

// A steady tone matched in loudness to the tinnitus in 1 dB steps, from its threshold up.
class LoudnessAbove {
 public:
  LoudnessAbove(double hz, double thresholdDb, double ceilingDb);
  double hz() const { return m_hz; }
  double level() const { return m_level; }
  void louder();
  void quieter();
  // At the ceiling: a "louder" was asked for that the limit does not allow.
  bool atCeiling() const { return m_atCeiling; }
  double aboveThreshold() const { return m_level - m_threshold; }

 private:
  double m_hz, m_threshold, m_ceiling, m_level;
  bool m_atCeiling = false;
};

// An octave band of noise around the pitch rising 1 dB a step from below its own threshold;
// the listener says when the tinnitus blends with it (the mixing point) and when it cannot be
// heard any more (the minimum masking level).
class MaskingRise {
 public:
  static constexpr double kStartBelowDb = 10, kStepDb = 1, kStepSeconds = 1.0;
  MaskingRise(double noiseThresholdDb, double ceilingDb);
  double level() const { return m_level; }
  // One step up (the dialog's clock, every kStepSeconds); stays at the ceiling once there.
  void step();
  void blends();
  void gone();
  bool done() const { return m_mml.has_value() || m_stopped; }
  // The rise reached the ceiling and the tinnitus was still heard: it stops there, said so.
  bool atCeiling() const { return m_level >= m_ceiling; }
  void stopAtCeiling() { m_stopped = true; }
  std::optional<double> mixingPoint() const { return m_mixing; }
  std::optional<double> mml() const { return m_mml; }
  double noiseThreshold() const { return m_noiseThreshold; }

 private:
  double m_noiseThreshold, m_ceiling, m_level;
  std::optional<double> m_mixing, m_mml;
  bool m_stopped = false;
};

enum class AfterNoise { Gone, Quieter, Unchanged, Louder };

// Residual inhibition: the noise for 60 s at MML + 10 dB (or at the ceiling), then silence
// timed until the listener says the tinnitus is back as before, at most five minutes.
class ResidualInhibition {
 public:
  static constexpr double kNoiseSeconds = 60, kAboveMmlDb = 10, kLongestSeconds = 300;
  enum class Phase { Noise, Silence, Rating, Done };
  ResidualInhibition(double mmlDb, double ceilingDb);
  double level() const { return m_level; }
  bool atCeiling() const { return m_atCeiling; }
  Phase phase() const { return m_phase; }
  // Seconds since this phase began.
  double elapsed() const { return m_elapsed; }
  // The dialog's clock: the time since the last call.
  void advance(double seconds);
  void back();
  void rate(AfterNoise how);
  // Seconds until it was back (kLongestSeconds: not back within five minutes).
  std::optional<double> seconds() const { return m_seconds; }
  bool notBackInTime() const { return m_notBack; }
  std::optional<AfterNoise> rating() const { return m_rating; }

 private:
  double m_level;
  bool m_atCeiling;
  Phase m_phase = Phase::Noise;
  double m_elapsed = 0;
  std::optional<double> m_seconds;
  bool m_notBack = false;
  std::optional<AfterNoise> m_rating;
};

// One ear's assessment as it is kept.
struct EarAssessment {
  int64_t when = 0;  // Unix seconds
  int ear = 0;       // 0 left, 1 right
  std::string headphones;
  double volumeDb = 0;  // the system volume read at the start
  std::vector<HearingThreshold::Point> thresholds;
  bool uncertain = false;
  int catchTrials = 0, falseAlarms = 0;
  double pitchHz = 0, pitchLowHz = 0, pitchHighHz = 0;  // 0: no pitch matched
  std::optional<double> loudnessPitchDb, loudness1kDb;  // dBFS of the matched tone
  bool loudnessAtCeiling = false;
  std::optional<double> noiseThresholdDb, mixingPointDb, mmlDb;
  bool maskingAtCeiling = false;
  std::optional<double> riLevelDb, riSeconds;
  bool riAtCeiling = false, riNotBack = false;
  std::optional<AfterNoise> riRating;

  // The threshold measured nearest `hz` (within a semitone), if any.
  std::optional<double> thresholdAt(double hz) const;
};

// One row of an assessment's table (the CSV, the report): the measure, its frequency, its level
// in dBFS, its level above the threshold at that frequency, a category and a time.
struct AssessmentRow {
  std::string measure;  // threshold, loudness, noise_threshold, mixing_point, mml, residual_inhibition
  double hz = 0;
  std::optional<double> dbfs, aboveThreshold, seconds;
  std::string category;  // uncertain, at_floor, not_heard, at_limit, gone, quieter, unchanged, louder
};
std::vector<AssessmentRow> AssessmentRows(const EarAssessment& a);
const char* AfterNoiseName(AfterNoise how);
std::optional<AfterNoise> AfterNoiseFromName(const std::string& name);

}  // namespace sv
