/*
 * Flattens an ear's assessment into rows of one measure, keeps the rows in SQLite and rebuilds the
 * assessment from them. StoredRows and TakeRow are two halves of one mapping: a measure name or
 * category written by the first must be known to the second, or it is lost on reading. Writing
 * goes from add() through StoredRows into the table; reading goes through AssessmentsOf, which
 * both the log and ReadAssessments use and which hands the rows to TakeRow one by one. TakeRow
 * depends on order, since loudness rows are told apart by the pitch already taken.
 */
#include "userdata/AssessmentLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/Format.h"

namespace sv {

namespace {

// AssessmentsOf reads these by position, from at as column 1 to seconds as column 10, so a name
// added or moved here has to be followed there.
constexpr const char* kColumns = "at, ear, headphones, volume_db, measure, hz, dbfs, above, category, seconds";

// Compares whole items between semicolons, so a name that is merely part of a longer one does not
// match. In "not_heard;uncertain" the search for "uncertain" tries 0 to 9, goes on from 10 and
// matches 10 to 19.
bool Has(const std::string& categories, const char* one) {
  std::size_t from = 0;
  // from may equal the size: compare accepts that position and sees an empty item. After the last
  // item from is size + 1, which ends the loop.
  while (from <= categories.size()) {
    const std::size_t end = std::min(categories.find(';', from), categories.size());
    if (categories.compare(from, end - from, one) == 0) return true;
    from = end + 1;
  }
  return false;
}

// Empty parts are left out, so a row without a category becomes "uncertain" and not ";uncertain".
std::string Joined(std::vector<std::string> parts) {
  std::string s;
  for (const std::string& p : parts)
    if (!p.empty()) s += (s.empty() ? "" : ";") + p;
  return s;
}

}  // namespace

// The range is stored only together with a pitch; without one the low and high limits give no
// rows.
std::vector<AssessmentRow> StoredRows(const EarAssessment& a) {
  std::vector<AssessmentRow> rows;
  if (a.pitchHz > 0) {
    rows.push_back({"pitch", a.pitchHz, std::nullopt, std::nullopt, std::nullopt, ""});
    if (a.pitchLowHz > 0) rows.push_back({"pitch_low", a.pitchLowHz, std::nullopt, std::nullopt, std::nullopt, ""});
    if (a.pitchHighHz > 0) rows.push_back({"pitch_high", a.pitchHighHz, std::nullopt, std::nullopt, std::nullopt, ""});
  }
  // uncertain belongs to the whole assessment but has no row of its own, so the threshold rows
  // carry it: "not_heard" becomes "not_heard;uncertain". A row already saying "uncertain" is left
  // as it is, or the word would stand there twice.
  for (AssessmentRow r : AssessmentRows(a)) {
    // What the table's rows say in words, kept whole: an uncertain threshold that was not heard
    // too, residual inhibition that had not ended in five minutes.
    if (r.measure == "threshold" && a.uncertain && r.category != "uncertain")
      r.category = Joined({r.category, "uncertain"});
    if (r.measure == "residual_inhibition" && a.riNotBack) r.category = Joined({r.category, "not_back"});
    rows.push_back(r);
  }
  return rows;
}

// Adds one row to what earlier rows have filled in. Thresholds are appended, other measures
// overwrite their field, and a measure with an unknown name changes nothing.
void TakeRow(EarAssessment& a, const AssessmentRow& r) {
  const std::string& c = r.category;
  if (r.measure == "pitch") {
    a.pitchHz = r.hz;
  } else if (r.measure == "pitch_low") {
    a.pitchLowHz = r.hz;
  } else if (r.measure == "pitch_high") {
    a.pitchHighHz = r.hz;
  } else if (r.measure == "threshold") {
    HearingThreshold::Point p;
    p.hz = r.hz;
    p.dbfs = r.dbfs;
    p.atFloor = Has(c, "at_floor");
    p.notHeardAtCeiling = Has(c, "not_heard");
    // One uncertain threshold marks the assessment; later rows without the word must not clear it.
    a.uncertain = a.uncertain || Has(c, "uncertain");
    a.thresholds.push_back(p);
  } else if (r.measure == "loudness") {
    // The pitch's comes first; the other one is at 1 kHz.
    if (!a.loudnessPitchDb && r.hz == a.pitchHz && r.hz != 1000) {
      // With a pitch of 6000 Hz the row at 6000 lands here and the one at 1000 in loudness1kDb.
      a.loudnessPitchDb = r.dbfs;
      a.loudnessAtCeiling = Has(c, "at_limit");
    } else if (!a.loudnessPitchDb && r.hz == a.pitchHz) {
      a.loudnessPitchDb = r.dbfs;
    } else {
      // Once loudnessPitchDb is set, a further row at the pitch ends here too. That separates two
      // rows at 1000 Hz when the pitch itself is 1000: the first is the pitch's, the second the 1
      // kHz one.
      a.loudness1kDb = r.dbfs;
    }
  } else if (r.measure == "noise_threshold") {
    a.noiseThresholdDb = r.dbfs;
  } else if (r.measure == "mixing_point") {
    a.mixingPointDb = r.dbfs;
  } else if (r.measure == "mml") {
    a.mmlDb = r.dbfs;
    a.maskingAtCeiling = Has(c, "at_limit");
  } else if (r.measure == "residual_inhibition") {
    a.riLevelDb = r.dbfs;
    a.riSeconds = r.seconds;
    a.riAtCeiling = Has(c, "at_limit");
    a.riNotBack = Has(c, "not_back");
    // The rating is stored as a word in the category; when none of the four names is there,
    // riRating keeps its value.
    for (AfterNoise how : {AfterNoise::Gone, AfterNoise::Quieter, AfterNoise::Unchanged, AfterNoise::Louder})
      if (Has(c, AfterNoiseName(how))) a.riRating = how;
  }
}

bool AssessmentLog::add(const EarAssessment& a) {
  return m_db->write([&](sqlite3* db) {
    Statement st(db,
                 "INSERT INTO assessment_measures(at, ear, headphones, volume_db, measure, hz, dbfs, above, "
                 "category, seconds) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    if (!st) return false;
    // An absent value needs an explicit NULL: sqlite3_reset keeps the bindings, so a skipped one
    // would repeat the number of the row before.
    auto optional = [&](int i, std::optional<double> v) {
      if (v)
        sqlite3_bind_double(st.s, i, *v);
      else
        sqlite3_bind_null(st.s, i);
    };
    for (const AssessmentRow& r : StoredRows(a)) {
      sqlite3_bind_int64(st.s, 1, a.when);
      sqlite3_bind_int(st.s, 2, a.ear);
      sqlite3_bind_text(st.s, 3, a.headphones.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(st.s, 4, a.volumeDb);
      sqlite3_bind_text(st.s, 5, r.measure.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(st.s, 6, r.hz);
      optional(7, r.dbfs);
      optional(8, r.aboveThreshold);
      sqlite3_bind_text(st.s, 9, r.category.c_str(), -1, SQLITE_TRANSIENT);
      optional(10, r.seconds);
      if (sqlite3_step(st.s) != SQLITE_DONE) return false;
      // Without the reset SQLite refuses new bindings on a statement that has been stepped.
      sqlite3_reset(st.s);
    }
    return true;
  });
}

// The map sorts by time and then ear, which gives the oldest first and, at the same time, ear 0
// before ear 1.
std::vector<EarAssessment> AssessmentsOf(sqlite3* db, bool* whole) {
  // The rows of one assessment share its time and ear.
  std::map<std::pair<int64_t, int>, EarAssessment> by;
  // A null db is not read at all; the result is then empty and whole becomes false.
  const bool read = db && ReadRows(db, "assessment_measures", kColumns, [&](sqlite3_stmt* row) {
                      const int64_t at = sqlite3_column_int64(row, 1);
                      // Clamped before it becomes part of the key, so a damaged value such as 7
                      // joins the rows of ear 1.
                      const int ear = std::clamp(sqlite3_column_int(row, 2), 0, 1);
                      EarAssessment& a = by[{at, ear}];
                      a.when = at, a.ear = ear;
                      a.headphones = ColumnText(row, 3);
                      a.volumeDb = ColumnDouble(row, 4).value_or(0);
                      // The row type has seconds before category, the table the other way round;
                      // hence column 10 before column 9.
                      TakeRow(a, {ColumnText(row, 5), ColumnDouble(row, 6).value_or(0), ColumnDouble(row, 7),
                                  ColumnDouble(row, 8), ColumnDouble(row, 10), ColumnText(row, 9)});
                    });
  if (whole) *whole = read;
  std::vector<EarAssessment> all;
  for (auto& [key, a] : by) all.push_back(std::move(a));
  return all;
}

std::vector<EarAssessment> AssessmentLog::all() const { return AssessmentsOf(m_db->handle()); }

// Walks from the newest back and keeps a name at its first sight: A, B, A from old to new gives A,
// B.
std::vector<std::string> AssessmentLog::headphones() const {
  std::vector<EarAssessment> all = this->all();
  std::vector<std::string> names;
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (!it->headphones.empty() && std::find(names.begin(), names.end(), it->headphones) == names.end())
      names.push_back(it->headphones);
  return names;
}

std::optional<std::vector<EarAssessment>> ReadAssessments(const std::string& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::vector<EarAssessment>{};
  const auto opened = UserDatabase::openToRead(file);
  sqlite3* db = opened->handle();
  if (!db) {
    error = opened->lastError().empty() ? file + ": cannot be read" : opened->lastError();
    return std::nullopt;
  }
  bool whole = false;
  std::vector<EarAssessment> all = AssessmentsOf(db, &whole);
  // error is filled here although a list is returned, so a caller has to look at both. After a
  // complete read it is left untouched.
  if (!whole || opened->rowsUnread()) error = file + ": damaged; only the rows that could still be read are written";
  return all;
}

// Built from StoredRows, so the pitch, its range and the joined categories appear as they do in
// the table.
std::string AssessmentsCsv(const std::vector<EarAssessment>& all) {
  std::string csv =
      "date,time,ear,headphones,volume_db,measure,frequency_hz,level_dbfs,db_above_threshold,category,seconds\n";
  // An absent value gives an empty field, which keeps the later columns in place.
  auto number = [](std::optional<double> v, const char* format) { return v ? FormatC(format, *v) : std::string(); };
  for (const EarAssessment& a : all)
    for (const AssessmentRow& r : StoredRows(a))
      csv += LocalTimeText(a.when, "%Y-%m-%d") + "," + LocalTimeText(a.when, "%H:%M") + "," +
             (a.ear == 0 ? "left" : "right") + "," + CsvField(a.headphones) + "," + FormatC("%.1f", a.volumeDb) + "," +
             r.measure + "," + FormatC("%.0f", r.hz) + "," + number(r.dbfs, "%.1f") + "," +
             number(r.aboveThreshold, "%.1f") + "," + CsvField(r.category) + "," + number(r.seconds, "%.0f") + "\n";
  return csv;
}

}  // namespace sv
