// The hearing threshold of one ear, relative to its own headphones: pulsed tones (or a band
// noise) by the classic ascending method, with silent catch trials. A plain procedure, as the
// guided match is: whoever answers (the assessment's dialog, a simulated listener in the tests)
// reads what to play and says whether it was heard.
#pragma once

#include <optional>
#include <random>
#include <vector>

namespace sv {

// What one presentation plays: three pulses of 200 ms with 200 ms between them, at `dbfs` (the
// RMS of the tone while it sounds, a full-scale sine -3 dBFS); or nothing (a catch trial).
struct Presentation {
  static constexpr int kPulses = 3;
  static constexpr double kPulseSeconds = 0.2, kGapSeconds = 0.2;
  double hz = 0;
  double dbfs = 0;
  bool silent = false;
};

// The ascending method at one frequency: down 10 dB after "heard", up 5 dB after "not heard";
// the lowest level heard on two ascents is the rough threshold, which is then refined in 2 dB
// steps from below. Levels never leave [floor, ceiling]: a tone not heard at the ceiling is not
// heard within the limit; one heard at the floor lies at or below it.
class ThresholdSeries {
 public:
  static constexpr double kDown = 10, kUp = 5, kFine = 2;
  static constexpr int kMostPresentations = 24;  // a series that has not settled by then ends

  ThresholdSeries(double startDb, double floorDb, double ceilingDb);
  double level() const { return m_level; }
  void answer(bool heard);
  bool done() const { return m_phase == Phase::Done; }
  int presented() const { return m_presented; }
  // The threshold in dBFS: midway between the highest level not heard and the lowest heard.
  // Empty while running, and when nothing was heard up to the ceiling.
  std::optional<double> threshold() const { return m_threshold; }
  bool notHeardAtCeiling() const { return m_notHeard; }
  bool atFloor() const { return m_atFloor; }

 private:
  enum class Phase { Start, Descend, Ascend, Fine, Confirm, Done };
  void toLevel(double db);
  void finish(std::optional<double> threshold);
  void startFine();
  Phase m_phase = Phase::Start;
  double m_level, m_floor, m_ceiling;
  int m_presented = 0;
  std::vector<double> m_ascentHeard;  // the level that ended each ascent
  double m_rough = 0, m_lastNotHeard = 0;
  std::optional<double> m_fineHeard;  // the lowest level heard in 2 dB steps, to be confirmed
  std::optional<double> m_threshold;
  bool m_notHeard = false, m_atFloor = false, m_heardOnce = false;
};

// The threshold step of one ear: a series per frequency in turn, each starting a little above
// the last one found, with about one presentation in six silent. More than two "heard" on silent
// trials make the step uncertain (the tinnitus itself can sound like a tone).
class HearingThreshold {
 public:
  static constexpr int kMostFalseAlarms = 2;
  static constexpr double kAboveLastDb = 20;  // a new frequency starts this far above the last threshold

  struct Point {
    double hz = 0;
    std::optional<double> dbfs;  // empty: not heard up to the ceiling
    bool atFloor = false, notHeardAtCeiling = false;
    int presented = 0;
    bool skipped = false;
  };

  // `startDb`: the first frequency's first level, meant to be clearly heard.
  HearingThreshold(std::vector<double> frequencies, double startDb, double floorDb, double ceilingDb,
                   unsigned seed = 1);
  // The frequencies the assessment measures: 0.5–8 kHz, the pitch, and 10 and 12 kHz when the
  // pitch lies above 8 kHz; in the order they are asked (1 kHz first, 500 Hz last).
  static std::vector<double> FrequenciesFor(double pitchHz);

  bool done() const { return m_index >= m_frequencies.size(); }
  Presentation presentation() const;
  void answer(bool heard);
  // The frequency being measured (its number from 0) and how many there are.
  std::size_t index() const { return m_index; }
  std::size_t count() const { return m_frequencies.size(); }
  const std::vector<Point>& points() const { return m_points; }
  int catchTrials() const { return m_catches; }
  int falseAlarms() const { return m_falseAlarms; }
  bool uncertain() const { return m_falseAlarms > kMostFalseAlarms; }
  // Goes on with the next frequency, leaving this one unmeasured (the step is skipped part way).
  void skipFrequency();

 private:
  void next();
  void scheduleCatch();
  std::vector<double> m_frequencies;
  std::size_t m_index = 0;
  double m_floor, m_ceiling, m_start;
  std::optional<ThresholdSeries> m_series;
  std::vector<Point> m_points;
  std::mt19937 m_rng;
  int m_untilCatch = 0, m_catches = 0, m_falseAlarms = 0, m_presentedHere = 0;
  bool m_catchNow = false;
};

}  // namespace sv
