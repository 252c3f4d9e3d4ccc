#include "userdata/ListeningLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "core/Format.h"
#include "engine/EarLevel.h"

namespace sv {

namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kSchema =
    "CREATE TABLE sessions(id INTEGER PRIMARY KEY, start INTEGER NOT NULL, end INTEGER, ended TEXT NOT NULL,"
    " title TEXT NOT NULL, notch INTEGER NOT NULL);"
    "CREATE TABLE minutes(session INTEGER NOT NULL REFERENCES sessions(id), start INTEGER NOT NULL,"
    " seconds INTEGER NOT NULL, level_dba REAL, highest_dba REAL, dose_pa2h REAL NOT NULL);"
    "CREATE INDEX minutes_by_time ON minutes(start);"
    "CREATE INDEX minutes_by_session ON minutes(session);"
    "PRAGMA user_version=1;";

// A prepared statement that finalizes itself.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return s != nullptr; }
};

std::optional<double> ColumnDouble(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_double(s, i);
}

void Close(sqlite3* db) { sqlite3_close_v2(db); }

// The database is one of ours and can be written now: checked, its schema made when new.
bool Usable(sqlite3* db) {
  sqlite3_busy_timeout(db, 250);
  auto single = [db](const char* sql) -> std::optional<std::string> {
    Statement st(db, sql);
    if (!st || sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(st.s, 0);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
  };
  // Read first: a file that is not ours is set aside as it was, not switched to our journal.
  if (single("PRAGMA quick_check").value_or("") != "ok") return false;
  const auto version = single("PRAGMA user_version");
  const auto tables = single("SELECT count(*) FROM sqlite_master");
  if (!version || !tables) return false;
  if (*version == "0" && *tables == "0") {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
      return false;
    }
  } else if (*version != std::to_string(kSchemaVersion) ||
             single("SELECT count(*) FROM sqlite_master WHERE name IN ('sessions','minutes')").value_or("") != "2") {
    return false;  // someone else's database, or a later version's
  }
  const auto mode = single("PRAGMA journal_mode=WAL");
  if (!mode || *mode != "wal") return false;
  // Someone holding the database for longer than a moment makes it unusable for us.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  return true;
}

sqlite3* OpenUsable(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      !Usable(db)) {
    Close(db);
    return nullptr;
  }
  return db;
}

// Renames the database and its companions to a free name beside it; the new name, or empty.
std::string SetAside(const std::string& file) {
  namespace fs = std::filesystem;
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string aside = file + ".aside-" + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = file + ".aside-" + stamp + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return {};
  for (const char* companion : {"-wal", "-shm"})
    if (fs::exists(file + companion, ec)) fs::rename(file + companion, aside + companion, ec);
  return aside;
}

std::vector<LoggedSession> SessionsOf(sqlite3* db) {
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
    if (const unsigned char* t = sqlite3_column_text(st.s, 3)) s.ended = reinterpret_cast<const char*>(t);
    if (const unsigned char* t = sqlite3_column_text(st.s, 4)) s.title = reinterpret_cast<const char*>(t);
    s.notch = sqlite3_column_int(st.s, 5) != 0;
    s.seconds = static_cast<int>(sqlite3_column_double(st.s, 6));
    s.highestDbA = ColumnDouble(st.s, 7);
    s.dosePa2h = sqlite3_column_double(st.s, 8);
    if (s.dosePa2h > 0 && s.seconds > 0) s.averageDbA = 10.0 * std::log10(s.dosePa2h / ExposurePa2h(0.0, s.seconds));
    all.push_back(std::move(s));
  }
  return all;
}

}  // namespace

std::string ListeningLogFile(const std::string& dataFolder) {
  return dataFolder.empty() ? dataFolder : dataFolder + "/listening.sqlite";
}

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
  Opened result;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  sqlite3* db = OpenUsable(file);
  if (!db && std::filesystem::exists(file, ec)) {
    result.setAside = SetAside(file);
    if (!result.setAside.empty()) db = OpenUsable(file);
  }
  if (!db) {
    result.error = "cannot write a database at " + file;
    return result;
  }
  result.log.reset(new ListeningLog(db));
  return result;
}

ListeningLog::~ListeningLog() {
  if (m_session != 0) endSession(std::time(nullptr), SessionEnd::Closed);
  Close(m_db);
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
    m_written = Written{from, 0.0};
    Statement st(m_db, "SELECT total(dose_pa2h) FROM minutes WHERE start >= ?");
    if (st) {
      sqlite3_bind_int64(st.s, 1, from);
      if (sqlite3_step(st.s) == SQLITE_ROW) m_written->exposure = sqlite3_column_double(st.s, 0);
    }
  }
  return m_written->exposure + m_unwrittenExposure + (m_minute.start >= from ? m_minute.exposure : 0.0);
}

std::vector<LoggedSession> ListeningLog::sessions() const { return SessionsOf(m_db); }

std::optional<std::vector<LoggedSession>> ReadListeningLog(const std::string& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::vector<LoggedSession>{};
  sqlite3* db = nullptr;
  std::optional<std::vector<LoggedSession>> sessions;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    Statement check(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('sessions','minutes')");
    if (check && sqlite3_step(check.s) == SQLITE_ROW && sqlite3_column_int(check.s, 0) == 2) sessions = SessionsOf(db);
  }
  if (!sessions) error = file + ": not a listening log of this program, or damaged";
  Close(db);
  return sessions;
}

std::string ListeningLogCsv(const std::vector<LoggedSession>& sessions) {
  // A field with a comma, a quote or a line break is quoted, its quotes doubled.
  auto field = [](const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  auto level = [](const std::optional<double>& dB) { return dB ? FormatC("%.1f", *dB) : std::string(); };
  std::string csv = "start,minutes,ended,average_dba,highest_dba,dose_percent,title,notch\n";
  for (const LoggedSession& s : sessions) {
    const std::time_t start = static_cast<std::time_t>(s.start);
    std::tm local{};
    localtime_r(&start, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    csv += std::string(when) + "," + FormatC("%.1f", s.seconds / 60.0) + "," + field(s.ended) + "," +
           level(s.averageDbA) + "," + level(s.highestDbA) + "," +
           FormatC("%.2f", 100.0 * s.dosePa2h / kWeeklyDosePa2h) + "," + field(s.title) + "," +
           (s.notch ? "on" : "off") + "\n";
  }
  return csv;
}

}  // namespace sv
