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
  // Opens or creates the database at `file` (its folder too). A file that is damaged, locked by
  // someone else or no log of ours is renamed aside (`setAside` names where to) and a fresh log
  // begun; `log` is empty only when no database can be written there at all (`error` says why).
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
  bool sessionOpen() const { return m_session != 0; }

  // The sound exposure in Pa^2 h since `from` (Unix seconds), the unwritten minute included.
  double exposureSince(int64_t from) const;
  // Every session, oldest first.
  std::vector<LoggedSession> sessions() const;
  // The last write failed (disk full, the file gone bad): the log goes on in memory only.
  const std::string& writeError() const { return m_writeError; }

 private:
  explicit ListeningLog(sqlite3* db) : m_db(db) {}
  void writeMinute();
  bool exec(const char* sql);

  sqlite3* m_db;
  int64_t m_session = 0;  // the open session's row, 0 without one
  struct Minute {
    int64_t start = 0;
    int seconds = 0;
    double exposure = 0;  // Pa^2 h
    std::optional<double> highest;
  } m_minute;
  double m_unwrittenExposure = 0;  // of minutes whose write failed, for the week's dose
  struct Written {
    int64_t from = 0;
    double exposure = 0;  // Pa^2 h of the minutes written since `from`
  };
  mutable std::optional<Written> m_written;
  std::string m_writeError;
};

// Every session of an open database, oldest first.
std::vector<LoggedSession> ListeningSessions(sqlite3* db);
// The sound exposure in Pa^2 h of the minutes written since `from` (Unix seconds).
double WrittenExposureSince(sqlite3* db, int64_t from);

// Every session of the log at `file`, read without changing it (a running program may be writing
// it); nullopt with `error` when it cannot be read as a listening log. A missing file has none.
std::optional<std::vector<LoggedSession>> ReadListeningLog(const std::string& file, std::string& error);

// The sessions as CSV, one row per session: start (local time, ISO 8601), minutes of sound, how
// it ended, average and highest estimated dB(A), the dose in percent of the weekly 1.6 Pa^2 h.
std::string ListeningLogCsv(const std::vector<LoggedSession>& sessions);

}  // namespace sv
