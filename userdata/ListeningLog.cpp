/*
 * Records listening sessions second by second and reads them back as sessions with totals. Seconds
 * gather in m_minute; a full or final minute moves to the last element of m_pending, and flush
 * writes everything pending in one transaction. What could not be written stays in m_pending for
 * the next flush. While m_open is set, the last pending element is the open session, which the
 * other methods rely on. The reading functions work out duration, average, highest level and dose
 * from the minute rows, as the session row holds none of them.
 */
#include "userdata/ListeningLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>

#include "core/Format.h"
#include "engine/EarLevel.h"
#include "userdata/Database.h"

namespace sv {

// Minutes whose session row is missing or unreadable are left out, as there is nothing to add them
// to.
std::vector<LoggedSession> ListeningSessions(sqlite3* db, bool* complete) {
  // Sessions and minutes read apart, so that a damaged page of one leaves the other whole.
  std::vector<LoggedSession> all;
  bool whole = ReadRows(db, "sessions", "id, start, end, ended, title, notch", [&](sqlite3_stmt* row) {
    LoggedSession s;
    s.id = sqlite3_column_int64(row, 1);
    s.start = sqlite3_column_int64(row, 2);
    // A NULL end leaves s.end empty, the mark of a session whose end was not recorded.
    if (sqlite3_column_type(row, 3) != SQLITE_NULL) s.end = sqlite3_column_int64(row, 3);
    s.ended = ColumnText(row, 4);
    s.title = ColumnText(row, 5);
    s.notch = sqlite3_column_int(row, 6) != 0;
    all.push_back(std::move(s));
  });
  // The pointers lead into `all`, so it must neither grow nor be reordered until the minutes are
  // added; the sort therefore comes last.
  std::map<int64_t, LoggedSession*> byId;
  for (LoggedSession& s : all) byId[s.id] = &s;
  // With &= the minutes are read even if the sessions were damaged; && would skip them.
  whole &= ReadRows(db, "minutes", "session, seconds, highest_dba, dose_pa2h", [&](sqlite3_stmt* row) {
    const auto it = byId.find(sqlite3_column_int64(row, 1));
    if (it == byId.end()) return;
    LoggedSession& s = *it->second;
    s.seconds += sqlite3_column_int(row, 2);
    // The first level found starts the maximum, not 0, and a NULL leaves it as it was.
    if (const auto highest = ColumnDouble(row, 3)) s.highestDbA = std::max(s.highestDbA.value_or(*highest), *highest);
    s.dosePa2h += sqlite3_column_double(row, 4);
  });
  // Averages energy, not decibels: the dose is divided by that of 0 dB over the same time. Equal
  // minutes at 80 and 60 dB give 77.0, not 70. Without any dose there is no logarithm to take, and
  // the average stays empty.
  for (LoggedSession& s : all)
    if (s.dosePa2h > 0 && s.seconds > 0) s.averageDbA = 10.0 * std::log10(s.dosePa2h / ExposurePa2h(0.0, s.seconds));
  std::stable_sort(all.begin(), all.end(), [](const LoggedSession& a, const LoggedSession& b) {
    return a.start != b.start ? a.start < b.start : a.id < b.id;
  });
  if (complete) *complete = whole;
  return all;
}

std::string ListeningLogFile(const std::string& dataFolder) { return UserDatabaseFile(dataFolder); }

// These words are stored in the database, so a changed word would differ from the one in existing
// rows. They are literals, which is why flush may bind them as SQLITE_STATIC.
const char* SessionEndWord(SessionEnd how) {
  switch (how) {
    case SessionEnd::Stopped:
      return "stopped";
    case SessionEnd::Finished:
      return "finished";
    case SessionEnd::OutputLost:
      return "output lost";
    case SessionEnd::Closed:
      return "closed";
  }
  return kNotEnded;
}

ListeningLog::ListeningLog(std::shared_ptr<UserDatabase> db) : m_db(std::move(db)) {}

ListeningLog::Opened ListeningLog::open(const std::string& file) {
  Opened result;
  auto db = UserDatabase::openAlone(file, result.error);
  result.setAside = db->opening().setAside;
  if (result.error.empty()) result.log = std::make_unique<ListeningLog>(std::move(db));
  return result;
}

// A session still open is closed with the present time. This is the last attempt to write, as
// m_pending goes with the object.
ListeningLog::~ListeningLog() {
  if (m_open) endSession(std::time(nullptr), SessionEnd::Closed);
}

// A session still open ends where the new one starts. The id 0 means no row yet, and the first
// Stopped is without effect until an end is set. Flushing at once puts the session on disk before
// its first minute is full, marked as not ended.
void ListeningLog::beginSession(int64_t start, const std::string& title, bool notch) {
  if (m_open) endSession(start, SessionEnd::Stopped);
  m_pending.push_back({0, start, title, notch, std::nullopt, SessionEnd::Stopped, {}});
  m_open = true;
  m_minute = {};
  flush();
}

// Each call counts as one second whatever `at` says; `at` matters for the start of a minute alone.
// A minute is thus 60 calls and may span a longer time if calls pause. A second without a level
// adds to the duration but not to the exposure or the highest level.
void ListeningLog::addSecond(int64_t at, std::optional<double> dBA) {
  if (!m_open) return;
  if (m_minute.seconds == 0) m_minute.start = at;
  ++m_minute.seconds;
  if (dBA) {
    m_minute.exposure += ExposurePa2h(*dBA, 1.0);
    m_minute.highest = std::max(m_minute.highest.value_or(*dBA), *dBA);
  }
  if (m_minute.seconds == 60) {
    m_pending.back().minutes.push_back(m_minute);
    // Emptied once its copy is pending, or exposureSince would count the same minute twice.
    m_minute = {};
    flush();
  }
}

void ListeningLog::endSession(int64_t end, SessionEnd how) {
  if (!m_open) return;
  // The last minute is usually a short one: 150 seconds make rows of 60, 60 and 30. It has to be
  // added before the flush, which drops an ended session from memory once written.
  if (m_minute.seconds > 0) m_pending.back().minutes.push_back(m_minute);
  m_minute = {};
  m_pending.back().end = end;
  m_pending.back().how = how;
  m_open = false;
  flush();
}

// Nothing in m_pending changes until the transaction has succeeded, so a failed flush can simply
// be repeated without losing or doubling a minute.
bool ListeningLog::flush() {
  if (m_pending.empty()) return true;
  std::vector<int64_t> ids;
  const bool written = m_db->write(
      [&](sqlite3* db) {
        // Starts each run of the work with an empty list, as ids must match m_pending position by
        // position.
        ids.clear();
        Statement session(db, "INSERT INTO sessions(start, ended, title, notch) VALUES(?, ?, ?, ?)");
        Statement minute(db,
                         "INSERT INTO minutes(session, start, seconds, level_dba, highest_dba, dose_pa2h) "
                         "VALUES(?, ?, ?, ?, ?, ?)");
        Statement ended(db, "UPDATE sessions SET end = ?, ended = ? WHERE id = ?");
        if (!session || !minute || !ended) return false;
        for (const Pending& p : m_pending) {
          int64_t id = p.id;
          // An id other than 0 comes from an earlier flush: that session has its row and just gets
          // further minutes.
          if (id == 0) {
            sqlite3_bind_int64(session.s, 1, p.start);
            sqlite3_bind_text(session.s, 2, kNotEnded, -1, SQLITE_STATIC);
            sqlite3_bind_text(session.s, 3, p.title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(session.s, 4, p.notch ? 1 : 0);
            if (sqlite3_step(session.s) != SQLITE_DONE) return false;
            // A statement must be reset before its next values can be bound.
            sqlite3_reset(session.s);
            id = sqlite3_last_insert_rowid(db);
          }
          for (const Minute& m : p.minutes) {
            sqlite3_bind_int64(minute.s, 1, id);
            sqlite3_bind_int64(minute.s, 2, m.start);
            sqlite3_bind_int(minute.s, 3, m.seconds);
            // The minute's equivalent level: the level that gives its exposure over its seconds.
            if (m.exposure > 0)
              sqlite3_bind_double(minute.s, 4, 10.0 * std::log10(m.exposure / ExposurePa2h(0.0, m.seconds)));
            else
              sqlite3_bind_null(minute.s, 4);
            if (m.highest)
              sqlite3_bind_double(minute.s, 5, *m.highest);
            else
              sqlite3_bind_null(minute.s, 5);
            sqlite3_bind_double(minute.s, 6, m.exposure);
            if (sqlite3_step(minute.s) != SQLITE_DONE) return false;
            sqlite3_reset(minute.s);
          }
          // A session that began and ended between two successful flushes is inserted as not ended
          // and updated here, within the same transaction.
          if (p.end) {
            sqlite3_bind_int64(ended.s, 1, *p.end);
            sqlite3_bind_text(ended.s, 2, SessionEndWord(p.how), -1, SQLITE_STATIC);
            sqlite3_bind_int64(ended.s, 3, id);
            if (sqlite3_step(ended.s) != SQLITE_DONE) return false;
            sqlite3_reset(ended.s);
          }
          ids.push_back(id);
        }
        return true;
      },
      kWaitMs);
  if (!written) {
    m_writeError = m_db->lastError();
    return false;
  }
  m_writeError.clear();
  // The cached sum lacks the minutes just written, and they are about to leave m_pending; kept, it
  // would make exposureSince lose them.
  m_written.reset();
  for (std::size_t i = 0; i < m_pending.size(); ++i) {
    m_pending[i].id = ids[i];
    m_pending[i].minutes.clear();
  }
  // What is written whole leaves memory; the open session stays to take its next minutes.
  std::erase_if(m_pending, [](const Pending& p) { return p.end.has_value(); });
  return true;
}

// Counts finished minutes waiting for the database; the one still gathering in m_minute is not
// included.
std::size_t ListeningLog::unwrittenMinutes() const {
  std::size_t n = 0;
  for (const Pending& p : m_pending) n += p.minutes.size();
  return n;
}

// Adds up three places: the table, the running minute and the pending minutes. A minute is in one
// of them at a time, and it counts wholly if it starts within the window.
double ListeningLog::exposureSince(int64_t from) const {
  // The written minutes are summed anew when one was written or the window has moved a minute:
  // the playing page asks every second.
  if (!m_written || from < m_written->from || from - m_written->from >= 60) {
    // A sum made for from = 1000 serves up to 1059 and is renewed at 1060. An earlier `from`
    // renews it at once, since the sum lacks the older rows.
    m_written = Written{from, WrittenExposureSince(m_db->handle(), from)};
  }
  double exposure = m_written->exposure + (m_minute.start >= from ? m_minute.exposure : 0.0);
  for (const Pending& p : m_pending)
    for (const Minute& m : p.minutes)
      if (m.start >= from) exposure += m.exposure;
  return exposure;
}

double WrittenExposureSince(sqlite3* db, int64_t from) {
  if (!db) return 0;
  // total() gives 0.0 when no row matches, where sum() would give NULL.
  Statement st(db, "SELECT total(dose_pa2h) FROM minutes WHERE start >= ?");
  if (st) sqlite3_bind_int64(st.s, 1, from);
  if (st && sqlite3_step(st.s) == SQLITE_ROW) return sqlite3_column_double(st.s, 0);
  // The index or a page of the table is damaged: what still reads, row by row.
  double exposure = 0;
  ReadRows(db, "minutes", "start, dose_pa2h", [&](sqlite3_stmt* row) {
    if (sqlite3_column_int64(row, 1) >= from) exposure += sqlite3_column_double(row, 2);
  });
  return exposure;
}

std::vector<LoggedSession> ListeningLog::sessions() const { return ListeningSessions(m_db->handle()); }

std::optional<std::vector<LoggedSession>> ReadListeningLog(const std::string& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::vector<LoggedSession>{};
  sqlite3* db = OpenUserDatabaseToRead(file, error);
  std::optional<std::vector<LoggedSession>> sessions;
  bool complete = false;
  if (db) sessions = ListeningSessions(db, &complete);
  // Damage with no session read gives nullopt instead of an empty log; with at least one session
  // the list is returned along with an error text.
  if (db && !complete && sessions->empty()) sessions.reset();
  if (!sessions && error.empty()) error = file + ": not a listening log of this program, or damaged";
  if (sessions && !complete) error = file + ": damaged; only the rows that could still be read are written";
  CloseDatabase(db);
  return sessions;
}

std::string ListeningLogCsv(const std::vector<LoggedSession>& sessions) {
  auto level = [](const std::optional<double>& dB) { return dB ? FormatC("%.1f", *dB) : std::string(); };
  std::string csv = "start,minutes,ended,average_dba,highest_dba,dose_percent,title,notch\n";
  for (const LoggedSession& s : sessions) {
    csv += LocalTimeText(s.start, "%Y-%m-%dT%H:%M:%S") + "," + FormatC("%.1f", s.seconds / 60.0) + "," +
           CsvField(s.ended) + "," + level(s.averageDbA) + "," + level(s.highestDbA) + "," +
           FormatC("%.2f", 100.0 * s.dosePa2h / kWeeklyDosePa2h) + "," + CsvField(s.title) + "," +
           (s.notch ? "on" : "off") + "\n";
  }
  return csv;
}

}  // namespace sv
