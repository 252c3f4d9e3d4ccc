// The user's database (listening log and diary in one SQLite file in the data folder): opening
// it checked, with its schema made or brought up to date, and the small helpers its readers share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sv {

// The database in a data folder: <folder>/listening.sqlite; empty when the folder is unknown.
std::string UserDatabaseFile(const std::string& dataFolder);

// Opens or creates the database at `file` (its folder too), checked and writable. A file that is
// damaged, locked by someone else or no database of ours is renamed aside (`setAside` names
// where to) and a fresh one begun; `db` is null only when no database can be written there at
// all (`error` says why).
struct OpenedDatabase {
  sqlite3* db = nullptr;
  std::string setAside;
  std::string error;
};
OpenedDatabase OpenUserDatabase(const std::string& file);

// Opens the database read-only for a reader beside a running program; null when it cannot be
// opened or lacks `table`.
sqlite3* OpenUserDatabaseToRead(const std::string& file, const char* table);

void CloseDatabase(sqlite3* db);

// A prepared statement that finalizes itself.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return s != nullptr; }
};
std::optional<double> ColumnDouble(sqlite3_stmt* s, int i);
std::optional<int> ColumnInt(sqlite3_stmt* s, int i);
std::string ColumnText(sqlite3_stmt* s, int i);

// A CSV field: quoted when it holds a comma, a quote or a line break, its quotes doubled.
std::string CsvField(const std::string& text);

}  // namespace sv
