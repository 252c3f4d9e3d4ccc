// The tinnitus assessments kept: one row per measure (a threshold, the loudness, the masking
// level, the mixing point, residual inhibition …) with its date, ear, headphones and the system
// volume read at the start, in the user database beside the diary. Rows are whole in themselves,
// so a damaged file gives back every measure it still holds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Assessment.h"
#include "userdata/Database.h"

namespace sv {

class AssessmentLog {
 public:
  explicit AssessmentLog(std::shared_ptr<UserDatabase> db) : m_db(std::move(db)) {}
  // One transaction, synced before it returns; false (lastError() says why) when it failed.
  bool add(const EarAssessment& a);
  const std::string& lastError() const { return m_db->lastError(); }
  // Oldest first; what can be read of a damaged file.
  std::vector<EarAssessment> all() const;
  // The names of the headphones used so far, the most recent first.
  std::vector<std::string> headphones() const;

 private:
  std::shared_ptr<UserDatabase> m_db;
};

// The assessments kept in the database `db`; `whole` false when rows could not be read.
std::vector<EarAssessment> AssessmentsOf(sqlite3* db, bool* whole = nullptr);
// Every assessment of the database at `file`, read without changing it (a missing file has
// none); nullopt with `error` when it cannot be read; a damaged file gives what reads, with
// `error` saying that rows are missing.
std::optional<std::vector<EarAssessment>> ReadAssessments(const std::string& file, std::string& error);
// CSV, one row per measure: date, time, ear, headphones, volume_db, measure, frequency_hz,
// level_dbfs, db_above_threshold, category, seconds.
std::string AssessmentsCsv(const std::vector<EarAssessment>& all);

// The rows a kept assessment is stored as (its measures, its pitch and range), and back.
std::vector<AssessmentRow> StoredRows(const EarAssessment& a);
void TakeRow(EarAssessment& a, const AssessmentRow& r);

}  // namespace sv
