/*
 * Keeps diary check-ins and match results in the SQLite tables diary and matches, and combines
 * them with listening minutes and sessions into CSV text and per-day figures. Entries pass through
 * Clamped when written and again when read, so both sides hold the same ranges. Writes run as
 * lambdas inside UserDatabase::write, while reads go through ReadRows and are sorted afterwards.
 * Diary and the standalone ReadDiary share the same row readers. Days are whole numbers from
 * LocalDay, which lets the day view index and look back by plain subtraction.
 */
#include "userdata/Diary.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "core/Format.h"
#include "userdata/Database.h"

namespace sv {

namespace {

// Howard Hinnant's days_from_civil and civil_from_days: the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so a leap day falls at its end. 1970-01-01 becomes year 1969,
  // era 4, year of era 369, day of year 306 and day of era 135080; 4 * 146097 + 135080 - 719468
  // gives 0.
  y -= m <= 2;
  // Integer division truncates toward zero, so negative years are shifted first to round down;
  // otherwise year -1 would land in era 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // The -3 is converted to unsigned and wraps, which still yields the right month number: March
  // gives 0, February 11.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out of the day of era before dividing by 365, so the last day of a leap
  // year does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February were counted with the March-based year before, so they get one year added
  // back.
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

DiaryEntry Clamped(DiaryEntry e) {
  e.loudness = std::clamp(e.loudness, 0, kRatingMax);
  e.annoyance = std::clamp(e.annoyance, 0, kRatingMax);
  if (e.survey)
    for (int& a : *e.survey) a = std::clamp(a, 0, kSurveyAnswerMax);
  e.note = DiaryNote(e.note);
  return e;
}

// The entry's values bound to ?1 at, ?2 loudness, ?3 annoyance, ?4-?7 survey, ?8 note.
void Bind(sqlite3_stmt* s, const DiaryEntry& e) {
  sqlite3_bind_int64(s, 1, e.at);
  sqlite3_bind_int(s, 2, e.loudness);
  sqlite3_bind_int(s, 3, e.annoyance);
  // An entry without a survey stores four nulls, which EntriesOf turns back into no survey rather
  // than four zeros.
  for (int i = 0; i < kSurveyItems; ++i)
    if (e.survey)
      sqlite3_bind_int(s, 4 + i, (*e.survey)[static_cast<std::size_t>(i)]);
    else
      sqlite3_bind_null(s, 4 + i);
  // SQLITE_TRANSIENT makes SQLite take its own copy of the note, so the statement does not depend
  // on the entry's lifetime.
  sqlite3_bind_text(s, 8, e.note.c_str(), -1, SQLITE_TRANSIENT);
}

// Reads the diary oldest first. `complete`, when given, receives what ReadRows reported, so a
// caller can tell an empty diary from one that could not be read in full.
std::vector<DiaryEntry> EntriesOf(sqlite3* db, bool* complete = nullptr) {
  std::vector<DiaryEntry> all;
  const bool whole = ReadRows(db, "diary", "id, at, loudness, annoyance, survey1, survey2, survey3, survey4, note",
                              [&](sqlite3_stmt* row) {
                                DiaryEntry e;
                                // The columns named in the list begin at index 1 of the row, so
                                // index 0 must be skipped here and in the other ReadRows
                                // callbacks.
                                e.id = sqlite3_column_int64(row, 1);
                                e.at = sqlite3_column_int64(row, 2);
                                e.loudness = sqlite3_column_int(row, 3);
                                e.annoyance = sqlite3_column_int(row, 4);
                                std::array<int, kSurveyItems> answers{};
                                // A survey counts when all four answers are present; a single null
                                // leaves it out, as a partial sum would look like a low score.
                                bool answered = true;
                                for (int i = 0; i < kSurveyItems; ++i) {
                                  const auto a = ColumnInt(row, 5 + i);
                                  answered = answered && a.has_value();
                                  answers[static_cast<std::size_t>(i)] = a.value_or(0);
                                }
                                if (answered) e.survey = answers;
                                e.note = ColumnText(row, 9);
                                all.push_back(Clamped(std::move(e)));  // a hand-edited row reads within range
                              });
  // Entries of the same second are ordered by id. DiaryDays relies on this order to find a day's
  // last survey.
  std::stable_sort(all.begin(), all.end(),
                   [](const DiaryEntry& a, const DiaryEntry& b) { return a.at != b.at ? a.at < b.at : a.id < b.id; });
  if (complete) *complete = whole;
  return all;
}

std::map<int64_t, double> MinutesPerDayOf(sqlite3* db, bool* complete = nullptr) {
  std::map<int64_t, double> days;
  const bool whole = ReadRows(db, "minutes", "start, seconds", [&](sqlite3_stmt* row) {
    // A row's whole duration goes to the local day it started on, even if it ran past midnight.
    // Rows of 90 and 30 seconds on one day add up to 2.0 minutes.
    days[LocalDay(sqlite3_column_int64(row, 1))] += sqlite3_column_int(row, 2) / 60.0;
  });
  if (complete) *complete = whole;
  return days;
}

}  // namespace

std::optional<int> DiaryEntry::surveySum() const {
  // No survey is kept apart from a survey answered with zeros, whose sum is 0.
  if (!survey) return std::nullopt;
  int sum = 0;
  for (int a : *survey) sum += a;
  return sum;
}

std::string DiaryNote(const std::string& typed) {
  std::string kept;
  std::size_t characters = 0;
  // The limit counts characters, not bytes: 600 two-byte characters are cut to 500, which take
  // 1000 bytes. The index moves on by each character's length, so a character is never split.
  for (std::size_t i = 0; i < typed.size() && characters < kDiaryNoteMax;) {
    const Utf8Char u = NextUtf8(std::string_view(typed).substr(i));
    if (u.kind != Utf8Char::Ok) break;  // not UTF-8 from here: the rest is dropped
    kept.append(typed, i, u.length);
    i += u.length;
    ++characters;
  }
  return kept;
}

// Works from the local calendar date instead of dividing by 86400, so days of 23 or 25 hours still
// get consecutive numbers.
int64_t LocalDay(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday));
}

int64_t LocalNoon(int64_t day) {
  int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(day, y, m, d);
  std::tm local{};
  local.tm_year = static_cast<int>(y - 1900);
  local.tm_mon = static_cast<int>(m) - 1;
  local.tm_mday = static_cast<int>(d);
  // Noon keeps clear of clock changes around midnight, and tm_isdst = -1 lets mktime work out
  // whether summer time applies on that date.
  local.tm_hour = 12;
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local));
}

Diary::Opened Diary::open(const std::string& file) {
  Opened result;
  auto db = UserDatabase::openAlone(file, result.error);
  // Passed on whether or not opening failed; the diary itself is made only when there is no error
  // text.
  result.setAside = db->opening().setAside;
  if (result.error.empty()) result.diary = std::make_unique<Diary>(std::move(db));
  return result;
}

bool Diary::add(DiaryEntry& e) {
  // `e` is moved from here and refilled at the end even when the write fails, so the caller gets
  // its entry back with clamped values. The return value, not the id, tells whether it was stored.
  DiaryEntry kept = Clamped(std::move(e));
  const bool written = m_db->write([&](sqlite3* db) {
    Statement st(db,
                 "INSERT INTO diary(at, loudness, annoyance, survey1, survey2, survey3, survey4, note)"
                 " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!st) return false;
    Bind(st.s, kept);
    if (sqlite3_step(st.s) != SQLITE_DONE) return false;
    // Read inside the same write, before another insert on this connection can replace it.
    kept.id = sqlite3_last_insert_rowid(db);
    return true;
  });
  e = std::move(kept);
  return written;
}

bool Diary::update(const DiaryEntry& e) {
  const DiaryEntry kept = Clamped(e);
  return m_db->write([&](sqlite3* db) {
    Statement st(db,
                 "UPDATE diary SET at = ?1, loudness = ?2, annoyance = ?3, survey1 = ?4, survey2 = ?5, survey3 = ?6,"
                 " survey4 = ?7, note = ?8 WHERE id = ?9");
    if (!st) return false;
    Bind(st.s, kept);
    sqlite3_bind_int64(st.s, 9, kept.id);
    // An UPDATE with an unknown id succeeds in SQLite without touching a row; the change count
    // turns that into false. Saving unchanged values still counts as one change.
    return sqlite3_step(st.s) == SQLITE_DONE && sqlite3_changes(db) == 1;
  });
}

bool Diary::remove(int64_t id) {
  return m_db->write([&](sqlite3* db) {
    Statement st(db, "DELETE FROM diary WHERE id = ?");
    if (!st) return false;
    sqlite3_bind_int64(st.s, 1, id);
    return sqlite3_step(st.s) == SQLITE_DONE && sqlite3_changes(db) == 1;
  });
}

bool Diary::removeAll() {
  return m_db->write([](sqlite3* db) {
    // Both deletes share one write, so entries and matches go together. Tables that are already
    // empty still give true.
    return sqlite3_exec(db, "DELETE FROM diary; DELETE FROM matches;", nullptr, nullptr, nullptr) == SQLITE_OK;
  });
}

std::vector<DiaryEntry> Diary::entries() const { return EntriesOf(m_db->handle()); }

bool Diary::addMatch(const MatchMark& m) {
  return m_db->write([&](sqlite3* db) {
    Statement st(db, "INSERT INTO matches(at, ear, hz, low, high) VALUES(?, ?, ?, ?, ?)");
    if (!st) return false;
    sqlite3_bind_int64(st.s, 1, m.at);
    sqlite3_bind_int(st.s, 2, m.ear);
    sqlite3_bind_double(st.s, 3, m.hz);
    sqlite3_bind_double(st.s, 4, m.low);
    sqlite3_bind_double(st.s, 5, m.high);
    return sqlite3_step(st.s) == SQLITE_DONE;
  });
}

std::vector<MatchMark> Diary::matches() const {
  std::vector<MatchMark> all;
  ReadRows(m_db->handle(), "matches", "at, ear, hz, low, high", [&](sqlite3_stmt* row) {
    // A null low or high reads as 0.
    all.push_back({sqlite3_column_int64(row, 1), sqlite3_column_int(row, 2), sqlite3_column_double(row, 3),
                   ColumnDouble(row, 4).value_or(0), ColumnDouble(row, 5).value_or(0)});
  });
  std::stable_sort(all.begin(), all.end(), [](const MatchMark& a, const MatchMark& b) { return a.at < b.at; });
  return all;
}

std::vector<LoggedSession> Diary::sessions() const { return ListeningSessions(m_db->handle()); }

std::map<int64_t, double> Diary::minutesPerDay() const { return MinutesPerDayOf(m_db->handle()); }

bool Diary::surveyDue(int64_t now) const {
  // The window excludes its start and includes `now`: with now = 1000000, a survey at 395200 is
  // exactly 7 days old and a new one is due, while one at 395201 holds it back.
  for (const DiaryEntry& e : entries())
    if (e.survey && e.at > now - 7 * kDaySeconds && e.at <= now) return false;
  return true;
}

double Diary::exposureSince(int64_t from) const { return WrittenExposureSince(m_db->handle(), from); }

// A result and a filled `error` can come together, meaning a partial diary, so callers need to
// look at both. `error` is not cleared on success and should be empty on entry.
std::optional<DiaryExport> ReadDiary(const std::string& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return DiaryExport{};
  // A damaged file is read from every row its pages still hold; rowsUnread() tells of the rest.
  const auto opened = UserDatabase::openToRead(file);
  sqlite3* db = opened->handle();
  if (!db) error = opened->lastError();
  std::optional<DiaryExport> read;
  bool entriesWhole = false, minutesWhole = false;
  if (db) read = DiaryExport{EntriesOf(db, &entriesWhole), MinutesPerDayOf(db, &minutesWhole)};
  // No entries from an incomplete read counts as failure, whereas an intact but empty diary is a
  // valid result.
  if (read && !entriesWhole && read->entries.empty()) read.reset();
  // A message already taken from the database is more specific and is kept.
  if (!read && error.empty()) error = file + ": no diary of this program, or damaged";
  if (read && (!(entriesWhole && minutesWhole) || opened->rowsUnread()))
    error = file + ": damaged; only the rows that could still be read are written";
  return read;
}

std::string DiaryCsv(const DiaryExport& diary) {
  std::string csv = "date,time,loudness,annoyance,survey_sum,minutes_listened,note\n";
  for (const DiaryEntry& e : diary.entries) {
    // The minutes belong to the day, so several entries of one day repeat the same figure and the
    // column must not be summed.
    const auto day = diary.minutesPerDay.find(LocalDay(e.at));
    const auto sum = e.surveySum();
    csv += LocalTimeText(e.at, "%Y-%m-%d") + "," + LocalTimeText(e.at, "%H:%M") + "," + std::to_string(e.loudness) +
           "," + std::to_string(e.annoyance) + "," + (sum ? std::to_string(*sum) : std::string()) + "," +
           FormatC("%.0f", day == diary.minutesPerDay.end() ? 0.0 : day->second) + "," + CsvField(e.note) + "\n";
  }
  return csv;
}

// Returns one element per day from firstDay to lastDay, both included and without gaps: 100 to 102
// gives three. `entries` must be sorted oldest first, as Diary::entries() returns them.
std::vector<DiaryDay> DiaryDays(const std::vector<DiaryEntry>& entries, const std::map<int64_t, double>& minutes,
                                const std::vector<MatchMark>& matches, const std::vector<LoggedSession>& sessions,
                                int64_t firstDay, int64_t lastDay) {
  if (lastDay < firstDay) return {};
  std::vector<DiaryDay> days(static_cast<std::size_t>(lastDay - firstDay + 1));
  for (std::size_t i = 0; i < days.size(); ++i) days[i].day = firstDay + static_cast<int64_t>(i);
  // Gives null for days outside the range, so the loops below can pass any day and skip the
  // misses.
  auto at = [&](int64_t day) -> DiaryDay* {
    return day < firstDay || day > lastDay ? nullptr : &days[static_cast<std::size_t>(day - firstDay)];
  };
  // The daily means need the six days before the first shown, for its 7-day average.
  struct Sums {
    double loudness = 0, annoyance = 0;
    int count = 0;
  };
  std::map<int64_t, Sums> sums;
  for (const DiaryEntry& e : entries) {
    const int64_t day = LocalDay(e.at);
    Sums& s = sums[day];
    s.loudness += e.loudness;
    s.annoyance += e.annoyance;
    ++s.count;
    // Later entries overwrite earlier ones, leaving the day's last survey; an entry without one
    // does not erase it.
    if (DiaryDay* d = at(day); d && e.survey) d->survey = e.surveySum();
  }
  for (DiaryDay& d : days) {
    if (const auto it = sums.find(d.day); it != sums.end()) {
      d.loudness = it->second.loudness / it->second.count;
      d.annoyance = it->second.annoyance / it->second.count;
    }
    double loudness = 0, annoyance = 0;
    int count = 0;
    // Averages the daily means, so a day with many entries weighs no more than a day with one, and
    // days without entries are left out, not taken as 0. Loudness 2 and 4 on one day and 7 on
    // another give (3 + 7) / 2 = 5.
    for (auto it = sums.lower_bound(d.day - 6); it != sums.end() && it->first <= d.day; ++it, ++count) {
      loudness += it->second.loudness / it->second.count;
      annoyance += it->second.annoyance / it->second.count;
    }
    // With no entry in the seven days the averages stay empty, which differs from a rating of 0.
    if (count > 0) {
      d.loudness7 = loudness / count;
      d.annoyance7 = annoyance / count;
    }
    if (const auto it = minutes.find(d.day); it != minutes.end()) d.minutes = it->second;
  }
  // Each match adds its ear, so an ear matched twice in a day appears twice.
  for (const MatchMark& m : matches)
    if (DiaryDay* d = at(LocalDay(m.at))) d->matchedEars.push_back(m.ear);
  for (const LoggedSession& s : sessions)
    if (DiaryDay* d = at(LocalDay(s.start)); d && s.notch) d->notch = true;
  return days;
}

std::optional<int64_t> EarliestDay(const std::vector<DiaryEntry>& entries, const std::vector<MatchMark>& matches,
                                   const std::vector<LoggedSession>& sessions,
                                   const std::map<int64_t, double>& minutes) {
  std::optional<int64_t> first;
  // On the first call value_or supplies the day itself, so no starting value is needed.
  auto take = [&first](int64_t day) { first = std::min(first.value_or(day), day); };
  for (const DiaryEntry& e : entries) take(LocalDay(e.at));
  for (const MatchMark& m : matches) take(LocalDay(m.at));
  for (const LoggedSession& s : sessions) take(LocalDay(s.start));
  // The map is ordered by day, so its first key is the earliest; the vectors are scanned in full
  // and need no order.
  if (!minutes.empty()) take(minutes.begin()->first);
  return first;
}

}  // namespace sv
