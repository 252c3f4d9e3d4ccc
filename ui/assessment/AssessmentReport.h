#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "engine/Assessment.h"

namespace sv {

// The doctor's report's section of tinnitus assessments: a row an ear and sitting within the
// period (local days `firstDay`..`lastDay`), in the language `sprache`, and what they mean with
// their limits. Levels are dB above the user's own threshold, or relative levels at full system
// volume on the headphones named; nothing here is dB HL.
struct AssessmentSection {
  QString heading;
  QStringList header;
  std::vector<QStringList> rows;
  std::vector<int> widths;  // in percent of the page
  QStringList notes;
};
AssessmentSection AssessmentReportSection(const std::vector<EarAssessment>& all, int64_t firstDay, int64_t lastDay,
                                          int sprache);

}  // namespace sv
