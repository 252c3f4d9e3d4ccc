#include "engine/HearingThreshold.h"

#include <algorithm>
#include <cmath>

namespace sv {

ThresholdSeries::ThresholdSeries(double startDb, double floorDb, double ceilingDb)
    : m_level(0), m_floor(floorDb), m_ceiling(std::max(floorDb, ceilingDb)) {
  toLevel(std::isfinite(startDb) ? startDb : ceilingDb);
}

void ThresholdSeries::toLevel(double db) { m_level = std::clamp(db, m_floor, m_ceiling); }

void ThresholdSeries::finish(std::optional<double> threshold) {
  m_threshold = threshold;
  m_notHeard = !threshold;
  m_phase = Phase::Done;
}

void ThresholdSeries::startFine() {
  // The rough threshold was heard on two ascents and 5 dB under it was not: the 2 dB steps
  // climb through that bracket from its bottom.
  m_lastNotHeard = m_rough - kUp;
  m_fineHeard.reset();
  m_phase = Phase::Fine;
  toLevel(m_rough - kUp + kFine / 2);
}

void ThresholdSeries::answer(bool heard) {
  if (done()) return;
  ++m_presented;
  const double at = m_level;
  switch (m_phase) {
    case Phase::Start:
      // The first level: louder in 10 dB steps until heard, then down.
      if (heard) {
        m_heardOnce = true;
        if (at <= m_floor) return m_atFloor = true, finish(m_floor);
        m_phase = Phase::Descend;
        toLevel(at - kDown);
      } else {
        if (at >= m_ceiling) return finish(std::nullopt);
        toLevel(at + kDown);
      }
      break;
    case Phase::Descend:
      if (heard) {
        m_heardOnce = true;
        if (at <= m_floor) return m_atFloor = true, finish(m_floor);
        toLevel(at - kDown);
      } else {
        m_phase = Phase::Ascend;
        toLevel(at + kUp);
      }
      break;
    case Phase::Ascend:
      if (heard) {
        m_heardOnce = true;
        m_ascentHeard.push_back(at);
        // The lowest level heard on two ascents; after three without two alike, their middle.
        std::optional<double> rough;
        for (double l : m_ascentHeard)
          if (std::count(m_ascentHeard.begin(), m_ascentHeard.end(), l) >= 2 && (!rough || l < *rough)) rough = l;
        if (!rough && m_ascentHeard.size() >= 3) {
          std::vector<double> sorted = m_ascentHeard;
          std::sort(sorted.begin(), sorted.end());
          rough = sorted[sorted.size() / 2];
        }
        if (rough) {
          m_rough = *rough;
          startFine();
          break;
        }
        if (at <= m_floor) return m_atFloor = true, finish(m_floor);
        m_phase = Phase::Descend;
        toLevel(at - kDown);
      } else {
        if (at >= m_ceiling) {
          if (!m_heardOnce) return finish(std::nullopt);
          m_rough = m_ceiling;  // heard before, at the ceiling, and not now: a slip either way
          startFine();
          break;
        }
        toLevel(at + kUp);
      }
      break;
    case Phase::Fine:
      if (heard) {
        m_fineHeard = at;
        // A level heard with the one 2 dB under it untried: that one first; else heard again to confirm.
        if (at - kFine > m_lastNotHeard + 0.01 && at - kFine >= m_floor) {
          toLevel(at - kFine);
        } else {
          m_phase = Phase::Confirm;
        }
      } else {
        m_lastNotHeard = at;
        if (m_fineHeard && *m_fineHeard <= at + kFine + 0.01) {
          m_phase = Phase::Confirm;
          toLevel(*m_fineHeard);
        } else if (at >= m_ceiling) {
          return finish(m_heardOnce ? std::optional<double>(m_ceiling) : std::nullopt);
        } else {
          m_fineHeard.reset();
          toLevel(at + kFine);
        }
      }
      break;
    case Phase::Confirm:
      if (heard) return finish(at <= m_floor ? at : (m_lastNotHeard + at) / 2);
      // Not heard again: the first one was a slip; on up from here.
      m_lastNotHeard = at;
      m_fineHeard.reset();
      m_phase = Phase::Fine;
      if (at >= m_ceiling) return finish(m_ceiling);
      toLevel(at + kFine);
      break;
    case Phase::Done:
      break;
  }
  if (!done() && m_presented >= kMostPresentations) {
    // Not settled: the best guess so far.
    if (m_fineHeard)
      finish((m_lastNotHeard + *m_fineHeard) / 2);
    else if (m_rough != 0 || !m_ascentHeard.empty())
      finish((m_rough != 0 ? m_rough : *std::min_element(m_ascentHeard.begin(), m_ascentHeard.end())) - kUp / 2);
    else
      finish(m_heardOnce ? std::optional<double>(m_level) : std::nullopt);
  }
}

HearingThreshold::HearingThreshold(std::vector<double> frequencies, double startDb, double floorDb, double ceilingDb,
                                   unsigned seed)
    : m_frequencies(std::move(frequencies)), m_floor(floorDb), m_ceiling(ceilingDb), m_start(startDb), m_rng(seed) {
  scheduleCatch();
  if (!m_frequencies.empty()) m_series.emplace(m_start, m_floor, m_ceiling);
}

std::vector<double> HearingThreshold::FrequenciesFor(double pitchHz) {
  std::vector<double> f{1000, 2000, 3000, 4000, 6000, 8000};
  if (pitchHz > 8000) f.insert(f.end(), {10000, 12000});
  // The pitch, unless one of the others lies within a semitone of it.
  if (pitchHz > 0 &&
      std::none_of(f.begin(), f.end(), [&](double g) { return std::fabs(std::log2(g / pitchHz)) < 1.0 / 12; }) &&
      std::fabs(std::log2(500 / pitchHz)) >= 1.0 / 12)
    f.push_back(pitchHz);
  f.push_back(500);
  return f;
}

void HearingThreshold::scheduleCatch() {
  // One silent trial after three to seven tones: one in six on average.
  m_untilCatch = std::uniform_int_distribution<int>(3, 7)(m_rng);
}

Presentation HearingThreshold::presentation() const {
  if (done()) return {};
  return {m_frequencies[m_index], m_series->level(), m_catchNow};
}

void HearingThreshold::answer(bool heard) {
  if (done()) return;
  ++m_presentedHere;
  if (m_catchNow) {
    ++m_catches;
    if (heard) ++m_falseAlarms;
    m_catchNow = false;
    scheduleCatch();
    return;
  }
  m_series->answer(heard);
  if (m_series->done()) return next();
  if (--m_untilCatch <= 0) m_catchNow = true;
}

void HearingThreshold::skipFrequency() {
  if (done()) return;
  m_points.push_back({m_frequencies[m_index], std::nullopt, false, false, m_presentedHere});
  m_points.back().skipped = true;
  ++m_index;
  m_presentedHere = 0;
  m_catchNow = false;
  if (!done()) m_series.emplace(m_start, m_floor, m_ceiling);
}

void HearingThreshold::next() {
  Point p{m_frequencies[m_index], m_series->threshold(), m_series->atFloor(), m_series->notHeardAtCeiling(),
          m_presentedHere};
  m_points.push_back(p);
  ++m_index;
  m_presentedHere = 0;
  if (done()) return;
  // The next frequency starts above the threshold just found, where it is surely heard.
  if (p.dbfs) m_start = *p.dbfs + kAboveLastDb;
  m_series.emplace(m_start, m_floor, m_ceiling);
}

}  // namespace sv
