// The tinnitus diary: check-ins (loudness and annoyance 0-10, once a week the four tinnitus items
// of the Tinnitus and Hearing Survey, a note), the results of the guided match, and what the
// progress view makes of them together with the listening log. Kept in the same SQLite database
// as the listening log, in the user's data folder; nothing leaves the computer.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "userdata/Database.h"
#include "userdata/ListeningLog.h"

struct sqlite3;

namespace sv {

inline constexpr int kSurveyItems = 4;
inline constexpr int kRatingMax = 10, kSurveyAnswerMax = 4;
inline constexpr std::size_t kDiaryNoteMax = 500;  // characters
inline constexpr int64_t kDaySeconds = 86400;

struct DiaryEntry {
  int64_t id = 0;
  int64_t at = 0;  // Unix seconds
  int loudness = 0, annoyance = 0;
  std::optional<std::array<int, kSurveyItems>> survey;  // the weekly items, 0-4 each
  std::string note;
  // The survey's sum, 0-16.
  std::optional<int> surveySum() const;
  bool operator==(const DiaryEntry&) const = default;
};

// A guided match's result for one ear (0 left, 1 right): the frequency and the runs' spread.
struct MatchMark {
  int64_t at = 0;
  int ear = 0;
  double hz = 0, low = 0, high = 0;
  bool operator==(const MatchMark&) const = default;
};

// A note as the diary keeps it: at most 500 characters of valid UTF-8 (cut at a character).
std::string DiaryNote(const std::string& typed);

// The local calendar day of a time, as days since 1970-01-01, and back to the day's local noon.
int64_t LocalDay(int64_t unixSeconds);
int64_t LocalNoon(int64_t day);

class Diary {
 public:
  struct Opened {
    std::unique_ptr<Diary> diary;
    std::string setAside;
    std::string error;
  };
  // The diary in the program's user database (`db`, shared with the listening log).
  explicit Diary(std::shared_ptr<UserDatabase> db) : m_db(std::move(db)) {}
  // Opens the database at `file` for this diary alone (tools and tests), as UserDatabase::open
  // does; `diary` is empty only when nothing can be read there.
  static Opened open(const std::string& file);
  ~Diary() = default;
  Diary(const Diary&) = delete;
  Diary& operator=(const Diary&) = delete;

  // Each write is one transaction, synced before it returns; false when it could not be written
  // (writeError() says why). Values are clamped to their ranges.
  bool add(DiaryEntry& e);  // sets e.id
  bool update(const DiaryEntry& e);
  bool remove(int64_t id);
  bool removeAll();                         // the entries and the match results; the listening log stays
  std::vector<DiaryEntry> entries() const;  // oldest first; what can be read of a damaged file
  bool addMatch(const MatchMark& m);
  std::vector<MatchMark> matches() const;
  // The listening log's sessions and its minutes of sound per local day.
  std::vector<LoggedSession> sessions() const;
  std::map<int64_t, double> minutesPerDay() const;
  // The weekly survey is due when none was answered in the 7 days before `now`. One dated after
  // `now` (made while the clock was wrong) holds nothing back.
  bool surveyDue(int64_t now) const;
  // The listening log's sound exposure in Pa^2 h since `from` (Unix seconds).
  double exposureSince(int64_t from) const;
  // Why the last write failed; whether the database can be written now.
  const std::string& writeError() const { return m_db->lastError(); }
  UserDatabase& database() const { return *m_db; }

 private:
  std::shared_ptr<UserDatabase> m_db;
};

// Every entry with the minutes listened on its day, read without changing the database; nullopt
// with `error` when it cannot be read. A missing file has none. A damaged file gives what reads,
// with `error` saying that rows are missing.
struct DiaryExport {
  std::vector<DiaryEntry> entries;
  std::map<int64_t, double> minutesPerDay;
};
std::optional<DiaryExport> ReadDiary(const std::string& file, std::string& error);

// CSV, one row per entry: date, time (local), loudness, annoyance, survey sum (empty without
// one), minutes listened that day, note.
std::string DiaryCsv(const DiaryExport& diary);

// One day of the progress view.
struct DiaryDay {
  int64_t day = 0;                              // local days since 1970-01-01
  std::optional<double> loudness, annoyance;    // the mean of the day's entries
  std::optional<double> loudness7, annoyance7;  // the mean of the daily means of the 7 days ending here
  double minutes = 0;                           // listened
  std::optional<int> survey;                    // the day's last survey sum
  bool notch = false;                           // a session with the notch on began that day
  std::vector<int> matchedEars;                 // guided matches that day (0 left, 1 right)
};
std::vector<DiaryDay> DiaryDays(const std::vector<DiaryEntry>& entries, const std::map<int64_t, double>& minutes,
                                const std::vector<MatchMark>& matches, const std::vector<LoggedSession>& sessions,
                                int64_t firstDay, int64_t lastDay);

// The first local day the diary holds anything of (an entry, a match, a session, a minute
// listened); nullopt when it holds nothing.
std::optional<int64_t> EarliestDay(const std::vector<DiaryEntry>& entries, const std::vector<MatchMark>& matches,
                                   const std::vector<LoggedSession>& sessions,
                                   const std::map<int64_t, double>& minutes);

}  // namespace sv
