// The listening log: every second of sound the program played, kept in an SQLite database in
// the user's data folder. Sessions (start, end, how they ended, the setting's title, notch on or
// off) and, per minute of sound, the level and the listening dose. Written with a write-ahead
// log, one minute at a time, so a crash loses at most the open minute; the week's dose is read
// from it, so it outlives the program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "userdata/Database.h"

struct sqlite3;

namespace sv {

// How a listening session ended.
enum class SessionEnd {
  Stopped,     // the Stop button (or a new start, an export)
  Finished,    // a timed session ran out
  OutputLost,  // the sound device went away
  Closed,      // the program was closed while it played
};
// The words the log keeps for it: "stopped", "finished", "output lost", "closed"; a session the
// program never ended (it was killed) reads "not ended".
const char* SessionEndWord(SessionEnd how);
inline constexpr const char* kNotEnded = "not ended";

// The log in a data folder (the user's: UserDataFolder()): <folder>/listening.sqlite; empty
// when the folder is unknown.
std::string ListeningLogFile(const std::string& dataFolder);

// One session as the log has it. Times are Unix seconds.
struct LoggedSession {
  int64_t id = 0;
  int64_t start = 0;
  std::optional<int64_t> end;
  std::string ended = kNotEnded;
  std::string title;
  bool notch = false;
  int seconds = 0;                   // seconds of sound
  std::optional<double> averageDbA;  // energy average over its seconds (silence counts as nothing)
  std::optional<double> highestDbA;  // the loudest second
  double dosePa2h = 0;
};

class ListeningLog {
 public:
  // Writes into the program's user database (`db`, shared with the diary).
  explicit ListeningLog(std::shared_ptr<UserDatabase> db);
  // Opens the database at `file` for this log alone (tools and tests): `log` is empty only when
  // nothing can be read or written there (`error` says why).
  struct Opened {
    std::unique_ptr<ListeningLog> log;
    std::string setAside;
    std::string error;
  };
  static Opened open(const std::string& file);
  ~ListeningLog();
  ListeningLog(const ListeningLog&) = delete;
  ListeningLog& operator=(const ListeningLog&) = delete;

  // A session begins: its row is written at once, so a crash leaves it "not ended".
  void beginSession(int64_t start, const std::string& title, bool notch);
  // One second of sound of the open session at the louder ear's estimated level in dB(A)
  // (nullopt: silence). Written a minute at a time.
  void addSecond(int64_t at, std::optional<double> dBA);
  // The open minute written and the session closed.
  void endSession(int64_t end, SessionEnd how);
  bool sessionOpen() const { return m_open; }

  // The sound exposure in Pa^2 h since `from` (Unix seconds), what is not written yet included
  // (in memory, and in side files of runs before).
  double exposureSince(int64_t from) const;
  // Every session written, oldest first.
  std::vector<LoggedSession> sessions() const;
  // The last write failed (disk full, a lock, a read-only folder): what could not be written is
  // kept in memory and written with the next minute that can be.
  const std::string& writeError() const { return m_writeError; }
  // Minutes waiting in memory for the database.
  std::size_t unwrittenMinutes() const;
  // Where what waits is kept beside the database while it cannot be written (another program's
  // lock, a full disk), so that it outlives the program: <file>.unwritten-<pid>-<n>, merged into
  // the database by the next log that can write it. Empty when nothing waits there; false from
  // keptBeside() when it could not be written either (what waits is then lost at exit).
  const std::string& sideFile() const { return m_sideFile; }
  bool keptBeside() const { return m_keptBeside; }
  UserDatabase& database() const { return *m_db; }

  // How long a minute's write waits for another program's lock: the next minute tries again.
  static constexpr int kWaitMs = 100;

 private:
  bool flush();
  void keepBeside();
  void mergeSideFiles();

  std::shared_ptr<UserDatabase> m_db;
  struct Minute {
    int64_t start = 0;
    int seconds = 0;
    double exposure = 0;  // Pa^2 h
    std::optional<double> highest;
  } m_minute;
  // Sessions with something not written yet, oldest first; the last is the open one while a
  // session runs.
  struct Pending {
    int64_t id = 0;  // its row, 0 before it is written
    int64_t start = 0;
    std::string title;
    bool notch = false;
    std::optional<int64_t> end;
    SessionEnd how = SessionEnd::Stopped;
    std::vector<Minute> minutes;
  };
  std::vector<Pending> m_pending;
  // Writes the sessions and minutes of `pending` (their rows' ids into `ids`).
  static bool writePending(sqlite3* db, const std::vector<Pending>& pending, std::vector<int64_t>* ids);
  bool m_open = false;
  struct Written {
    int64_t from = 0;
    double exposure = 0;  // Pa^2 h of the minutes written since `from`
  };
  mutable std::optional<Written> m_written;
  std::string m_writeError;
  std::string m_sideFile;
  bool m_keptBeside = true;
  std::vector<Minute> m_beside;  // minutes in other runs' side files, not in the database yet
};

// Every session of an open database that can be read, oldest first; `complete` false when rows
// could not be read.
std::vector<LoggedSession> ListeningSessions(sqlite3* db, bool* complete = nullptr);
// The sound exposure in Pa^2 h of the minutes written since `from` (Unix seconds).
double WrittenExposureSince(sqlite3* db, int64_t from);

// Every session of the log at `file`, read without changing it (a running program may be writing
// it); nullopt with `error` when it cannot be read as a listening log. A missing file has none. A
// damaged log gives what reads, with `error` saying that rows are missing.
std::optional<std::vector<LoggedSession>> ReadListeningLog(const std::string& file, std::string& error);

// The sessions as CSV, one row per session: start (local time, ISO 8601), minutes of sound, how
// it ended, average and highest estimated dB(A), the dose in percent of the weekly 1.6 Pa^2 h.
std::string ListeningLogCsv(const std::vector<LoggedSession>& sessions);

}  // namespace sv
