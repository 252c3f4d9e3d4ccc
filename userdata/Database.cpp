#include "userdata/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>

#include "core/FileIo.h"
#include "core/Format.h"
#include "core/Meldungen.h"
#include "userdata/LeafPages.h"

namespace sv {

namespace {

namespace fs = std::filesystem;

// The tables of the user database, one row each: the schema step (version) that makes it, its
// columns as CREATE TABLE has them, and what the same step makes beside it (its indexes). A
// database of version N is brought up to date by the steps after its N-th, each in a
// transaction of its own with the version it reaches; a table that comes later is one more row.
// The salvage reads the rows of every table here from the file's pages by the columns' shape.
struct UserTable {
  const char* name;
  int version;
  const char* columns;
  const char* beside;
};
constexpr UserTable kUserTables[] = {
    // 1: the listening log.
    {"sessions", 1,
     "id INTEGER PRIMARY KEY, start INTEGER NOT NULL, end INTEGER, ended TEXT NOT NULL, title TEXT NOT NULL,"
     " notch INTEGER NOT NULL",
     ""},
    {"minutes", 1,
     "session INTEGER NOT NULL REFERENCES sessions(id), start INTEGER NOT NULL, seconds INTEGER NOT NULL,"
     " level_dba REAL, highest_dba REAL, dose_pa2h REAL NOT NULL",
     "CREATE INDEX minutes_by_time ON minutes(start); CREATE INDEX minutes_by_session ON minutes(session);"},
    // 2: the diary and the guided match's results.
    {"diary", 2,
     "id INTEGER PRIMARY KEY, at INTEGER NOT NULL, loudness INTEGER NOT NULL, annoyance INTEGER NOT NULL,"
     " survey1 INTEGER, survey2 INTEGER, survey3 INTEGER, survey4 INTEGER, note TEXT NOT NULL",
     "CREATE INDEX diary_by_time ON diary(at);"},
    {"matches", 2, "at INTEGER NOT NULL, ear INTEGER NOT NULL, hz REAL NOT NULL, low REAL, high REAL", ""},
    // 3: the course's progress: the weeks begun and read, the exercises done.
    {"course_lessons", 3, "week INTEGER NOT NULL, opened INTEGER NOT NULL, read INTEGER", ""},
    {"course_exercises", 3,
     "at INTEGER NOT NULL, kind TEXT NOT NULL, seconds INTEGER NOT NULL, completed INTEGER NOT NULL",
     "CREATE INDEX course_exercises_by_time ON course_exercises(at);"},
    // 4: what was merged in already (a set-aside copy, minutes kept beside the database), so
    // that a merge run twice adds nothing twice.
    {"merged", 4, "what TEXT PRIMARY KEY, at INTEGER NOT NULL", ""},
    // 5: the tinnitus assessments, one row per measure.
    {"assessment_measures", 5,
     "at INTEGER NOT NULL, ear INTEGER NOT NULL, headphones TEXT NOT NULL, volume_db REAL NOT NULL,"
     " measure TEXT NOT NULL, hz REAL NOT NULL, dbfs REAL, above REAL, category TEXT NOT NULL, seconds REAL",
     "CREATE INDEX assessment_measures_by_time ON assessment_measures(at);"},
};
constexpr int kSchemaVersion = [] {
  int v = 0;
  for (const UserTable& t : kUserTables) v = std::max(v, t.version);
  return v;
}();

// The SQL of schema step `version`.
std::string SchemaStep(int version) {
  std::string sql;
  for (const UserTable& t : kUserTables)
    if (t.version == version) sql += std::string("CREATE TABLE ") + t.name + "(" + t.columns + ");" + t.beside;
  return sql;
}

// Why a database could not be opened for writing.
enum class Failure { None, NotOurs, Damaged, Busy, NoRoom, Newer };

Failure Classified(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
      return Failure::None;
    case SQLITE_NOTADB:
      return Failure::NotOurs;
    case SQLITE_CORRUPT:
      return Failure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Failure::Busy;
    default:  // a full disk, a read-only file or folder, no room for the index of the write-ahead log
      return Failure::NoRoom;
  }
}

// The first column of the first row, and the result code of the step.
std::optional<std::string> Single(sqlite3* db, const char* sql, int* rc = nullptr) {
  Statement st(db, sql);
  const int step = st ? sqlite3_step(st.s) : sqlite3_errcode(db);
  if (rc) *rc = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
  if (step != SQLITE_ROW) return std::nullopt;
  return ColumnText(st.s, 0);
}

// Runs `sql` in one write transaction; SQLite's result code (nothing changed unless SQLITE_OK).
int InTransaction(sqlite3* db, const std::string& sql) {
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  return rc;
}

// Brings a database of version `from` up to this version's schema.
int Upgrade(sqlite3* db, int from) {
  for (int v = from; v < kSchemaVersion; ++v) {
    const int rc = InTransaction(db, SchemaStep(v + 1) + "PRAGMA user_version=" + std::to_string(v + 1) + ";");
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

// Whether the database holds every table of version `version`.
bool HasTablesOf(sqlite3* db, int version, int* rc) {
  std::string names = "''";
  int count = 0;
  for (const UserTable& t : kUserTables)
    if (t.version <= version) names += std::string(",'") + t.name + "'", ++count;
  const std::string sql = "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN (" + names + ")";
  return std::stoi(Single(db, sql.c_str(), rc).value_or("0")) == count;
}

// The file begins as every SQLite database does (or is empty, which SQLite takes as a new one).
bool LooksLikeSqlite(const std::string& file) {
  const auto head = ReadFileHead(file, 16);
  return head && (head->empty() || (head->size() == 16 && std::memcmp(head->data(), "SQLite format 3", 16) == 0));
}

bool IsRegularFile(const std::string& file, bool& exists) {
  struct stat st {};
  exists = ::stat(file.c_str(), &st) == 0;
  return exists && S_ISREG(st.st_mode);
}

// The database and its companions renamed to a free name `file` + `tag` + the time; the new
// name, or empty.
std::string RenameBeside(const std::string& file, const char* tag) {
  const std::string stamp = LocalTimeText(std::time(nullptr), "%Y%m%d-%H%M%S");
  std::string aside = file + tag + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = file + tag + stamp + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return {};
  for (const char* companion : {"-wal", "-shm"})
    if (fs::exists(file + companion, ec)) fs::rename(file + companion, aside + companion, ec);
  return aside;
}

void RemoveWithCompanions(const std::string& file) {
  std::error_code ec;
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) fs::remove(file + companion, ec);
}

// A URI naming the file, for the options only a URI can carry.
std::string FileUri(const std::string& file) {
  std::string uri = "file:";
  for (const unsigned char c : file) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += FormatC("%%%02X", c);
    }
  }
  return uri;
}

// Probes from which rowid on `table` reads again after a damaged stretch that begins after
// `after`: the seek of a rowid inside the damaged pages fails, one past them works. The first
// readable rowid bound (rows from there on read), or nullopt when nothing after reads.
std::optional<int64_t> NextReadable(sqlite3* db, const std::string& table, int64_t after) {
  const std::string sql = "SELECT rowid FROM " + table + " WHERE rowid >= ?1 ORDER BY rowid LIMIT 1";
  // 1: reads (a row or the end), 0: fails.
  auto reads = [&](int64_t from, bool& end) {
    Statement st(db, sql.c_str());
    if (!st) return false;
    sqlite3_bind_int64(st.s, 1, from);
    const int rc = sqlite3_step(st.s);
    end = rc == SQLITE_DONE;
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  };
  int64_t failing = after;
  for (int shift = 0; shift < 63; ++shift) {
    const int64_t step = int64_t{1} << shift;
    if (after > INT64_MAX - step) return std::nullopt;
    const int64_t probe = after + step;
    bool end = false;
    if (!reads(probe, end)) {
      failing = probe;
      continue;
    }
    if (end && step == 1) return std::nullopt;
    // The first rowid between the last failing probe and this one from which the table reads.
    int64_t working = probe;
    while (working - failing > 1) {
      const int64_t mid = failing + (working - failing) / 2;
      bool midEnd = false;
      (reads(mid, midEnd) ? working : failing) = mid;
    }
    return working;
  }
  return std::nullopt;
}

// The old rowid of a copied session to its new one (0: it was there already, so are its minutes).
using SessionMap = std::map<int64_t, int64_t>;

bool HasTable(sqlite3* db, const char* table) {
  Statement st(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ?");
  if (!st) return false;
  sqlite3_bind_text(st.s, 1, table, -1, SQLITE_STATIC);
  return sqlite3_step(st.s) == SQLITE_ROW && sqlite3_column_int(st.s, 0) == 1;
}

// Binds the columns 1..n of a read row to ?1..?n of `to`.
void BindSame(sqlite3_stmt* to, sqlite3_stmt* row, int n) {
  for (int i = 1; i <= n; ++i) sqlite3_bind_value(to, i, sqlite3_column_value(row, i));
}

// Inserts the bound statement's row unless `exists` (bound the same) finds it; true when inserted.
bool InsertNew(sqlite3_stmt* exists, sqlite3_stmt* insert, bool& ok) {
  bool found = false;
  if (exists) {
    const int rc = sqlite3_step(exists);
    found = rc == SQLITE_ROW;
    ok = ok && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    sqlite3_reset(exists);
  }
  bool inserted = false;
  if (!found) {
    inserted = sqlite3_step(insert) == SQLITE_DONE;
    ok = ok && inserted;
  }
  sqlite3_reset(insert);
  return inserted;
}

// The copy of every readable row of `from` into `to`, inside the caller's transaction; nullopt
// when `to` could not be written.
std::optional<MergeCount> MergeRows(sqlite3* from, sqlite3* to) {
  MergeCount count;
  bool ok = true;
  SessionMap sessions;
  if (HasTable(from, "sessions")) {
    Statement exists(to, "SELECT id FROM sessions WHERE start = ?1 AND title = ?4");
    Statement insert(to, "INSERT INTO sessions(start, end, ended, title, notch) VALUES(?1, ?2, ?3, ?4, ?5)");
    if (!exists || !insert) return std::nullopt;
    count.complete &= ReadRows(from, "sessions", "start, end, ended, title, notch, id", [&](sqlite3_stmt* row) {
      BindSame(exists.s, row, 4);
      int64_t id = 0;  // there already: neither it nor its minutes are copied
      const int rc = sqlite3_step(exists.s);
      sqlite3_reset(exists.s);
      if (rc != SQLITE_ROW) {
        BindSame(insert.s, row, 5);
        ok = ok && sqlite3_step(insert.s) == SQLITE_DONE;
        sqlite3_reset(insert.s);
        id = sqlite3_last_insert_rowid(to);
        ++count.sessions;
      }
      sessions[sqlite3_column_int64(row, 6)] = id;
    });
  }
  if (HasTable(from, "minutes")) {
    Statement insert(to,
                     "INSERT INTO minutes(session, start, seconds, level_dba, highest_dba, dose_pa2h)"
                     " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    Statement orphan(to, "INSERT INTO sessions(start, ended, title, notch) VALUES(?1, 'not ended', '', 0)");
    if (!insert || !orphan) return std::nullopt;
    count.complete &=
        ReadRows(from, "minutes", "session, start, seconds, level_dba, highest_dba, dose_pa2h", [&](sqlite3_stmt* row) {
          const int64_t old = sqlite3_column_int64(row, 1);
          auto it = sessions.find(old);
          if (it == sessions.end()) {
            // Its session's row was lost: the minute is kept under a session of its own, so the
            // week's dose still counts it.
            sqlite3_bind_int64(orphan.s, 1, sqlite3_column_int64(row, 2));
            ok = ok && sqlite3_step(orphan.s) == SQLITE_DONE;
            sqlite3_reset(orphan.s);
            it = sessions.emplace(old, sqlite3_last_insert_rowid(to)).first;
            ++count.sessions;
          }
          if (it->second == 0) return;
          BindSame(insert.s, row, 6);
          sqlite3_bind_int64(insert.s, 1, it->second);
          ok = ok && sqlite3_step(insert.s) == SQLITE_DONE;
          sqlite3_reset(insert.s);
        });
  }
  if (HasTable(from, "diary")) {
    Statement exists(to, "SELECT 1 FROM diary WHERE at = ?1 AND loudness = ?2 AND annoyance = ?3 AND note IS ?8");
    Statement insert(to,
                     "INSERT INTO diary(at, loudness, annoyance, survey1, survey2, survey3, survey4, note)"
                     " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!exists || !insert) return std::nullopt;
    count.complete &= ReadRows(from, "diary", "at, loudness, annoyance, survey1, survey2, survey3, survey4, note",
                               [&](sqlite3_stmt* row) {
                                 BindSame(exists.s, row, 8);
                                 BindSame(insert.s, row, 8);
                                 if (InsertNew(exists.s, insert.s, ok)) ++count.entries;
                               });
  }
  if (HasTable(from, "matches")) {
    Statement exists(to, "SELECT 1 FROM matches WHERE at = ?1 AND ear = ?2 AND hz = ?3");
    Statement insert(to, "INSERT INTO matches(at, ear, hz, low, high) VALUES(?1, ?2, ?3, ?4, ?5)");
    if (!exists || !insert) return std::nullopt;
    count.complete &= ReadRows(from, "matches", "at, ear, hz, low, high", [&](sqlite3_stmt* row) {
      BindSame(exists.s, row, 5);
      BindSame(insert.s, row, 5);
      if (InsertNew(exists.s, insert.s, ok)) ++count.matches;
    });
  }
  if (!ok) return std::nullopt;
  return count;
}

// The columns of a table as the salvage copies them: its shape as its records hold it (see
// LeafPages.h) and the names of its columns but an integer primary key (which is the rowid).
struct TableCopy {
  std::string name, shape, columns;
};

// Every table's copy, taken from the schema itself (made once in memory).
const std::vector<TableCopy>& Copies() {
  static const std::vector<TableCopy> copies = [] {
    std::vector<TableCopy> all;
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    Upgrade(db, 0);
    for (const UserTable& t : kUserTables) {
      struct Column {
        std::string name, type;
        bool notNull, key;
      };
      std::vector<Column> columns;
      Statement st(db, (std::string("PRAGMA table_info(") + t.name + ")").c_str());
      while (st && sqlite3_step(st.s) == SQLITE_ROW)
        columns.push_back({ColumnText(st.s, 1), ColumnText(st.s, 2), sqlite3_column_int(st.s, 3) != 0,
                           sqlite3_column_int(st.s, 5) != 0});
      const auto keys = std::count_if(columns.begin(), columns.end(), [](const Column& c) { return c.key; });
      TableCopy copy{t.name, "", ""};
      for (const Column& c : columns) {
        if (c.key && keys == 1 && c.type == "INTEGER") {
          copy.shape += 'K';
          continue;
        }
        const char kind = c.type == "INTEGER" ? 'I' : c.type == "REAL" ? 'R' : c.type == "TEXT" ? 'T' : 'B';
        copy.shape += c.notNull ? kind : static_cast<char>(std::tolower(kind));
        copy.columns += (copy.columns.empty() ? "" : ", ") + c.name;
      }
      all.push_back(std::move(copy));
    }
    CloseDatabase(db);
    return all;
  }();
  return copies;
}

std::function<void(const char*)>& SalvageHook() {
  static std::function<void(const char*)> hook;
  return hook;
}
void SalvageStep(const char* step) {
  if (SalvageHook()) SalvageHook()(step);
}

// The copy a salvage has made whole and synced, before it takes the database's place.
std::string SalvageFile(const std::string& file) { return file + ".salvage"; }

// The file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& file) {
  const int fd = OpenRegularFileFd(file);
  std::string bytes;
  if (fd < 0) return bytes;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

bool SyncPath(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}
bool SyncFolderOf(const std::string& file) { return SyncPath(fs::path(file).parent_path().string(), true); }

// The lock beside the database that lets one salvage run at a time (an advisory lock on
// <file>.lock, let go when the process ends however it ends); waited for up to 30 s.
class SalvageLock {
 public:
  explicit SalvageLock(const std::string& file) {
    m_fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    for (int i = 0; m_fd >= 0 && i < 1500; ++i) {
      if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_held = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      ::usleep(20000);
    }
  }
  ~SalvageLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  SalvageLock(const SalvageLock&) = delete;
  SalvageLock& operator=(const SalvageLock&) = delete;
  explicit operator bool() const { return m_held; }

 private:
  int m_fd = -1;
  bool m_held = false;
};

// What a salvage read.
struct SalvageCount {
  std::map<std::string, int64_t> rows;  // by table
  int64_t entries = 0, sessions = 0;
  bool complete = true;  // every page that may hold rows was read
  bool newer = false;    // a newer version's file
  bool ours = false;     // rows or the schema of ours
};

bool BindCell(sqlite3_stmt* st, int i, const CellValue& v) {
  switch (v.kind) {
    case CellValue::Null:
      return sqlite3_bind_null(st, i) == SQLITE_OK;
    case CellValue::Integer:
      return sqlite3_bind_int64(st, i, v.integer) == SQLITE_OK;
    case CellValue::Real:
      return sqlite3_bind_double(st, i, v.real) == SQLITE_OK;
    case CellValue::Text:
      return sqlite3_bind_text(st, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    case CellValue::Blob:
      return sqlite3_bind_blob(st, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }
  return false;
}

// Every row the file still holds, in a database in memory of this version's schema: the rows
// SQLite reads through the b-trees, and those the leaf pages hold that it cannot reach, each
// under its rowid. Null only when memory fails.
sqlite3* ReadableCopy(const std::string& file, SalvageCount& count) {
  sqlite3* copy = nullptr;
  if (sqlite3_open(":memory:", &copy) != SQLITE_OK || Upgrade(copy, 0) != SQLITE_OK) {
    CloseDatabase(copy);
    return nullptr;
  }
  std::vector<TableShape> shapes;
  for (const TableCopy& t : Copies()) shapes.push_back({t.name, t.shape});
  const LeafTables leaves = ReadLeafTables(FileBytes(file), FileBytes(file + "-wal"), shapes);
  count.complete = leaves.complete();
  if (leaves.userVersion && *leaves.userVersion > kSchemaVersion) count.newer = true;
  for (const std::string& name : leaves.schemaTables) {
    const bool known = name.rfind("sqlite_", 0) == 0 || std::any_of(std::begin(kUserTables), std::end(kUserTables),
                                                                    [&](const UserTable& t) { return name == t.name; });
    count.newer = count.newer || !known;  // a table this version does not know
    count.ours = count.ours || name == kUserTables[0].name;
  }
  std::string error;
  sqlite3* from = OpenUserDatabaseToRead(file, error, 0);
  if (from) {
    int rc = SQLITE_OK;
    const auto version = Single(from, "PRAGMA user_version", &rc);
    if (version && std::atoll(version->c_str()) > kSchemaVersion) count.newer = true;
  }
  bool ok = sqlite3_exec(copy, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const TableCopy& t : Copies()) {
    std::string places = "?1";
    const auto columns = static_cast<int>(std::count(t.columns.begin(), t.columns.end(), ',')) + 1;
    for (int i = 2; i <= columns + 1; ++i) places += ",?" + std::to_string(i);
    Statement insert(copy,
                     ("INSERT OR IGNORE INTO " + t.name + "(rowid, " + t.columns + ") VALUES(" + places + ")").c_str());
    if (!insert) {
      ok = false;
      continue;
    }
    auto step = [&] {
      ok = ok && sqlite3_step(insert.s) == SQLITE_DONE;
      sqlite3_reset(insert.s);
    };
    if (from && HasTable(from, t.name.c_str()))
      ReadRows(from, t.name.c_str(), t.columns.c_str(), [&](sqlite3_stmt* row) {
        for (int i = 0; i <= columns; ++i) sqlite3_bind_value(insert.s, i + 1, sqlite3_column_value(row, i));
        step();
      });
    if (const auto it = leaves.rows.find(t.name); it != leaves.rows.end()) {
      count.ours = true;
      for (const LeafRow& row : it->second) {
        sqlite3_bind_int64(insert.s, 1, row.rowid);
        int place = 2;
        for (std::size_t i = 0; i < t.shape.size(); ++i) {
          if (t.shape[i] == 'K') continue;
          ok = ok && (i < row.values.size() ? BindCell(insert.s, place, row.values[i])
                                            : sqlite3_bind_null(insert.s, place) == SQLITE_OK);
          ++place;
        }
        step();
      }
    }
  }
  CloseDatabase(from);
  if (ok) ok = sqlite3_exec(copy, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const TableCopy& t : Copies()) {
    int rc = SQLITE_OK;
    count.rows[t.name] =
        std::atoll(Single(copy, ("SELECT count(*) FROM " + t.name).c_str(), &rc).value_or("0").c_str());
    ok = ok && rc == SQLITE_OK;
  }
  count.entries = count.rows["diary"];
  count.sessions = count.rows["sessions"];
  for (const auto& [table, rows] : count.rows) count.ours = count.ours || rows > 0;
  if (!ok) {
    CloseDatabase(copy);
    return nullptr;
  }
  return copy;
}

// Writes the copy to `target` (through <target>-new, renamed once it is whole): every step's
// result checked, the file read back and counted against the copy, file and folder synced.
bool WriteSalvage(sqlite3* copy, const SalvageCount& count, const std::string& target, std::string& error) {
  const std::string fresh = target + "-new";
  RemoveWithCompanions(fresh);
  bool ok = false;
  {
    Statement vacuum(copy, "VACUUM INTO ?1");
    if (vacuum) {
      sqlite3_bind_text(vacuum.s, 1, fresh.c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(vacuum.s) == SQLITE_DONE;
      if (!ok) error = sqlite3_errmsg(copy);
    }
  }
  if (ok) {
    sqlite3* back = nullptr;
    ok = sqlite3_open_v2(fresh.c_str(), &back, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    int rc = SQLITE_OK;
    ok = ok && Single(back, "PRAGMA integrity_check", &rc) == "ok" &&
         Single(back, "PRAGMA user_version", &rc) == std::to_string(kSchemaVersion);
    for (const auto& [table, rows] : count.rows)
      ok = ok && Single(back, ("SELECT count(*) FROM " + table).c_str(), &rc) == std::to_string(rows);
    CloseDatabase(back);
    if (!ok && error.empty()) error = "the repaired copy does not read back whole";
  }
  SalvageStep("written");
  ok = ok && SyncPath(fresh, false);
  ok = ok && ::rename(fresh.c_str(), target.c_str()) == 0 && SyncFolderOf(target);
  if (!ok) {
    if (error.empty()) error = std::strerror(errno);
    RemoveWithCompanions(fresh);
  }
  return ok;
}

// A name beside `file` for the damaged original that no file has: file + tag + the time.
std::string FreeNameBeside(const std::string& file, const char* tag) {
  const std::string stamp = LocalTimeText(std::time(nullptr), "%Y%m%d-%H%M%S");
  std::string name = file + tag + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
    name = file + tag + stamp + "-" + std::to_string(n);
  return name;
}

// Puts the salvage's whole copy in the database's place. The damaged original (and its log)
// is kept first under .damaged-<time> by a second name (a hard link; where the file system has
// none, by renaming), so at every moment one of the two names holds it; its log is moved away
// before the copy comes, so it is never applied to the copy. Each step can be run again after a
// kill: a leftover copy is finished at the next start.
bool FinishSalvage(const std::string& file, std::string& kept) {
  std::error_code ec;
  const std::string wal = file + "-wal";
  if (fs::exists(file, ec)) {
    kept = FreeNameBeside(file, ".damaged-");
    if (::link(file.c_str(), kept.c_str()) != 0 && ::rename(file.c_str(), kept.c_str()) != 0) return false;
    SalvageStep("kept");
    if (fs::exists(wal, ec) && ::rename(wal.c_str(), (kept + "-wal").c_str()) != 0) return false;
    if (!SyncFolderOf(file)) return false;
  } else if (fs::exists(wal, ec)) {
    // The log of an original already kept: never applied to the copy.
    if (::rename(wal.c_str(), FreeNameBeside(file, ".damaged-log-").c_str()) != 0) return false;
  }
  fs::remove(file + "-shm", ec);
  SalvageStep("replacing");
  if (::rename(SalvageFile(file).c_str(), file.c_str()) != 0) return false;
  return SyncFolderOf(file);
}

}  // namespace

void SetSalvageStepHook(std::function<void(const char*)> hook) { SalvageHook() = std::move(hook); }

std::string UserDatabaseFile(const std::string& dataFolder) {
  return dataFolder.empty() ? dataFolder : dataFolder + "/listening.sqlite";
}

std::shared_ptr<UserDatabase> UserDatabase::open(const std::string& file, int waitMs, int startWaitMs) {
  std::shared_ptr<UserDatabase> db(new UserDatabase(file, waitMs, startWaitMs));
  db->openFile();
  return db;
}

std::shared_ptr<UserDatabase> UserDatabase::openAlone(const std::string& file, std::string& error) {
  auto db = open(file);
  if (db->state() == DatabaseState::Unavailable)
    error = "cannot use a database at " + file + (db->lastError().empty() ? "" : ": " + db->lastError());
  return db;
}

std::shared_ptr<UserDatabase> UserDatabase::openToRead(const std::string& file) {
  std::shared_ptr<UserDatabase> db(new UserDatabase(file, kWaitMs, kWaitMs));
  db->openForReading(DatabaseState::ReadOnly);
  return db;
}

UserDatabase::~UserDatabase() { CloseDatabase(m_db); }

void UserDatabase::openFile() {
  if (m_file.empty()) return;
  std::error_code ec;
  fs::create_directories(fs::path(m_file).parent_path(), ec);
  bool exists = false;
  if (!IsRegularFile(m_file, exists) && exists) {
    m_lastError = m_file + " is not a regular file";
    return;  // a FIFO, a device or a folder is left as it is
  }
  // A copy a killed salvage made whole, whose original was already kept aside.
  if (!exists && fs::exists(SalvageFile(m_file), ec)) {
    SalvageLock lock(m_file);
    if (lock && !fs::exists(m_file, ec)) FinishSalvage(m_file, m_opening.damagedKept);
  }
  int failure = 0;
  if (exists && !LooksLikeSqlite(m_file)) {
    failure = static_cast<int>(Failure::NotOurs);
  } else if (openForWriting(failure, m_startWaitMs)) {
    // A salvage's copy beside a database that reads: kept as a copy to bring back.
    if (fs::exists(SalvageFile(m_file), ec)) {
      SalvageLock lock(m_file);
      if (lock && fs::exists(SalvageFile(m_file), ec))
        fs::rename(SalvageFile(m_file), FreeNameBeside(m_file, ".aside-"), ec);
    }
    return;
  }
  switch (static_cast<Failure>(failure)) {
    case Failure::NotOurs:
      // A file whose pages hold rows of ours is damaged, not another program's.
      if (salvage(true)) return;
      // Some other program's database: kept as it was, a fresh one of ours in its place.
      m_opening.setAside = RenameBeside(m_file, ".aside-");
      if (!m_opening.setAside.empty() && openForWriting(failure, m_startWaitMs)) return;
      break;
    case Failure::Damaged:
      salvage(false);
      return;
    case Failure::Busy:
      return openForReading(DatabaseState::Busy);
    case Failure::Newer:
      return openForReading(DatabaseState::Newer);
    case Failure::NoRoom:
    case Failure::None:
      break;
  }
  openForReading(DatabaseState::NoRoom);
}

bool UserDatabase::salvage(bool unsure) {
  // One salvage at a time: a second waits for the first and then finds its work done.
  SalvageLock lock(m_file);
  if (!lock) {
    // Another program salvages it still: read what reads, set nothing aside.
    openForReading(DatabaseState::Busy);
    return true;
  }
  // Another salvage may have repaired it meanwhile.
  int failure = 0;
  if (LooksLikeSqlite(m_file) && openForWriting(failure, m_startWaitMs)) return true;
  std::error_code ec;
  RemoveWithCompanions(SalvageFile(m_file) + "-new");
  SalvageCount count;
  sqlite3* copy = ReadableCopy(m_file, count);
  if (!copy) {
    openForReading(DatabaseState::NoRoom);
    return true;
  }
  if (unsure && !count.ours) {
    CloseDatabase(copy);
    return false;
  }
  auto readFromCopy = [&](DatabaseState state) {
    CloseDatabase(m_db);
    m_db = copy;
    m_state = state;
    m_rowsUnread = !count.complete;
  };
  m_opening.salvageIncomplete = !count.complete;
  m_opening.salvagedEntries = count.entries;
  m_opening.salvagedSessions = count.sessions;
  // A newer version's file is read from memory and never rewritten.
  if (count.newer) {
    readFromCopy(DatabaseState::Newer);
    return true;
  }
  // A copy a killed run made whole is put in place; otherwise this one is written, checked
  // against what was read, and synced before anything is replaced.
  const bool ready = fs::exists(SalvageFile(m_file), ec) || WriteSalvage(copy, count, SalvageFile(m_file), m_lastError);
  if (!ready || !FinishSalvage(m_file, m_opening.damagedKept)) {
    m_opening.repairPending = true;
    if (m_lastError.empty()) m_lastError = "the repaired copy could not be written";
    readFromCopy(DatabaseState::NoRoom);
    return true;
  }
  CloseDatabase(copy);
  m_opening.repairPending = false;
  if (!openForWriting(failure, m_startWaitMs)) openForReading(DatabaseState::NoRoom);
  return true;
}

bool UserDatabase::openForWriting(int& failure, int waitMs) {
  auto fail = [&](Failure why, sqlite3* db) {
    failure = static_cast<int>(why);
    if (db && m_lastError.empty()) m_lastError = sqlite3_errmsg(db);
    CloseDatabase(db);
    return false;
  };
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(m_file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(Classified(rc), db);
  sqlite3_busy_timeout(db, waitMs);
  // Read first: a file that is not ours is left as it was, not switched to our journal.
  const auto check = Single(db, "PRAGMA quick_check", &rc);
  if (rc != SQLITE_OK) return fail(Classified(rc), db);
  if (check != "ok") return fail(Failure::Damaged, db);
  const int version = std::stoi(Single(db, "PRAGMA user_version", &rc).value_or("0"));
  if (rc != SQLITE_OK) return fail(Classified(rc), db);
  const int all = std::stoi(Single(db, "SELECT count(*) FROM sqlite_master", &rc).value_or("0"));
  if (rc != SQLITE_OK) return fail(Classified(rc), db);
  if (version > kSchemaVersion) {
    // A newer version of ours keeps at least the tables of this one.
    const bool ours = HasTablesOf(db, kSchemaVersion, &rc);
    return fail(ours ? Failure::Newer : Failure::NotOurs, db);
  }
  if (version < 0 || (all > 0 && !HasTablesOf(db, version, &rc)) || (version == 0 && all > 0))
    return fail(Failure::NotOurs, db);
  const auto mode = Single(db, "PRAGMA journal_mode=WAL", &rc);
  if (rc != SQLITE_OK || mode != "wal") return fail(rc != SQLITE_OK ? Classified(rc) : Failure::NoRoom, db);
  // One rule for every write: in write-ahead mode FULL costs one sync of the log per transaction
  // (a minute of listening, a diary entry), and a power cut then keeps every entry the window
  // said was saved.
  sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
  rc = Upgrade(db, version);
  if (rc != SQLITE_OK) return fail(Classified(rc), db);
  // Someone holding the write lock: read now, write later.
  rc = sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(Classified(rc), db);
  CloseDatabase(m_db);
  sqlite3_busy_timeout(db, m_waitMs);
  m_db = db;
  m_state = DatabaseState::Writable;
  m_lastError.clear();
  return true;
}

void UserDatabase::openForReading(DatabaseState state) {
  std::string error;
  CloseDatabase(m_db);
  m_rowsUnread = false;
  m_db = OpenUserDatabaseToRead(m_file, error, m_startWaitMs);
  int rc = SQLITE_OK;
  std::error_code ec;
  const auto check = m_db ? Single(m_db, "PRAGMA quick_check", &rc) : std::nullopt;
  const int failure = rc & 0xff;
  bool exists = false;
  // A damaged file (or one SQLite cannot open, a lock aside) is read from a copy in memory of
  // every row its pages still hold.
  if (IsRegularFile(m_file, exists) &&
      (m_db ? failure == SQLITE_CORRUPT || failure == SQLITE_NOTADB || (rc == SQLITE_OK && check != "ok")
            : fs::file_size(m_file, ec) > 0 && !ec)) {
    SalvageCount count;
    if (sqlite3* copy = ReadableCopy(m_file, count); copy && count.ours) {
      CloseDatabase(m_db);
      m_db = copy;
      m_rowsUnread = !count.complete;
      error.clear();
    } else {
      CloseDatabase(copy);
    }
  }
  m_state = m_db ? state : DatabaseState::Unavailable;
  if (!error.empty()) m_lastError = error;
}

bool UserDatabase::retryWriting(int waitMs) {
  if (m_state == DatabaseState::Writable) return true;
  if (m_file.empty()) return false;
  if (m_state != DatabaseState::Busy && m_state != DatabaseState::NoRoom && m_state != DatabaseState::Unavailable)
    return false;  // a newer version's stays read-only
  bool exists = false;
  if (!IsRegularFile(m_file, exists) && exists) return false;
  // A damaged file whose copy found no room: the repair is tried again.
  if (m_opening.repairPending) return salvage(false) && writable();
  int failure = 0;
  const bool hadFile = exists;
  if (hadFile && !LooksLikeSqlite(m_file)) return false;
  // Only a database of ours that can now be written is taken; nothing is set aside while running.
  if (openForWriting(failure, waitMs)) return true;
  if (!m_db) openForReading(m_state);
  return false;
}

bool UserDatabase::write(const std::function<bool(sqlite3*)>& work, int waitMs) {
  // Tried again first when it could not be written: the listening log asks once a minute, the
  // diary when the user saves.
  if (m_state != DatabaseState::Writable) {
    if (!retryWriting(waitMs)) {
      if (m_lastError.empty()) m_lastError = "the database cannot be written";
      return false;
    }
  }
  sqlite3_busy_timeout(m_db, waitMs);
  int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  bool done = rc == SQLITE_OK && work(m_db);
  if (done) rc = sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr);
  if (!done || rc != SQLITE_OK) {
    if (rc == SQLITE_OK) rc = sqlite3_extended_errcode(m_db);
    m_lastError = sqlite3_errmsg(m_db);
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    const Failure why = Classified(rc);
    if (why == Failure::Busy) m_state = DatabaseState::Busy;
    if (why == Failure::NoRoom && (rc & 0xff) != SQLITE_CONSTRAINT && (rc & 0xff) != SQLITE_ERROR &&
        (rc & 0xff) != SQLITE_MISUSE)
      m_state = DatabaseState::NoRoom;
    sqlite3_busy_timeout(m_db, m_waitMs);
    return false;
  }
  sqlite3_busy_timeout(m_db, m_waitMs);
  m_lastError.clear();
  return true;
}

std::string DatabaseProblem(const UserDatabase& db, int sprache) {
  switch (db.state()) {
    case DatabaseState::Busy:
      return std::string(text::kGrundGesperrt.in(sprache));
    case DatabaseState::Newer:
      return std::string(text::kGrundNeuer.in(sprache));
    case DatabaseState::Unavailable:
      return std::string(text::kGrundNichtNutzbar.in(sprache));
    case DatabaseState::NoRoom:
    case DatabaseState::ReadOnly:
    case DatabaseState::Writable:  // a write that failed all the same: a full disk, most likely
      break;
  }
  return std::string(text::kGrundKeinPlatz.in(sprache));
}

std::string DatabaseNotice(const UserDatabase& db, int sprache) {
  std::string notice;
  auto add = [&](const std::string& line) { notice += (notice.empty() ? "" : "\n\n") + line; };
  if (!db.opening().setAside.empty()) add(mitPfad(text::kMeldungDatenbankBeiseite.in(sprache), db.opening().setAside));
  const DatabaseOpening& o = db.opening();
  auto counted = [&](std::string_view text) { return mitZahl(mitZahl(text, o.salvagedEntries), o.salvagedSessions); };
  const std::string_view whole =
      (o.salvageIncomplete ? text::kMeldungDatenbankTeilweise : text::kMeldungDatenbankVollstaendig).in(sprache);
  if (!o.damagedKept.empty())
    add(mitPfad(text::kMeldungDatenbankRepariert.in(sprache), o.damagedKept) +
        counted(text::kMeldungDatenbankUebernommen.in(sprache)) + std::string(whole));
  if (o.repairPending)
    add(counted(mitPfad(text::kMeldungDatenbankNichtRepariert.in(sprache), DatabaseProblem(db, sprache))) +
        std::string(whole));
  if (db.state() == DatabaseState::Newer) add(std::string(text::kMeldungDatenbankNeuer.in(sprache)));
  if ((db.state() == DatabaseState::Busy || db.state() == DatabaseState::NoRoom ||
       db.state() == DatabaseState::Unavailable) &&
      !db.file().empty() && !o.repairPending)
    add(mitPfad(text::kMeldungDatenbankNichtSchreibbar.in(sprache), DatabaseProblem(db, sprache)));
  return notice;
}

sqlite3* OpenUserDatabaseToRead(const std::string& file, std::string& error, int waitMs) {
  bool exists = false;
  if (!IsRegularFile(file, exists)) {
    if (exists) error = file + ": not a regular file";
    return nullptr;
  }
  // Readable as it is (beside a running program, with its write-ahead log), or, where the
  // index of the log cannot be made (a read-only folder), as the file holds it.
  auto tryOpen = [&](const std::string& name, int flags) -> sqlite3* {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, waitMs);
      Single(db, "SELECT count(*) FROM sqlite_master", &rc);
    }
    if (rc == SQLITE_OK) return db;
    error = file + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    CloseDatabase(db);
    return nullptr;
  };
  if (sqlite3* db = tryOpen(file, SQLITE_OPEN_READONLY)) return error.clear(), db;
  if (sqlite3* db = tryOpen(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI))
    return error.clear(), db;
  return nullptr;
}

void CloseDatabase(sqlite3* db) { sqlite3_close_v2(db); }

Statement::Statement(sqlite3* db, const char* sql) {
  if (db) sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
}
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

bool ReadRows(sqlite3* db, const char* table, const char* columns, const std::function<void(sqlite3_stmt*)>& row) {
  const std::string sql =
      std::string("SELECT rowid, ") + columns + " FROM " + table + " WHERE rowid >= ?1 ORDER BY rowid";
  bool complete = true;
  int64_t from = INT64_MIN;
  for (;;) {
    Statement st(db, sql.c_str());
    if (!st) return false;
    sqlite3_bind_int64(st.s, 1, from);
    int rc = SQLITE_ROW;
    int64_t last = from;
    bool any = false;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
      last = sqlite3_column_int64(st.s, 0);
      any = true;
      row(st.s);
    }
    if (rc == SQLITE_DONE) return complete;
    complete = false;
    // The row after `last` (or the first) sits in a damaged stretch: on from the next that reads.
    // Our rowids begin at 1.
    const auto next = NextReadable(db, table, any ? last : std::max<int64_t>(from, 1) - 1);
    if (!next || *next <= from) return false;
    from = *next;
  }
}

std::optional<MergeCount> MergeUserDatabase(sqlite3* from, UserDatabase& to, const std::string& marker) {
  std::optional<MergeCount> count;
  const bool written = to.write([&](sqlite3* db) {
    if (!marker.empty()) {
      Statement note(db, "INSERT OR IGNORE INTO merged(what, at) VALUES(?1, ?2)");
      if (!note) return false;
      sqlite3_bind_text(note.s, 1, marker.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(note.s, 2, static_cast<int64_t>(std::time(nullptr)));
      if (sqlite3_step(note.s) != SQLITE_DONE) return false;
      if (sqlite3_changes(db) == 0) return (count = MergeCount{}).has_value();  // merged before
    }
    return (count = MergeRows(from, db)).has_value();
  });
  if (!written) return std::nullopt;
  return count;
}

bool WasMerged(UserDatabase& db, const std::string& marker) {
  Statement st(db.handle(), "SELECT 1 FROM merged WHERE what = ?1");
  if (!st) return false;
  sqlite3_bind_text(st.s, 1, marker.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(st.s) == SQLITE_ROW;
}

std::vector<std::string> SetAsideCopies(const std::string& file) {
  std::vector<std::string> copies;
  const fs::path path(file);
  const std::string prefix = path.filename().string() + ".aside-";
  std::error_code ec;
  for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || name.find_first_of(".", prefix.size()) != std::string::npos ||
        name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal"))
      continue;
    std::string error;
    sqlite3* db = OpenUserDatabaseToRead(it->path().string(), error);
    int rows = 0;
    for (const char* table : {"diary", "sessions"})
      if (db && HasTable(db, table)) ReadRows(db, table, "1", [&](sqlite3_stmt*) { ++rows; });
    CloseDatabase(db);
    if (rows > 0) copies.push_back(it->path().string());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

bool MarkSetAsideCopy(const std::string& aside, bool merged) {
  const std::string marked = aside + (merged ? ".merged" : ".kept");
  std::error_code ec;
  fs::rename(aside, marked, ec);
  if (ec) return false;
  for (const char* companion : {"-wal", "-shm"})
    if (fs::exists(aside + companion, ec)) fs::rename(aside + companion, marked + companion, ec);
  return true;
}

std::string CsvField(const std::string& text) {
  // A leading character a spreadsheet reads as a formula gets an apostrophe before it.
  const bool formula = !text.empty() && std::strchr("=+-@\t\r", text[0]) != nullptr;
  if (!formula && text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = formula ? "\"'" : "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace sv
