// The course's progress in the user database: when each week began and its lesson was first
// read, and every exercise done (when, which, how long, to its end or stopped). The window
// writes it; the progress window, the report and `--course-log` read it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "userdata/Course.h"
#include "userdata/Database.h"

namespace sv {

class CourseLog {
 public:
  explicit CourseLog(std::shared_ptr<UserDatabase> db) : m_db(std::move(db)) {}

  // What is kept (rows that cannot be read are left out).
  course::Progress progress() const;
  // Week `week` begins at `at` (once: a week begun stays so).
  bool beginWeek(int week, int64_t at);
  // Its lesson was read on `at`'s day (the first reading is kept).
  bool markRead(int week, int64_t at);
  bool addExercise(const course::ExerciseDone& done);
  // Why the last write failed.
  const std::string& writeError() const { return m_db->lastError(); }

 private:
  std::shared_ptr<UserDatabase> m_db;
};

// The progress read without changing the database; nullopt with `error` when it cannot be read.
// A missing file has none; a damaged one gives what reads, `error` saying rows are missing.
std::optional<course::Progress> ReadCourseLog(const std::string& file, std::string& error);
// The progress from an open database; `complete` false when rows could not be read.
course::Progress CourseProgressOf(sqlite3* db, bool* complete = nullptr);

// CSV, one row per lesson read and per exercise done, in time order: date, time (local), what
// ("lesson" or the exercise's id), week, minutes (one decimal; empty for a lesson), result
// ("read", "completed" or "stopped").
std::string CourseLogCsv(const course::Progress& progress);

}  // namespace sv
