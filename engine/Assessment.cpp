/*
 * Steps one ear through loudness matching, masking and residual inhibition, then flattens the
 * stored result into table rows. The procedure classes keep no clock of their own: the caller
 * reads the level and reports answers or elapsed time back. In the masking and inhibition
 * procedures, answers that do not fit the present state are ignored, so a late one cannot alter a
 * recorded result.
 */
#include "engine/Assessment.h"

#include <algorithm>
#include <cmath>

namespace sv {

LoudnessAbove::LoudnessAbove(double hz, double thresholdDb, double ceilingDb)
    : m_hz(hz), m_threshold(thresholdDb), m_ceiling(ceilingDb), m_level(std::min(thresholdDb, ceilingDb)) {}

void LoudnessAbove::louder() {
  // Tested before the level moves, so a shortened last step also sets the flag: from -21 with a
  // ceiling of -20.5 the level ends at -20.5. Landing exactly on the ceiling leaves it clear.
  m_atCeiling = m_level + 1 > m_ceiling;
  m_level = std::min(m_level + 1, std::max(m_ceiling, m_level));
}

void LoudnessAbove::quieter() {
  m_atCeiling = false;
  // Not far below the threshold: a tone that cannot be heard matches nothing.
  m_level = std::max(m_level - 1, m_threshold - 10);
}

MaskingRise::MaskingRise(double noiseThresholdDb, double ceilingDb)
    : m_noiseThreshold(noiseThresholdDb),
      m_ceiling(ceilingDb),
      m_level(std::min(noiseThresholdDb - kStartBelowDb, ceilingDb)) {}

void MaskingRise::step() {
  if (done()) return;
  m_level = std::min(m_level + kStepDb, std::max(m_ceiling, m_level));
}

void MaskingRise::blends() {
  // Only the first report counts; later ones keep the earlier mixing point.
  if (!done() && !m_mixing) m_mixing = m_level;
}

void MaskingRise::gone() {
  if (done()) return;
  // Makes done() true, which freezes the level. The mixing point stays empty if blends() was not
  // called before.
  m_mml = m_level;
}

ResidualInhibition::ResidualInhibition(double mmlDb, double ceilingDb)
    : m_level(std::min(mmlDb + kAboveMmlDb, ceilingDb)), m_atCeiling(mmlDb + kAboveMmlDb > ceilingDb) {}

void ResidualInhibition::advance(double seconds) {
  // The negated form also rejects NaN.
  if (!(seconds > 0)) return;
  m_elapsed += seconds;
  if (m_phase == Phase::Noise && m_elapsed >= kNoiseSeconds) {
    m_phase = Phase::Silence;
    // The overshoot counts as silence: 59.9 s plus a 0.3 s tick leaves 0.2 s. The next test runs
    // in the same call, so one long tick can pass both phases.
    m_elapsed -= kNoiseSeconds;
  }
  if (m_phase == Phase::Silence && m_elapsed >= kLongestSeconds) {
    m_seconds = kLongestSeconds;
    m_notBack = true;
    m_phase = Phase::Rating;
    m_elapsed = 0;
  }
}

void ResidualInhibition::back() {
  if (m_phase != Phase::Silence) return;
  m_seconds = m_elapsed;
  m_phase = Phase::Rating;
  m_elapsed = 0;
}

void ResidualInhibition::rate(AfterNoise how) {
  if (m_phase != Phase::Rating) return;
  m_rating = how;
  m_phase = Phase::Done;
}

std::optional<double> EarAssessment::thresholdAt(double hz) const {
  // Takes the first measured point less than 1/12 octave away, for 1000 Hz roughly 944 to 1059 Hz.
  // An hz of 0, meaning no pitch, finds nothing.
  for (const HearingThreshold::Point& p : thresholds)
    if (p.dbfs && hz > 0 && std::fabs(std::log2(p.hz / hz)) < 1.0 / 12) return p.dbfs;
  return std::nullopt;
}

const char* AfterNoiseName(AfterNoise how) {
  switch (how) {
    case AfterNoise::Gone:
      return "gone";
    case AfterNoise::Quieter:
      return "quieter";
    case AfterNoise::Unchanged:
      return "unchanged";
    case AfterNoise::Louder:
      return "louder";
  }
  return "";
}

std::optional<AfterNoise> AfterNoiseFromName(const std::string& name) {
  // A new enumerator must be added to this list too, or its name will not be read back.
  for (AfterNoise how : {AfterNoise::Gone, AfterNoise::Quieter, AfterNoise::Unchanged, AfterNoise::Louder})
    if (name == AfterNoiseName(how)) return how;
  return std::nullopt;
}

std::vector<AssessmentRow> AssessmentRows(const EarAssessment& a) {
  std::vector<AssessmentRow> rows;
  auto above = [](std::optional<double> level, std::optional<double> threshold) -> std::optional<double> {
    if (level && threshold) return *level - *threshold;
    return std::nullopt;
  };
  for (const HearingThreshold::Point& p : a.thresholds) {
    if (p.skipped) continue;
    AssessmentRow r{"threshold", p.hz, p.dbfs, std::nullopt, std::nullopt, ""};
    // One category per row: not_heard wins over at_floor, and both over uncertain.
    if (p.notHeardAtCeiling)
      r.category = "not_heard";
    else if (p.atFloor)
      r.category = "at_floor";
    else if (a.uncertain)
      r.category = "uncertain";
    rows.push_back(r);
  }
  if (a.loudnessPitchDb)
    rows.push_back({"loudness", a.pitchHz, a.loudnessPitchDb, above(a.loudnessPitchDb, a.thresholdAt(a.pitchHz)),
                    std::nullopt, a.loudnessAtCeiling ? "at_limit" : ""});
  if (a.loudness1kDb)
    rows.push_back({"loudness", 1000, a.loudness1kDb, above(a.loudness1kDb, a.thresholdAt(1000)), std::nullopt, ""});
  if (a.noiseThresholdDb) rows.push_back({"noise_threshold", a.pitchHz, a.noiseThresholdDb, 0.0, std::nullopt, ""});
  if (a.mixingPointDb)
    rows.push_back(
        {"mixing_point", a.pitchHz, a.mixingPointDb, above(a.mixingPointDb, a.noiseThresholdDb), std::nullopt, ""});
  // Reaching the ceiling unmasked still gives a row, with no level.
  if (a.mmlDb || a.maskingAtCeiling)
    rows.push_back({"mml", a.pitchHz, a.mmlDb, above(a.mmlDb, a.noiseThresholdDb), std::nullopt,
                    a.maskingAtCeiling && !a.mmlDb ? "at_limit" : ""});
  if (a.riSeconds || a.riRating) {
    std::string category = a.riRating ? AfterNoiseName(*a.riRating) : "";
    // Joined to a rating as in "quieter;at_limit".
    if (a.riAtCeiling) category += category.empty() ? "at_limit" : ";at_limit";
    rows.push_back(
        {"residual_inhibition", a.pitchHz, a.riLevelDb, above(a.riLevelDb, a.noiseThresholdDb), a.riSeconds, category});
  }
  return rows;
}

}  // namespace sv
