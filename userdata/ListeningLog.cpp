#include "userdata/ListeningLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "core/Format.h"
#include "engine/EarLevel.h"
#include "userdata/Database.h"

namespace sv {

std::vector<LoggedSession> ListeningSessions(sqlite3* db) {
  std::vector<LoggedSession> all;
  Statement st(db,
               "SELECT s.id, s.start, s.end, s.ended, s.title, s.notch, total(m.seconds), max(m.highest_dba),"
               " total(m.dose_pa2h) FROM sessions s LEFT JOIN minutes m ON m.session = s.id"
               " GROUP BY s.id ORDER BY s.start, s.id");
  if (!st) return all;
  while (sqlite3_step(st.s) == SQLITE_ROW) {
    LoggedSession s;
    s.id = sqlite3_column_int64(st.s, 0);
    s.start = sqlite3_column_int64(st.s, 1);
    if (sqlite3_column_type(st.s, 2) != SQLITE_NULL) s.end = sqlite3_column_int64(st.s, 2);
    s.ended = ColumnText(st.s, 3);
    s.title = ColumnText(st.s, 4);
    s.notch = sqlite3_column_int(st.s, 5) != 0;
    s.seconds = static_cast<int>(sqlite3_column_double(st.s, 6));
    s.highestDbA = ColumnDouble(st.s, 7);
    s.dosePa2h = sqlite3_column_double(st.s, 8);
    if (s.dosePa2h > 0 && s.seconds > 0) s.averageDbA = 10.0 * std::log10(s.dosePa2h / ExposurePa2h(0.0, s.seconds));
    all.push_back(std::move(s));
  }
  return all;
}

std::string ListeningLogFile(const std::string& dataFolder) { return UserDatabaseFile(dataFolder); }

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

ListeningLog::Opened ListeningLog::open(const std::string& file) {
  OpenedDatabase opened = OpenUserDatabase(file);
  Opened result{nullptr, opened.setAside, opened.error};
  if (opened.db) result.log.reset(new ListeningLog(opened.db));
  return result;
}

ListeningLog::~ListeningLog() {
  if (m_session != 0) endSession(std::time(nullptr), SessionEnd::Closed);
  CloseDatabase(m_db);
}

bool ListeningLog::exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  m_writeError = message ? message : "write failed";
  sqlite3_free(message);
  return false;
}

void ListeningLog::beginSession(int64_t start, const std::string& title, bool notch) {
  if (m_session != 0) endSession(start, SessionEnd::Stopped);
  Statement st(m_db, "INSERT INTO sessions(start, ended, title, notch) VALUES(?, ?, ?, ?)");
  if (st) {
    sqlite3_bind_int64(st.s, 1, start);
    sqlite3_bind_text(st.s, 2, kNotEnded, -1, SQLITE_STATIC);
    sqlite3_bind_text(st.s, 3, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 4, notch ? 1 : 0);
  }
  if (st && sqlite3_step(st.s) == SQLITE_DONE) {
    m_session = sqlite3_last_insert_rowid(m_db);
  } else {
    m_writeError = sqlite3_errmsg(m_db);
    m_session = -1;  // the seconds still count towards the week's dose, in memory
  }
  m_minute = {};
}

void ListeningLog::addSecond(int64_t at, std::optional<double> dBA) {
  if (m_session == 0) return;
  if (m_minute.seconds == 0) m_minute.start = at;
  ++m_minute.seconds;
  if (dBA) {
    m_minute.exposure += ExposurePa2h(*dBA, 1.0);
    m_minute.highest = std::max(m_minute.highest.value_or(*dBA), *dBA);
  }
  if (m_minute.seconds == 60) writeMinute();
}

void ListeningLog::writeMinute() {
  const Minute m = m_minute;
  m_minute = {};
  if (m.seconds == 0) return;
  Statement st(m_db,
               "INSERT INTO minutes(session, start, seconds, level_dba, highest_dba, dose_pa2h) "
               "VALUES(?, ?, ?, ?, ?, ?)");
  if (m_session > 0 && st) {
    sqlite3_bind_int64(st.s, 1, m_session);
    sqlite3_bind_int64(st.s, 2, m.start);
    sqlite3_bind_int(st.s, 3, m.seconds);
    // The minute's equivalent level: the level that gives its exposure over its seconds.
    if (m.exposure > 0) sqlite3_bind_double(st.s, 4, 10.0 * std::log10(m.exposure / ExposurePa2h(0.0, m.seconds)));
    if (m.highest) sqlite3_bind_double(st.s, 5, *m.highest);
    sqlite3_bind_double(st.s, 6, m.exposure);
    if (sqlite3_step(st.s) == SQLITE_DONE) {
      m_written.reset();
      return;
    }
    m_writeError = sqlite3_errmsg(m_db);
  }
  m_unwrittenExposure += m.exposure;
}

void ListeningLog::endSession(int64_t end, SessionEnd how) {
  if (m_session == 0) return;
  writeMinute();
  Statement st(m_db, "UPDATE sessions SET end = ?, ended = ? WHERE id = ?");
  if (m_session > 0 && st) {
    sqlite3_bind_int64(st.s, 1, end);
    sqlite3_bind_text(st.s, 2, SessionEndWord(how), -1, SQLITE_STATIC);
    sqlite3_bind_int64(st.s, 3, m_session);
    if (sqlite3_step(st.s) != SQLITE_DONE) m_writeError = sqlite3_errmsg(m_db);
  }
  m_session = 0;
}

double ListeningLog::exposureSince(int64_t from) const {
  // The written minutes are summed anew when one was written or the window has moved a minute:
  // the playing page asks every second.
  if (!m_written || from < m_written->from || from - m_written->from >= 60) {
    m_written = Written{from, WrittenExposureSince(m_db, from)};
  }
  return m_written->exposure + m_unwrittenExposure + (m_minute.start >= from ? m_minute.exposure : 0.0);
}

double WrittenExposureSince(sqlite3* db, int64_t from) {
  Statement st(db, "SELECT total(dose_pa2h) FROM minutes WHERE start >= ?");
  if (!st) return 0;
  sqlite3_bind_int64(st.s, 1, from);
  return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_double(st.s, 0) : 0;
}

std::vector<LoggedSession> ListeningLog::sessions() const { return ListeningSessions(m_db); }

std::optional<std::vector<LoggedSession>> ReadListeningLog(const std::string& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::vector<LoggedSession>{};
  sqlite3* db = OpenUserDatabaseToRead(file, "minutes");
  std::optional<std::vector<LoggedSession>> sessions;
  if (db) sessions = ListeningSessions(db);
  if (!sessions) error = file + ": not a listening log of this program, or damaged";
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
