#include "userdata/Database.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "core/Format.h"

namespace sv {

namespace {

// Version 1 held the listening log; version 2 adds the diary and the match results.
constexpr int kSchemaVersion = 2;
constexpr const char* kListeningTables =
    "CREATE TABLE sessions(id INTEGER PRIMARY KEY, start INTEGER NOT NULL, end INTEGER, ended TEXT NOT NULL,"
    " title TEXT NOT NULL, notch INTEGER NOT NULL);"
    "CREATE TABLE minutes(session INTEGER NOT NULL REFERENCES sessions(id), start INTEGER NOT NULL,"
    " seconds INTEGER NOT NULL, level_dba REAL, highest_dba REAL, dose_pa2h REAL NOT NULL);"
    "CREATE INDEX minutes_by_time ON minutes(start);"
    "CREATE INDEX minutes_by_session ON minutes(session);";
constexpr const char* kDiaryTables =
    "CREATE TABLE diary(id INTEGER PRIMARY KEY, at INTEGER NOT NULL, loudness INTEGER NOT NULL,"
    " annoyance INTEGER NOT NULL, survey1 INTEGER, survey2 INTEGER, survey3 INTEGER, survey4 INTEGER,"
    " note TEXT NOT NULL);"
    "CREATE INDEX diary_by_time ON diary(at);"
    "CREATE TABLE matches(at INTEGER NOT NULL, ear INTEGER NOT NULL, hz REAL NOT NULL, low REAL, high REAL);"
    "PRAGMA user_version=2;";

std::optional<std::string> Single(sqlite3* db, const char* sql) {
  Statement st(db, sql);
  if (!st || sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
  return ColumnText(st.s, 0);
}

// Runs `sql` in one write transaction; false (and nothing changed) when it fails.
bool InTransaction(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

std::optional<std::string> Count(sqlite3* db, const char* tables) {
  return Single(
      db, (std::string("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN (") + tables + ")").c_str());
}

// The database is one of ours and can be written now: checked, its schema made or brought up to
// date.
bool Usable(sqlite3* db) {
  sqlite3_busy_timeout(db, 250);
  // Read first: a file that is not ours is set aside as it was, not switched to our journal.
  if (Single(db, "PRAGMA quick_check").value_or("") != "ok") return false;
  const auto version = Single(db, "PRAGMA user_version");
  const auto tables = Single(db, "SELECT count(*) FROM sqlite_master");
  if (!version || !tables) return false;
  if (*version == "0" && *tables == "0") {
    if (!InTransaction(db, std::string(kListeningTables) + kDiaryTables)) return false;
  } else if (*version == "1" && Count(db, "'sessions','minutes'").value_or("") == "2") {
    if (!InTransaction(db, kDiaryTables)) return false;  // a listening log of the version before
  } else if (*version != std::to_string(kSchemaVersion) ||
             Count(db, "'sessions','minutes','diary','matches'").value_or("") != "4") {
    return false;  // someone else's database, or a later version's
  }
  const auto mode = Single(db, "PRAGMA journal_mode=WAL");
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
    CloseDatabase(db);
    return nullptr;
  }
  return db;
}

// Renames the database and its companions to a free name beside it; the new name, or empty.
std::string SetAside(const std::string& file) {
  namespace fs = std::filesystem;
  const std::string stamp = LocalTimeText(std::time(nullptr), "%Y%m%d-%H%M%S");
  std::string aside = file + ".aside-" + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = file + ".aside-" + stamp + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return {};
  for (const char* companion : {"-wal", "-shm"})
    if (fs::exists(file + companion, ec)) fs::rename(file + companion, aside + companion, ec);
  return aside;
}

}  // namespace

std::string UserDatabaseFile(const std::string& dataFolder) {
  return dataFolder.empty() ? dataFolder : dataFolder + "/listening.sqlite";
}

OpenedDatabase OpenUserDatabase(const std::string& file) {
  OpenedDatabase result;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  result.db = OpenUsable(file);
  if (!result.db && std::filesystem::exists(file, ec)) {
    result.setAside = SetAside(file);
    if (!result.setAside.empty()) result.db = OpenUsable(file);
  }
  if (!result.db) result.error = "cannot write a database at " + file;
  return result;
}

sqlite3* OpenUserDatabaseToRead(const std::string& file, const char* table) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    Statement check(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ?");
    if (check) sqlite3_bind_text(check.s, 1, table, -1, SQLITE_STATIC);
    if (check && sqlite3_step(check.s) == SQLITE_ROW && sqlite3_column_int(check.s, 0) == 1) return db;
  }
  CloseDatabase(db);
  return nullptr;
}

void CloseDatabase(sqlite3* db) { sqlite3_close_v2(db); }

Statement::Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
Statement::~Statement() { sqlite3_finalize(s); }

std::optional<double> ColumnDouble(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_double(s, i);
}

std::optional<int> ColumnInt(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_int(s, i);
}

std::string ColumnText(sqlite3_stmt* s, int i) {
  const unsigned char* text = sqlite3_column_text(s, i);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace sv
