/*
 * Turns the two course tables of the user database into a course::Progress and back, and writes
 * that progress out as CSV. Reads, from the program's own open database or from a file named by
 * path, all go through CourseProgressOf; writes run inside UserDatabase::write, where returning
 * false rolls the transaction back. Nothing is cached here, so a later read sees what the last
 * write committed.
 */
#include "userdata/CourseLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "core/Format.h"

namespace sv {

// ReadRows puts the rowid in column 0, so the columns named here count from 1. A null handle
// prepares no statement and gives empty progress with `complete` false.
course::Progress CourseProgressOf(sqlite3* db, bool* complete) {
  course::Progress p;
  const bool lessons = ReadRows(db, "course_lessons", "week, opened, read", [&](sqlite3_stmt* row) {
    p.lessons.push_back({sqlite3_column_int(row, 1), sqlite3_column_int64(row, 2),
                         sqlite3_column_type(row, 3) == SQLITE_NULL
                             ? std::nullopt
                             : std::optional<int64_t>(sqlite3_column_int64(row, 3))});
  });
  const bool exercises = ReadRows(db, "course_exercises", "at, kind, seconds, completed", [&](sqlite3_stmt* row) {
    const course::KindInfo* kind = course::KindById(ColumnText(row, 2));
    if (!kind) return;  // an exercise of a later version
    p.exercises.push_back({sqlite3_column_int64(row, 1), kind->kind, std::max(0, sqlite3_column_int(row, 3)),
                           sqlite3_column_int(row, 4) != 0});
  });
  // Rows arrive in rowid order, which need not be time order; exercises with equal times keep
  // their rowid order.
  std::stable_sort(p.exercises.begin(), p.exercises.end(),
                   [](const course::ExerciseDone& a, const course::ExerciseDone& b) { return a.at < b.at; });
  // A row skipped for its unknown kind does not make the progress incomplete; only a failed read
  // does.
  if (complete) *complete = lessons && exercises;
  return p;
}

course::Progress CourseLog::progress() const { return CourseProgressOf(m_db->handle()); }

bool CourseLog::beginWeek(int week, int64_t at) {
  if (week < 1 || week > course::kWeeks) return false;
  return m_db->write([&](sqlite3* db) {
    // The table has no unique constraint on week, so NOT EXISTS is what keeps one row a week. For
    // a week already begun nothing is inserted, yet the step still ends in SQLITE_DONE and the
    // call returns true.
    Statement st(db,
                 "INSERT INTO course_lessons(week, opened) SELECT ?1, ?2"
                 " WHERE NOT EXISTS (SELECT 1 FROM course_lessons WHERE week = ?1)");
    if (!st) return false;
    sqlite3_bind_int(st.s, 1, week);
    sqlite3_bind_int64(st.s, 2, at);
    return sqlite3_step(st.s) == SQLITE_DONE;
  });
}

bool CourseLog::markRead(int week, int64_t at) {
  if (week < 1 || week > course::kWeeks) return false;
  return m_db->write([&](sqlite3* db) {
    // A week read before it was begun (its lesson looked at early) begins with its reading.
    Statement begin(db,
                    "INSERT INTO course_lessons(week, opened) SELECT ?1, ?2"
                    " WHERE NOT EXISTS (SELECT 1 FROM course_lessons WHERE week = ?1)");
    Statement read(db, "UPDATE course_lessons SET read = ?2 WHERE week = ?1 AND read IS NULL");
    if (!begin || !read) return false;
    // The insert must run first, as the update needs a row to change. Week 3 first read at 1000
    // gets opened and read 1000; a second call at 2000 changes neither.
    for (sqlite3_stmt* s : {begin.s, read.s}) {
      sqlite3_bind_int(s, 1, week);
      sqlite3_bind_int64(s, 2, at);
      if (sqlite3_step(s) != SQLITE_DONE) return false;
    }
    return true;
  });
}

// No duplicate check: the same exercise added twice is two rows.
bool CourseLog::addExercise(const course::ExerciseDone& done) {
  return m_db->write([&](sqlite3* db) {
    Statement st(db, "INSERT INTO course_exercises(at, kind, seconds, completed) VALUES(?, ?, ?, ?)");
    if (!st) return false;
    const std::string_view id = course::Info(done.kind).id;
    sqlite3_bind_int64(st.s, 1, done.at);
    sqlite3_bind_text(st.s, 2, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 3, std::max(0, done.seconds));
    sqlite3_bind_int(st.s, 4, done.completed ? 1 : 0);
    return sqlite3_step(st.s) == SQLITE_DONE;
  });
}

std::optional<course::Progress> ReadCourseLog(const std::string& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return course::Progress{};
  sqlite3* db = OpenUserDatabaseToRead(file, error);
  std::optional<course::Progress> read;
  bool whole = false;
  if (db) read = CourseProgressOf(db, &whole);
  // Nothing read and a failed read together count as unreadable, while tables that read whole but
  // are empty stay a valid, empty progress.
  if (read && !whole && read->lessons.empty() && read->exercises.empty()) read.reset();
  if (!read && error.empty()) error = file + ": no course progress of this program, or damaged";
  // Here both a value and an error come back, so a caller must look at `error` even when it gets
  // progress.
  if (read && !whole) error = file + ": damaged; only the rows that could still be read are written";
  CloseDatabase(db);
  return read;
}

std::string CourseLogCsv(const course::Progress& progress) {
  struct Row {
    int64_t at;
    std::string line;
  };
  std::vector<Row> rows;
  auto stamp = [](int64_t at) { return LocalTimeText(at, "%Y-%m-%d") + "," + LocalTimeText(at, "%H:%M") + ","; };
  for (const course::LessonMark& m : progress.lessons)
    if (m.read) rows.push_back({*m.read, stamp(*m.read) + "lesson," + std::to_string(m.week) + ",,read\n"});
  for (const course::ExerciseDone& e : progress.exercises) {
    // The week that was the current one when it was done.
    course::Progress before;
    // With week 1 opened at 100 and week 2 at 200, an exercise at 150 sees only week 1, one at 200
    // sees both.
    for (const course::LessonMark& m : progress.lessons)
      if (m.opened <= e.at) before.lessons.push_back(m);
    // Dividing by 60.0 keeps the fraction: 90 seconds are written as 1.5.
    rows.push_back({e.at, stamp(e.at) + CsvField(std::string(course::Info(e.kind).id)) + "," +
                              std::to_string(course::CurrentWeek(before)) + "," + FormatC("%.1f", e.seconds / 60.0) +
                              "," + (e.completed ? "completed" : "stopped") + "\n"});
  }
  // Lessons were added first, so at equal times a lesson stands before an exercise.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.at < b.at; });
  std::string csv = "date,time,what,week,minutes,result\n";
  for (const Row& r : rows) csv += r.line;
  return csv;
}

}  // namespace sv
