/*
 * Collects played seconds into minutes and writes minutes and sessions to the user database,
 * reading them back as sessions, a weekly exposure or CSV. A second goes from the open minute to
 * the pending list of its session, and a flush moves that list into the tables. When the database
 * refuses the write, what waits goes to a side file, and later merges bring such files in.
 * Exposure is therefore summed over four places that must not overlap: written rows, pending
 * minutes, the open minute and other logs' side files.
 */
#include "userdata/ListeningLog.h"

#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "core/FileIo.h"
#include "core/Format.h"
#include "engine/EarLevel.h"
#include "userdata/Database.h"

namespace sv {

std::vector<LoggedSession> ListeningSessions(sqlite3* db, bool* complete) {
  // Sessions and minutes read apart, so that a damaged page of one leaves the other whole.
  std::vector<LoggedSession> all;
  // The callback finds the listed columns from index 1 on, so id is column 1 and notch column 6.
  bool whole = ReadRows(db, "sessions", "id, start, end, ended, title, notch", [&](sqlite3_stmt* row) {
    LoggedSession s;
    s.id = sqlite3_column_int64(row, 1);
    s.start = sqlite3_column_int64(row, 2);
    if (sqlite3_column_type(row, 3) != SQLITE_NULL) s.end = sqlite3_column_int64(row, 3);
    s.ended = ColumnText(row, 4);
    s.title = ColumnText(row, 5);
    s.notch = sqlite3_column_int(row, 6) != 0;
    all.push_back(std::move(s));
  });
  std::map<int64_t, LoggedSession*> byId;
  // These pointers point into `all`, so it must not grow or be sorted until the minutes have been
  // added.
  for (LoggedSession& s : all) byId[s.id] = &s;
  // With &= the minutes are read even when the sessions came back incomplete; && would skip them.
  whole &= ReadRows(db, "minutes", "session, seconds, highest_dba, dose_pa2h", [&](sqlite3_stmt* row) {
    const auto it = byId.find(sqlite3_column_int64(row, 1));
    // A minute whose session row could not be read has nowhere to go and is left out of the
    // totals.
    if (it == byId.end()) return;
    LoggedSession& s = *it->second;
    s.seconds += sqlite3_column_int(row, 2);
    if (const auto highest = ColumnDouble(row, 3)) s.highestDbA = std::max(s.highestDbA.value_or(*highest), *highest);
    s.dosePa2h += sqlite3_column_double(row, 4);
  });
  // Energy average: the dose divided by what 0 dB would give over the same seconds, turned back
  // into decibels. A dose 10,000,000 times that reference gives 10 * log10(10^7) = 70 dB. A
  // session of pure silence keeps no average, which also keeps log10 away from zero.
  for (LoggedSession& s : all)
    if (s.dosePa2h > 0 && s.seconds > 0) s.averageDbA = 10.0 * std::log10(s.dosePa2h / ExposurePa2h(0.0, s.seconds));
  // Start times may be equal, so the id settles the order.
  std::stable_sort(all.begin(), all.end(), [](const LoggedSession& a, const LoggedSession& b) {
    return a.start != b.start ? a.start < b.start : a.id < b.id;
  });
  if (complete) *complete = whole;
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

namespace {

namespace fs = std::filesystem;

// The merge compares the whole first line with this text, so changing it makes side files already
// on disk be passed over.
constexpr const char* kSideFileHead = "sonaveil unwritten minutes 1";

// The side files the logs of this process keep now: not merged by another log of it.
std::mutex g_sideFilesMutex;
// Full paths, guarded by the mutex above. A path goes in before its file is first written and
// comes out once the file is removed or its log is destroyed.
std::set<std::string> g_liveSideFiles;

bool Live(const std::string& side) {
  std::lock_guard lock(g_sideFilesMutex);
  return g_liveSideFiles.count(side) > 0;
}

// The process that wrote a side file still runs (and may write its minutes itself).
bool WriterRuns(const std::string& side) {
  // The pid stands between the last two dashes: for "...unwritten-4242-3" `before` is the dash
  // ahead of 4242, and atol stops at the next dash. A name without both dashes counts as having no
  // running writer.
  const auto dash = side.rfind('-');
  const auto before = side.rfind('-', dash == std::string::npos || dash == 0 ? 0 : dash - 1);
  if (dash == std::string::npos || before == std::string::npos) return false;
  const long pid = std::atol(side.c_str() + before + 1);
  // This process's own pid is not reported as running, because Live() answers for its logs. A file
  // left by an earlier process that had the same pid can thus still be merged.
  if (pid <= 0 || pid == ::getpid()) return false;
  // Signal 0 sends nothing and only tests whether the process exists; EPERM means that it does but
  // belongs to another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Side file lines are split at white space, so free text is stored as hex: "a b" becomes 612062,
// one field even with spaces or line breaks in the title. The unsigned char keeps bytes above 127
// at two digits.
std::string Hex(const std::string& text) {
  std::string hex;
  for (const unsigned char c : text) hex += FormatC("%02x", c);
  return hex;
}

std::string FromHex(const std::string& hex) {
  std::string text;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return text;
}

// The reverse of SessionEndWord; an unknown word reads as Closed. A new SessionEnd value must be
// added to this list too, or it would come back from a side file as Closed.
SessionEnd EndOfWord(const std::string& word) {
  for (const SessionEnd how : {SessionEnd::Stopped, SessionEnd::Finished, SessionEnd::OutputLost, SessionEnd::Closed})
    if (word == SessionEndWord(how)) return how;
  return SessionEnd::Closed;
}

}  // namespace

// Merging at once brings in what earlier runs left behind before any new session is written.
ListeningLog::ListeningLog(std::shared_ptr<UserDatabase> db) : m_db(std::move(db)) { mergeSideFiles(); }

ListeningLog::Opened ListeningLog::open(const std::string& file) {
  Opened result;
  auto db = UserDatabase::openAlone(file, result.error);
  result.setAside = db->opening().setAside;
  if (result.error.empty()) result.log = std::make_unique<ListeningLog>(std::move(db));
  return result;
}

ListeningLog::~ListeningLog() {
  // Ending the session flushes it, so the message below reports the outcome of this last attempt.
  if (m_open) endSession(std::time(nullptr), SessionEnd::Closed);
  if (!m_sideFile.empty() && !m_keptBeside)
    std::fprintf(stderr, "sonaveil: %zu minutes of listening could not be written to %s nor kept beside it: %s\n",
                 unwrittenMinutes(), m_db->file().c_str(), m_writeError.c_str());
  std::lock_guard lock(g_sideFilesMutex);
  // From here on another log of this process may merge the file, since nobody will write its
  // minutes from memory any more.
  g_liveSideFiles.erase(m_sideFile);
}

void ListeningLog::beginSession(int64_t start, const std::string& title, bool notch) {
  // At most one session is open: a running one ends at the moment the new one starts. This keeps
  // the open session last in m_pending, where addSecond and endSession expect it.
  if (m_open) endSession(start, SessionEnd::Stopped);
  m_pending.push_back({0, start, title, notch, std::nullopt, SessionEnd::Stopped, {}});
  m_open = true;
  m_minute = {};
  flush();
}

void ListeningLog::addSecond(int64_t at, std::optional<double> dBA) {
  if (!m_open) return;
  // A minute is 60 counted seconds from its first one, not a minute of the clock; a pause in the
  // sound does not close it.
  if (m_minute.seconds == 0) m_minute.start = at;
  ++m_minute.seconds;
  // A silent second counts towards the length but adds no exposure and leaves the highest level
  // alone.
  if (dBA) {
    m_minute.exposure += ExposurePa2h(*dBA, 1.0);
    m_minute.highest = std::max(m_minute.highest.value_or(*dBA), *dBA);
  }
  if (m_minute.seconds == 60) {
    m_pending.back().minutes.push_back(m_minute);
    // Reset once it is in the pending list; left in both places, the minute would be counted twice
    // by exposureSince.
    m_minute = {};
    flush();
  }
}

void ListeningLog::endSession(int64_t end, SessionEnd how) {
  if (!m_open) return;
  // The last minute may be shorter than 60 seconds; its level is worked out from the seconds it
  // really has.
  if (m_minute.seconds > 0) m_pending.back().minutes.push_back(m_minute);
  m_minute = {};
  m_pending.back().end = end;
  m_pending.back().how = how;
  m_open = false;
  flush();
}

// Inserts a row for each session with id 0, adds minutes under the row's id and sets the end where
// there is one. It stops at the first failed step. `pending` stays untouched, because the new ids
// hold only once the surrounding write has succeeded; `ids` gets one entry per session in the same
// order.
bool ListeningLog::writePending(sqlite3* db, const std::vector<Pending>& pending, std::vector<int64_t>* ids) {
  Statement session(db, "INSERT INTO sessions(start, ended, title, notch) VALUES(?, ?, ?, ?)");
  Statement minute(db,
                   "INSERT INTO minutes(session, start, seconds, level_dba, highest_dba, dose_pa2h) "
                   "VALUES(?, ?, ?, ?, ?, ?)");
  Statement ended(db, "UPDATE sessions SET end = ?, ended = ? WHERE id = ?");
  if (!session || !minute || !ended) return false;
  for (const Pending& p : pending) {
    int64_t id = p.id;
    if (id == 0) {
      sqlite3_bind_int64(session.s, 1, p.start);
      sqlite3_bind_text(session.s, 2, kNotEnded, -1, SQLITE_STATIC);
      sqlite3_bind_text(session.s, 3, p.title.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(session.s, 4, p.notch ? 1 : 0);
      if (sqlite3_step(session.s) != SQLITE_DONE) return false;
      // A stepped statement must be reset before it takes new values for the next round.
      sqlite3_reset(session.s);
      // Read before the minutes are inserted, as their rows change the last insert rowid.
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
      // A silent minute is stored with exposure 0 and NULL for both levels.
      sqlite3_bind_double(minute.s, 6, m.exposure);
      if (sqlite3_step(minute.s) != SQLITE_DONE) return false;
      sqlite3_reset(minute.s);
    }
    // The end often arrives many flushes after the row was inserted, so it is an update by id.
    if (p.end) {
      sqlite3_bind_int64(ended.s, 1, *p.end);
      sqlite3_bind_text(ended.s, 2, SessionEndWord(p.how), -1, SQLITE_STATIC);
      sqlite3_bind_int64(ended.s, 3, id);
      if (sqlite3_step(ended.s) != SQLITE_DONE) return false;
      sqlite3_reset(ended.s);
    }
    if (ids) ids->push_back(id);
  }
  return true;
}

bool ListeningLog::flush() {
  if (m_pending.empty()) return true;
  std::vector<int64_t> ids;
  const bool written = m_db->write(
      [&](sqlite3* db) {
        // Cleared inside the function, so that running it again would still give one id per
        // session.
        ids.clear();
        return writePending(db, m_pending, &ids);
      },
      kWaitMs);
  if (!written) {
    m_writeError = m_db->lastError();
    // The pending list is kept as it is, so the next flush tries everything again.
    keepBeside();
    return false;
  }
  m_writeError.clear();
  // The cached sum lacks the minutes just written, and these are about to leave m_pending.
  m_written.reset();
  for (std::size_t i = 0; i < m_pending.size(); ++i) {
    // With the id kept and the minutes cleared, the next flush adds only new minutes under the
    // same row.
    m_pending[i].id = ids[i];
    m_pending[i].minutes.clear();
  }
  // What is written whole leaves memory; the open session stays to take its next minutes.
  std::erase_if(m_pending, [](const Pending& p) { return p.end.has_value(); });
  if (!m_sideFile.empty()) {
    std::error_code ec;
    // Removed only after the database has its contents, and before the path leaves the live set:
    // another log of this process could otherwise merge minutes already written.
    fs::remove(m_sideFile, ec);
    std::lock_guard lock(g_sideFilesMutex);
    g_liveSideFiles.erase(m_sideFile);
    m_sideFile.clear();
    m_keptBeside = true;
  }
  mergeSideFiles();
  return true;
}

void ListeningLog::keepBeside() {
  // Only full minutes are worth a side file; a session that has none yet, or the seconds of the
  // open minute, are not kept there.
  if (m_db->file().empty() || unwrittenMinutes() == 0) return;
  if (m_sideFile.empty()) {
    static std::atomic<int> next{0};
    // WriterRuns reads the pid back out of this name, so the two must change together. The counter
    // keeps several logs of one process apart.
    m_sideFile = m_db->file() + ".unwritten-" + std::to_string(::getpid()) + "-" + std::to_string(++next);
    std::lock_guard lock(g_sideFilesMutex);
    g_liveSideFiles.insert(m_sideFile);
  }
  // One line a session with something waiting, one a minute: all that waits, written anew.
  std::string text = std::string(kSideFileHead) + "\n";
  for (const Pending& p : m_pending) {
    // An open, untitled session with row 7 reads "session 7 1000 0 - - -": id, start, notch, end,
    // how, title. The dash stands for an absent value, since an empty field would shift the ones
    // after it. Exposures use 17 digits, enough to read back the same double.
    text += FormatC("session %lld %lld %d ", static_cast<long long>(p.id), static_cast<long long>(p.start),
                    p.notch ? 1 : 0) +
            (p.end ? std::to_string(*p.end) + " " + Hex(SessionEndWord(p.how)) : std::string("- -")) + " " +
            (p.title.empty() ? std::string("-") : Hex(p.title)) + "\n";
    for (const Minute& m : p.minutes)
      text += FormatC("minute %lld %d %.17g ", static_cast<long long>(m.start), m.seconds, m.exposure) +
              (m.highest ? FormatC("%.17g", *m.highest) : std::string("-")) + "\n";
  }
  m_keptBeside = WriteFileAtomically(m_sideFile, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void ListeningLog::mergeSideFiles() {
  const std::string& file = m_db->file();
  if (file.empty()) return;
  const fs::path path(file);
  const std::string prefix = path.filename().string() + ".unwritten-";
  std::error_code ec;
  std::vector<std::string> sides;
  // The names are gathered first because the loop below removes files from this folder.
  for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A further dot after the prefix marks some other file, which is passed over.
    if (name.rfind(prefix, 0) == 0 && name.find('.', prefix.size()) == std::string::npos)
      sides.push_back(it->path().string());
  }
  // Rebuilt on each call, so a file merged since the last one no longer counts.
  m_beside.clear();
  for (const std::string& side : sides) {
    // The own side file repeats what m_pending holds; reading it would count those minutes twice.
    if (side == m_sideFile) continue;
    const auto bytes = ReadFileHead(side, 1 << 24);
    if (!bytes) continue;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    if (!std::getline(in, line) || line != kSideFileHead) continue;  // not one of ours: left alone
    std::vector<Pending> kept;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string kind;
      fields >> kind;
      if (kind == "session") {
        Pending p;
        std::string end, how, title;
        int notch = 0;
        if (!(fields >> p.id >> p.start >> notch >> end >> how >> title)) continue;
        p.notch = notch != 0;
        // Without an end the session keeps the words "not ended" once it is merged.
        if (end != "-") p.end = std::atoll(end.c_str()), p.how = EndOfWord(FromHex(how));
        if (title != "-") p.title = FromHex(title);
        kept.push_back(std::move(p));
      } else if (kind == "minute" && !kept.empty()) {
        Minute m;
        std::string highest;
        if (!(fields >> m.start >> m.seconds >> m.exposure >> highest)) continue;
        if (highest != "-") m.highest = std::atof(highest.c_str());
        kept.back().minutes.push_back(m);
      }
    }
    // The side file's name is noted in the same transaction: a merge that ran is not run again.
    // One whose writer still runs is its writer's to write.
    const std::string marker = fs::path(side).filename().string();
    const bool merged = !Live(side) && !WriterRuns(side) && m_db->writable() &&
                        m_db->write(
                            [&](sqlite3* db) {
                              Statement note(db, "INSERT OR IGNORE INTO merged(what, at) VALUES(?1, ?2)");
                              Statement known(db, "SELECT 1 FROM sessions WHERE id = ?1 AND start = ?2");
                              if (!note || !known) return false;
                              sqlite3_bind_text(note.s, 1, marker.c_str(), -1, SQLITE_TRANSIENT);
                              sqlite3_bind_int64(note.s, 2, static_cast<int64_t>(std::time(nullptr)));
                              if (sqlite3_step(note.s) != SQLITE_DONE) return false;
                              // No row changed means that the name was noted before: an earlier
                              // merge was committed but its file stayed. Returning true adds
                              // nothing and lets the file be removed.
                              if (sqlite3_changes(db) == 0) return true;
                              for (Pending& p : kept) {
                                // A session whose row was written keeps its minutes under it; any other gets a row.
                                sqlite3_bind_int64(known.s, 1, p.id);
                                sqlite3_bind_int64(known.s, 2, p.start);
                                // Both id and start must match, as the same id in another database
                                // could be a different session. With id 0 writePending inserts a
                                // new row.
                                if (sqlite3_step(known.s) != SQLITE_ROW) p.id = 0;
                                sqlite3_reset(known.s);
                              }
                              return writePending(db, kept, nullptr);
                            },
                            kWaitMs);
    if (merged) {
      fs::remove(side, ec);
      continue;
    }
    // Not in the database yet: its minutes count for the week's dose all the same.
    for (const Pending& p : kept) m_beside.insert(m_beside.end(), p.minutes.begin(), p.minutes.end());
  }
}

std::size_t ListeningLog::unwrittenMinutes() const {
  std::size_t n = 0;
  for (const Pending& p : m_pending) n += p.minutes.size();
  return n;
}

// Minutes count whole, by their start: one that began before `from` adds nothing.
double ListeningLog::exposureSince(int64_t from) const {
  // The written minutes are summed anew when one was written or the window has moved a minute:
  // the playing page asks every second.
  if (!m_written || from < m_written->from || from - m_written->from >= 60) {
    m_written = Written{from, WrittenExposureSince(m_db->handle(), from)};
  }
  double exposure = m_written->exposure + (m_minute.start >= from ? m_minute.exposure : 0.0);
  for (const Pending& p : m_pending)
    for (const Minute& m : p.minutes)
      if (m.start >= from) exposure += m.exposure;
  for (const Minute& m : m_beside)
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
  // A missing file is an empty log and no error.
  if (!std::filesystem::exists(file, ec)) return std::vector<LoggedSession>{};
  const auto opened = UserDatabase::openToRead(file);
  sqlite3* db = opened->handle();
  if (!db) error = opened->lastError();
  std::optional<std::vector<LoggedSession>> sessions;
  bool complete = false;
  if (db) sessions = ListeningSessions(db, &complete);
  complete = complete && !opened->rowsUnread();
  // Nothing read from a damaged file is a failure, while an intact log without sessions stays a
  // valid empty list.
  if (db && !complete && sessions->empty()) sessions.reset();
  if (!sessions && error.empty()) error = file + ": not a listening log of this program, or damaged";
  // Here the result and `error` are both set, so callers must look at `error` even when sessions
  // come back.
  if (sessions && !complete) error = file + ": damaged; only the rows that could still be read are written";
  return sessions;
}

std::string ListeningLogCsv(const std::vector<LoggedSession>& sessions) {
  // An unknown level becomes an empty field, so it cannot be taken for 0 dB.
  auto level = [](const std::optional<double>& dB) { return dB ? FormatC("%.1f", *dB) : std::string(); };
  std::string csv = "start,minutes,ended,average_dba,highest_dba,dose_percent,title,notch\n";
  for (const LoggedSession& s : sessions) {
    // 90 seconds give 1.5 minutes, and 0.4 Pa^2 h of the weekly 1.6 gives 25.00 percent. The
    // fields must keep the order of the heading line.
    csv += LocalTimeText(s.start, "%Y-%m-%dT%H:%M:%S") + "," + FormatC("%.1f", s.seconds / 60.0) + "," +
           CsvField(s.ended) + "," + level(s.averageDbA) + "," + level(s.highestDbA) + "," +
           FormatC("%.2f", 100.0 * s.dosePa2h / kWeeklyDosePa2h) + "," + CsvField(s.title) + "," +
           (s.notch ? "on" : "off") + "\n";
  }
  return csv;
}

}  // namespace sv
