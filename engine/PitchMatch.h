// The guided tinnitus match of one ear: loudness first, then the pitch by two-choice
// comparisons on a logarithmic scale, an octave check, the loudness again at the found
// pitch, up to three runs. A plain procedure: whoever answers (the match dialog, a
// simulated listener in the tests) reads its question and gives its answer.
#pragma once

#include <optional>
#include <random>
#include <vector>

namespace sv {

// The level of the tone being matched: silent until the first step, then in decibels from
// a floor of -60 dB up to the ceiling 0 dB (the tone level 1.0).
class LoudnessMatch {
 public:
  static constexpr double kFloorDb = -60.0, kCeilingDb = 0.0;
  static constexpr double kRisePerSecond = 6.0;  // while the louder key is held
  bool silent() const { return !m_db; }
  double db() const { return m_db.value_or(kFloorDb); }
  // The tone level 0..1 (0 while silent).
  float level() const;
  void louder();   // +1 dB (from silence: the floor)
  void quieter();  // -1 dB, not below the floor
  void setDb(double db);

 private:
  std::optional<double> m_db;
};

enum class MatchStep { Loudness, Pitch, Octave, Result };
enum class MatchAnswer { A, B };

// Two tones to compare, A then B, in Hz.
struct MatchQuestion {
  double a = 0, b = 0;
};

class PitchMatch {
 public:
  static constexpr double kLow = 250.0, kHigh = 12000.0, kAdvancedHigh = 16000.0;
  static constexpr int kMaxRuns = 3;

  // `advanced`: the pitch range goes up to 16000 Hz.
  explicit PitchMatch(bool advanced = false, unsigned seed = 1);

  MatchStep step() const { return m_step; }
  // The frequency the loudness is matched at: 1000 Hz first, later the run's result.
  double loudnessFrequency() const { return m_loudnessAt; }
  LoudnessMatch& loudness() { return m_loudness; }
  // The loudness is as loud as the tinnitus: on to the pitch, or to the result.
  void loudnessDone();
  // Up to 16000 Hz instead of 12000 Hz; taken until the first pitch question.
  void setAdvanced(bool advanced);
  bool advanced() const { return m_advanced; }

  MatchQuestion question() const { return m_question; }
  void answer(MatchAnswer which);

  // Questions answered in this run, and about how many the run will take in all.
  int asked() const { return m_asked; }
  int expectedSteps() const;

  // After a run: each run's pitch, their median, their spread in octaves.
  const std::vector<double>& runs() const { return m_runs; }
  double result() const;
  double spreadOctaves() const;
  // More than half an octave between the runs: the tone may be noise-like.
  bool varies() const { return spreadOctaves() > 0.5; }
  // Once the pitch has settled, a run asks kChecks of its earlier pairs again, the two tones
  // the other way round. Every pair asked more than once in a run counts (the search's own
  // repeats, the checks, the octave's votes): a pair's contradictions are the answers that would
  // have to change for it to agree (the fewer of its two kinds). Two or more that make at least
  // a third of the run's repeated answers make the run inconsistent (a listener who always
  // answers "A" contradicts every check); agreed(): no run has a contradiction at all.
  static constexpr int kChecks = 3;
  bool inconsistent() const;
  bool agreed() const;
  // The result lies at the top of the 12 kHz range: a higher tinnitus ends there, so the
  // 16 kHz range is worth a try.
  bool atTopOfRange() const;
  bool canRunAgain() const { return static_cast<int>(m_runs.size()) < kMaxRuns; }
  void oneMoreRun();

 private:
  void startPitch();
  void askPitch();
  void finishPitch();
  void askCheck();
  void startOctave();
  void askOctave();
  void finishRun();
  double median() const;  // of the posterior, in log2 Hz

  bool m_advanced;
  std::mt19937 m_rng;
  MatchStep m_step = MatchStep::Loudness;
  double m_loudnessAt = 1000.0;
  LoudnessMatch m_loudness;
  MatchQuestion m_question;
  int m_asked = 0;
  int m_pitchAsked = 0;
  // The pitch: a probability for each point of a grid in log2 Hz.
  std::vector<double> m_grid, m_weight;
  double m_threshold = 0;  // log2 Hz between the two tones asked
  bool m_aIsLow = true;    // which tone is the lower one
  // The octave check: the candidate, the other octave asked about and the answers so far.
  double m_found = 0, m_other = 0;
  int m_otherVotes = 0, m_stayVotes = 0, m_moves = 0;
  std::vector<double> m_checked;  // octaves already compared with the candidate
  std::vector<double> m_runs;
  // The run's pitch questions (the pair and whether the lower tone was chosen) and its checks.
  struct Asked {
    double low, high;
    bool lowFirst, lowChosen;
  };
  std::vector<Asked> m_history;
  std::vector<std::size_t> m_checks;  // history entries still to ask again
  bool m_inCheck = false;
  // Every answer of the run, of any step: the pair and whether its lower tone was chosen.
  struct Answered {
    double low, high;
    int lowChosen, highChosen;  // how often each tone was chosen
  };
  std::vector<Answered> m_answered;
  // Notes the answer to the question asked now; counts it when it contradicts the pair's first.
  void noteAnswer(MatchAnswer which);
  int m_contradictions = 0, m_repeats = 0;
  std::vector<int> m_runContradictions, m_runRepeats;
};

}  // namespace sv
