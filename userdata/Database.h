// The user's database (listening log and diary in one SQLite file in the data folder): one
// connection for the whole program, opened checked, its schema made or brought up to date, and
// the small helpers its readers share. Nothing that can still be read is ever given up: a lock
// is waited for, a full disk or a read-only folder is read now and written later, a newer
// version is read only, and a damaged file is copied row by row into a fresh one beside which
// the old file is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sv {

// The database in a data folder: <folder>/listening.sqlite; empty when the folder is unknown.
std::string UserDatabaseFile(const std::string& dataFolder);

// What the program may do with the database now.
enum class DatabaseState {
  Writable,     // ours, read and written
  Busy,         // another program holds its write lock: read now, written once it lets go
  NoRoom,       // a full disk or a read-only folder: read now, written once there is room
  Newer,        // made by a newer version of the program: read only
  Unavailable,  // nothing can be read there (no folder, not a regular file, no room for a new one)
  ReadOnly,     // opened to be read only (a report beside a running program)
};

// What opening did to the files, for the message.
struct DatabaseOpening {
  std::string setAside;     // not an SQLite database of ours at all: renamed to here, a fresh one begun
  std::string damagedKept;  // damaged: what could be read was copied into a fresh file; the old one lies here
  // Damaged: pages of it that may have held rows could not be read (their rows are missing).
  bool salvageIncomplete = false;
  int64_t salvagedEntries = 0, salvagedSessions = 0;  // what the salvage read of the damaged file
  // Damaged, and the repaired copy could not be written (no room): what reads is shown from a
  // copy in memory, the file is left as it is, and the repair is tried again.
  bool repairPending = false;
};

class UserDatabase {
 public:
  // Opens or creates the database at `file` (its folder too). Never null. `startWaitMs` is how
  // long opening waits for another program's lock (the window's start: not at all), `waitMs`
  // how long a write waits later.
  static std::shared_ptr<UserDatabase> open(const std::string& file, int waitMs = kWaitMs, int startWaitMs = kWaitMs);
  // Opens it for one reader or writer alone (tools and tests): `error` says why when nothing can
  // be read or written there.
  static std::shared_ptr<UserDatabase> openAlone(const std::string& file, std::string& error);
  // Opens it only to read, changing nothing (Unavailable when it cannot be read).
  static std::shared_ptr<UserDatabase> openToRead(const std::string& file);
  ~UserDatabase();
  UserDatabase(const UserDatabase&) = delete;
  UserDatabase& operator=(const UserDatabase&) = delete;

  // The connection to read through; null only while Unavailable.
  sqlite3* handle() const { return m_db; }
  DatabaseState state() const { return m_state; }
  bool writable() const { return m_state == DatabaseState::Writable; }
  const std::string& file() const { return m_file; }
  const DatabaseOpening& opening() const { return m_opening; }
  // Why the last write failed, in SQLite's words; empty after a write that worked.
  const std::string& lastError() const { return m_lastError; }
  // Some rows of the file could not be read: the connection reads a damaged file (from a copy
  // in memory of every row its pages still hold), or the salvage at opening missed rows. The
  // readers of a report or an export say so.
  bool rowsUnread() const { return m_rowsUnread || m_opening.salvageIncomplete; }

  // Runs `work` as one write transaction, waiting at most `waitMs` for another program's lock;
  // false (nothing changed, lastError() says why) when it fails. A database that could not be
  // written is tried again first (a lock let go, room made).
  bool write(const std::function<bool(sqlite3*)>& work, int waitMs = kWaitMs);
  // Tries again now to open it for writing, waiting at most `waitMs` for a lock; true when it
  // can be written.
  bool retryWriting(int waitMs = kWaitMs);

  static constexpr int kWaitMs = 5000;

 private:
  UserDatabase(std::string file, int waitMs, int startWaitMs)
      : m_file(std::move(file)), m_waitMs(waitMs), m_startWaitMs(startWaitMs) {}
  void openFile();
  // Copies what the damaged file holds into a fresh one that takes its place; `unsure`: the
  // file may be another program's (false, nothing done, when no row or table of ours is found).
  bool salvage(bool unsure);
  bool openForWriting(int& failure, int waitMs);
  void openForReading(DatabaseState state);

  std::string m_file;
  int m_waitMs, m_startWaitMs;
  sqlite3* m_db = nullptr;
  bool m_rowsUnread = false;
  DatabaseState m_state = DatabaseState::Unavailable;
  DatabaseOpening m_opening;
  std::string m_lastError;
};

// What the user is told after the database was opened, in the language `sprache` (1 German, 2
// English): what was set aside or repaired and where the old file is, or why it cannot be written
// now; empty when all is well.
std::string DatabaseNotice(const UserDatabase& db, int sprache);
// Why the database cannot be written now, in words for a message.
std::string DatabaseProblem(const UserDatabase& db, int sprache);

// Opens the database at `file` read-only for a reader beside a running program (a read-only
// folder and a write-ahead log without its index included); null with `error` when it is no
// regular file or cannot be opened. A missing file gives null and no error.
sqlite3* OpenUserDatabaseToRead(const std::string& file, std::string& error, int waitMs = UserDatabase::kWaitMs);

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

// Every row of `table` that can still be read, in rowid order: `row` gets a statement whose
// columns 1.. are `columns` (0 is the rowid). A damaged stretch of the table is stepped over to
// the next row that reads. False when a row could not be read (or the table not at all).
bool ReadRows(sqlite3* db, const char* table, const char* columns, const std::function<void(sqlite3_stmt*)>& row);

// Copies what `from` (a database of ours, of any version up to this one's) still reads into the
// database `to`, leaving out rows `to` has already (a merge); the numbers of new entries and
// sessions. False in `complete` when rows of `from` could not be read.
struct MergeCount {
  int entries = 0, sessions = 0, matches = 0;
  bool complete = true;
};
// `marker` names what is merged (a set-aside copy's file): it is noted in the same transaction,
// and a merge of a marker noted already adds nothing (a merge killed before its copy was marked).
std::optional<MergeCount> MergeUserDatabase(sqlite3* from, UserDatabase& to, const std::string& marker = {});
// Whether `marker` was merged into `db` already.
bool WasMerged(UserDatabase& db, const std::string& marker);

// For tests: called at each step of a salvage (after "written", "kept", before "replacing").
void SetSalvageStepHook(std::function<void(const char*)> hook);

// Copies of the database set aside by earlier runs (<file>.aside-*) that hold diary entries or
// sessions, and marks one as dealt with (renamed to <aside>.merged or <aside>.kept).
std::vector<std::string> SetAsideCopies(const std::string& file);
bool MarkSetAsideCopy(const std::string& aside, bool merged);

// A CSV field: quoted when it holds a comma, a quote or a line break, its quotes doubled; one that
// a spreadsheet would compute (beginning with =, +, -, @, a tab or a carriage return) is given a
// leading apostrophe, so it reads as the text it is.
std::string CsvField(const std::string& text);

}  // namespace sv
