#include "engine/PitchMatch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sv {

namespace {

constexpr double kGridStep = 1.0 / 96;       // octaves between the grid's points
constexpr double kAnswerError = 0.08;        // how often an answer is assumed to be wrong
constexpr double kClosest = 1.0 / 12;        // the two tones come no closer than this (octaves)
constexpr double kWidest = 1.0;              // nor lie further apart
constexpr double kSettledWithin = 1.0 / 16;  // the pitch is settled when almost all
constexpr double kSettledMass = 0.95;        // belief lies this close to its median
constexpr int kMostPitchQuestions = 20;
constexpr double kLowestOctave = 200.0, kHighestOctave = 20000.0;  // what the tone can play
constexpr int kMostOctaveMoves = 2;

}  // namespace

float LoudnessMatch::level() const {
  if (!m_db) return 0.0f;
  return static_cast<float>(std::min(1.0, std::pow(10.0, *m_db / 20.0)));
}

void LoudnessMatch::setDb(double db) { m_db = std::clamp(std::isfinite(db) ? db : kFloorDb, kFloorDb, kCeilingDb); }

void LoudnessMatch::louder() { setDb(m_db ? *m_db + 1.0 : kFloorDb); }

void LoudnessMatch::quieter() {
  if (m_db) setDb(*m_db - 1.0);
}

PitchMatch::PitchMatch(bool advanced, unsigned seed) : m_advanced(advanced), m_rng(seed) {}

void PitchMatch::setAdvanced(bool advanced) {
  if (m_step == MatchStep::Loudness && m_runs.empty() && m_found == 0) m_advanced = advanced;
}

void PitchMatch::loudnessDone() {
  if (m_step != MatchStep::Loudness) return;
  if (m_runs.empty() && m_found == 0)
    startPitch();
  else
    finishRun();
}

void PitchMatch::startPitch() {
  const double lo = std::log2(kLow), hi = std::log2(m_advanced ? kAdvancedHigh : kHigh);
  m_grid.clear();
  for (double x = lo; x <= hi + 1e-9; x += kGridStep) m_grid.push_back(x);
  m_weight.assign(m_grid.size(), 1.0 / static_cast<double>(m_grid.size()));
  m_asked = m_pitchAsked = 0;
  m_found = 0;
  m_history.clear();
  m_checks.clear();
  m_inCheck = false;
  m_answered.clear();
  m_contradictions = m_repeats = 0;
  m_step = MatchStep::Pitch;
  askPitch();
}

double PitchMatch::median() const {
  double sum = 0;
  for (std::size_t i = 0; i < m_grid.size(); ++i) {
    sum += m_weight[i];
    if (sum >= 0.5) return m_grid[i];
  }
  return m_grid.back();
}

void PitchMatch::askPitch() {
  // The two tones straddle the belief's median, as far apart as the belief is still wide.
  auto quantile = [this](double q) {
    double sum = 0;
    for (std::size_t i = 0; i < m_grid.size(); ++i)
      if ((sum += m_weight[i]) >= q) return m_grid[i];
    return m_grid.back();
  };
  const double m = median();
  const double spread = std::clamp(quantile(0.75) - quantile(0.25), kClosest, kWidest);
  const double low = std::max(m_grid.front(), m - spread / 2), high = std::min(m_grid.back(), low + spread);
  m_threshold = (low + high) / 2;
  // Which tone comes first is left to chance, so a habit of answering "A" gives nothing away.
  m_aIsLow = std::bernoulli_distribution(0.5)(m_rng);
  m_question =
      m_aIsLow ? MatchQuestion{std::exp2(low), std::exp2(high)} : MatchQuestion{std::exp2(high), std::exp2(low)};
}

void PitchMatch::noteAnswer(MatchAnswer which) {
  const double low = std::min(m_question.a, m_question.b), high = std::max(m_question.a, m_question.b);
  const bool lowChosen = (which == MatchAnswer::A) == (m_question.a == low);
  // The same two tones, in either order (the questions' frequencies are computed the same way
  // each time, so a repeat is equal up to rounding).
  auto same = [](double x, double y) { return std::fabs(std::log2(x / y)) < 1e-9; };
  const auto pair = std::find_if(m_answered.begin(), m_answered.end(), [&](const Answered& earlier) {
    return same(earlier.low, low) && same(earlier.high, high);
  });
  if (pair == m_answered.end()) {
    m_answered.push_back({low, high, lowChosen ? 1 : 0, lowChosen ? 0 : 1});
    return;
  }
  // The answers that would have to change for the pair to agree: the fewer of its two kinds.
  const int before = std::min(pair->lowChosen, pair->highChosen);
  (lowChosen ? pair->lowChosen : pair->highChosen) += 1;
  m_contradictions += std::min(pair->lowChosen, pair->highChosen) - before;
  ++m_repeats;
}

void PitchMatch::answer(MatchAnswer which) {
  if (m_step == MatchStep::Pitch || m_step == MatchStep::Octave) noteAnswer(which);
  if (m_step == MatchStep::Pitch && m_inCheck) {
    ++m_asked;
    askCheck();
  } else if (m_step == MatchStep::Pitch) {
    ++m_asked;
    ++m_pitchAsked;
    const bool lowChosen = (which == MatchAnswer::A) == m_aIsLow;
    m_history.push_back(
        {std::min(m_question.a, m_question.b), std::max(m_question.a, m_question.b), m_aIsLow, lowChosen});
    double total = 0;
    for (std::size_t i = 0; i < m_grid.size(); ++i) {
      const bool below = m_grid[i] < m_threshold;
      m_weight[i] *= below == lowChosen ? 1.0 - kAnswerError : kAnswerError;
      total += m_weight[i];
    }
    for (double& w : m_weight) w /= total;
    const double m = median();
    double near = 0;
    for (std::size_t i = 0; i < m_grid.size(); ++i)
      if (std::fabs(m_grid[i] - m) <= kSettledWithin) near += m_weight[i];
    if (near >= kSettledMass || m_pitchAsked >= kMostPitchQuestions)
      finishPitch();
    else
      askPitch();
  } else if (m_step == MatchStep::Octave) {
    ++m_asked;
    const bool otherChosen = (which == MatchAnswer::A) == (m_question.a == m_other);
    (otherChosen ? m_otherVotes : m_stayVotes) += 1;
    // Two votes of three decide, so one slip neither moves the pitch nor keeps it.
    if (m_otherVotes >= 2) {
      // Moved: the octave it came from is settled; after the last move allowed, both are.
      m_checked = {m_found};
      m_found = m_other;
      if (++m_moves >= kMostOctaveMoves) m_checked = {m_found / 2, m_found * 2};
    } else if (m_stayVotes >= 2) {
      m_checked.push_back(m_other);
    } else {
      std::swap(m_question.a, m_question.b);  // the same two once more, the other way round
      return;
    }
    askOctave();
  }
}

void PitchMatch::finishPitch() {
  m_found = std::exp2(median());
  // The checks: pairs from early, middle and late in the search, each asked again.
  m_checks.clear();
  const std::size_t n = m_history.size();
  for (int k = 0; k < kChecks && n > 0; ++k) {
    const std::size_t at = std::min(n - 1, (static_cast<std::size_t>(k) * 2 + 1) * n / (2 * kChecks));
    if (std::find(m_checks.begin(), m_checks.end(), at) == m_checks.end()) m_checks.push_back(at);
  }
  m_inCheck = true;
  askCheck();
}

void PitchMatch::askCheck() {
  if (m_checks.empty()) {
    m_inCheck = false;
    startOctave();
    return;
  }
  const Asked& first = m_history[m_checks.front()];
  m_checks.erase(m_checks.begin());
  // The same two tones, the other way round from when they were first asked.
  m_aIsLow = !first.lowFirst;
  m_question = m_aIsLow ? MatchQuestion{first.low, first.high} : MatchQuestion{first.high, first.low};
}

void PitchMatch::startOctave() {
  m_step = MatchStep::Octave;
  m_checked.clear();
  m_moves = 0;
  askOctave();
}

void PitchMatch::askOctave() {
  auto checked = [this](double f) {
    return std::any_of(m_checked.begin(), m_checked.end(),
                       [f](double c) { return std::fabs(std::log2(f / c)) < 0.25; });
  };
  for (const double other : {m_found / 2, m_found * 2}) {
    if (other < kLowestOctave || other > kHighestOctave || checked(other)) continue;
    m_other = other;
    m_otherVotes = m_stayVotes = 0;
    m_question =
        std::bernoulli_distribution(0.5)(m_rng) ? MatchQuestion{m_found, other} : MatchQuestion{other, m_found};
    return;
  }
  // Checked: the loudness once more, at the pitch found.
  m_step = MatchStep::Loudness;
  m_loudnessAt = m_found;
}

void PitchMatch::finishRun() {
  m_runs.push_back(m_found);
  m_runContradictions.push_back(m_contradictions);
  m_runRepeats.push_back(m_repeats);
  m_step = MatchStep::Result;
}

void PitchMatch::oneMoreRun() {
  if (m_step != MatchStep::Result || !canRunAgain()) return;
  startPitch();
}

int PitchMatch::expectedSteps() const {
  if (m_step == MatchStep::Pitch) {
    // About one question for every halving of the belief's width down to where it settles.
    double lo = 0, hi = 0, sum = 0;
    for (std::size_t i = 0; i < m_grid.size(); ++i) {
      sum += m_weight[i];
      if (lo == 0 && sum >= 0.05) lo = m_grid[i];
      if (sum >= 0.95) {
        hi = m_grid[i];
        break;
      }
    }
    if (m_inCheck) return m_asked + static_cast<int>(m_checks.size()) + 1 + 4;
    const int halvings = static_cast<int>(std::ceil(std::log2(std::max(1.0, (hi - lo) / kSettledWithin))));
    return m_asked + std::max(1, static_cast<int>(std::lround(1.4 * halvings))) + kChecks + 4;
  }
  if (m_step == MatchStep::Octave) return m_asked + 2 + (m_checked.empty() ? 2 : 0);
  return m_asked;
}

double PitchMatch::result() const {
  if (m_runs.empty()) return m_found;
  std::vector<double> logs;
  for (double f : m_runs) logs.push_back(std::log2(f));
  std::sort(logs.begin(), logs.end());
  const std::size_t n = logs.size();
  return std::exp2(n % 2 ? logs[n / 2] : (logs[n / 2 - 1] + logs[n / 2]) / 2);
}

bool PitchMatch::inconsistent() const {
  for (std::size_t r = 0; r < m_runContradictions.size(); ++r)
    if (m_runContradictions[r] >= 2 && 3 * m_runContradictions[r] >= m_runRepeats[r]) return true;
  return false;
}

bool PitchMatch::agreed() const {
  return std::all_of(m_runContradictions.begin(), m_runContradictions.end(), [](int n) { return n == 0; });
}

bool PitchMatch::atTopOfRange() const {
  return !m_advanced && !m_runs.empty() && result() >= kHigh * std::exp2(-1.0 / 6);
}

double PitchMatch::spreadOctaves() const {
  if (m_runs.size() < 2) return 0;
  const auto [lo, hi] = std::minmax_element(m_runs.begin(), m_runs.end());
  return std::log2(*hi / *lo);
}

}  // namespace sv
