#include "userdata/ListeningLog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "tests/support/DamagedDatabase.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr int64_t kT0 = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
constexpr int64_t kDay = 24 * 3600;

// p0^2 * 10^(L/10) Pa^2, by hand: 80 dB(A) is 4e-10 * 1e8 = 0.04 Pa^2, 90 dB(A) 0.4 Pa^2.
double ByHand(double dBA, double seconds) { return 4e-10 * std::pow(10.0, dBA / 10.0) * seconds / 3600.0; }

void Play(ListeningLog& log, int64_t from, int seconds, std::optional<double> dBA) {
  for (int s = 0; s < seconds; ++s) log.addSecond(from + s, dBA);
}

// Sessions are kept with how they ended and a row per minute; the week's dose counts the last
// seven days only, the open minute included, and is the same after the log is opened again.
TEST(ListeningLog, SessionsMinutesAndTheWeeksDoseOutliveTheProgram) {
  TempDir dir;
  const std::string file = dir.path() + "/data/sonaveil/listening.sqlite";  // folders made
  {
    auto opened = ListeningLog::open(file);
    ASSERT_TRUE(opened.log) << opened.error;
    EXPECT_TRUE(opened.setAside.empty());
    ListeningLog& log = *opened.log;
    log.beginSession(kT0 - 8 * kDay, "old", false);  // out of the week
    Play(log, kT0 - 8 * kDay, 120, 90.0);
    log.endSession(kT0 - 8 * kDay + 120, SessionEnd::Stopped);
    log.beginSession(kT0, "Tinnitus 4000 Hz", true);
    Play(log, kT0, 60, 80.0);
    Play(log, kT0 + 60, 30, std::nullopt);  // silence adds nothing
    Play(log, kT0 + 90, 30, 90.0);
    EXPECT_NEAR(log.exposureSince(kT0 - 7 * kDay), ByHand(80, 60) + ByHand(90, 30), 1e-12);
    log.endSession(kT0 + 120, SessionEnd::Finished);
  }
  auto again = ListeningLog::open(file);
  ASSERT_TRUE(again.log);
  EXPECT_NEAR(again.log->exposureSince(kT0 - 7 * kDay), ByHand(80, 60) + ByHand(90, 30), 1e-12);
  const auto sessions = again.log->sessions();
  ASSERT_EQ(sessions.size(), 2u);
  const LoggedSession& s = sessions[1];
  EXPECT_EQ(s.title, "Tinnitus 4000 Hz");
  EXPECT_TRUE(s.notch);
  EXPECT_EQ(s.ended, "finished");
  EXPECT_EQ(s.end, kT0 + 120);
  EXPECT_EQ(s.seconds, 120);
  // Energy average over two minutes: (60 * 0.04 + 30 * 0.4) / 120 = 0.12 Pa^2 -> 84.77 dB(A).
  ASSERT_TRUE(s.averageDbA && s.highestDbA);
  EXPECT_NEAR(*s.averageDbA, 10 * std::log10(0.12 / 4e-10), 0.01);
  EXPECT_DOUBLE_EQ(*s.highestDbA, 90.0);
  EXPECT_EQ(sessions[0].ended, "stopped");
}

// A crash: the database as it lies on disk while a session runs (copied with its write-ahead
// log) has the session "not ended" and every full minute; only the open minute is lost.
TEST(ListeningLog, ACrashLosesAtMostTheOpenMinute) {
  TempDir dir;
  const std::string file = dir.path() + "/listening.sqlite";
  auto opened = ListeningLog::open(file);
  ASSERT_TRUE(opened.log);
  opened.log->beginSession(kT0, "t", false);
  Play(*opened.log, kT0, 150, 80.0);
  const std::string copy = dir.path() + "/crashed.sqlite";
  fs::copy_file(file, copy);
  if (fs::exists(file + "-wal")) fs::copy_file(file + "-wal", copy + "-wal");
  auto crashed = ListeningLog::open(copy);
  ASSERT_TRUE(crashed.log);
  const auto sessions = crashed.log->sessions();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].ended, kNotEnded);
  EXPECT_FALSE(sessions[0].end.has_value());
  EXPECT_EQ(sessions[0].seconds, 120);
  EXPECT_NEAR(sessions[0].dosePa2h, ByHand(80, 120), 1e-12);
}

// A file that is no SQLite database of ours at all is renamed aside (its bytes kept) and a fresh
// log works in its place.
TEST(ListeningLog, AFileThatIsNoLogOfOursIsSetAside) {
  enum class Bad { Garbage, Foreign };
  for (const Bad bad : {Bad::Garbage, Bad::Foreign}) {
    SCOPED_TRACE(static_cast<int>(bad));
    TempDir dir;
    const std::string file = dir.path() + "/listening.sqlite";
    sqlite3* other = nullptr;
    if (bad == Bad::Garbage) {
      std::vector<uint8_t> junk(4096);
      for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 7 + 3);
      test::WriteAll(file, junk);
    } else {
      ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE notes(x TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(other);
      other = nullptr;
    }
    const auto before = test::ReadAll(file);
    auto opened = ListeningLog::open(file);
    ASSERT_TRUE(opened.log) << opened.error;
    ASSERT_FALSE(opened.setAside.empty());
    EXPECT_EQ(test::ReadAll(opened.setAside), before);
    opened.log->beginSession(kT0, "t", false);
    Play(*opened.log, kT0, 60, 80.0);
    opened.log->endSession(kT0 + 60, SessionEnd::Stopped);
    EXPECT_NEAR(opened.log->exposureSince(kT0), ByHand(80, 60), 1e-12);
    EXPECT_EQ(opened.log->sessions().size(), 1u);
    if (other) sqlite3_close(other);
  }
}

std::vector<std::string> SideFiles(const std::string& file) {
  std::vector<std::string> sides;
  for (const auto& e : fs::directory_iterator(fs::path(file).parent_path()))
    if (e.path().filename().string().rfind("listening.sqlite.unwritten-", 0) == 0) sides.push_back(e.path().string());
  return sides;
}

// Another program holds the lock past the end of the session and of the program: the minutes
// wait in a side file beside the database and are merged, once, by the next start.
TEST(ListeningLog, MinutesALockKeepsOutAreKeptBesideAndMergedOnce) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  { ASSERT_TRUE(UserDatabase::open(file)->writable()); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto db = UserDatabase::open(file, 100, 0);
    ListeningLog log(db);
    log.beginSession(kT0, "Abend", true);
    Play(log, kT0, 4 * 60 + 30, 80.0);  // four minutes and a half
    log.endSession(kT0 + 270, SessionEnd::Stopped);
    EXPECT_EQ(log.unwrittenMinutes(), 5u);
    EXPECT_TRUE(log.keptBeside());
    EXPECT_EQ(SideFiles(file), std::vector<std::string>{log.sideFile()});
  }
  ASSERT_EQ(SideFiles(file).size(), 1u);
  const std::string side = SideFiles(file).front();
  const auto kept = test::ReadAll(side);
  // While the lock holds, the next start leaves it where it is, and counts its minutes.
  {
    ListeningLog log(UserDatabase::open(file, 100, 0));
    EXPECT_EQ(SideFiles(file).size(), 1u);
    EXPECT_NEAR(log.exposureSince(kT0), ByHand(80, 270), 1e-12);
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  {
    ListeningLog log(UserDatabase::open(file));
    EXPECT_TRUE(SideFiles(file).empty());
    const auto sessions = log.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].seconds, 270);
    EXPECT_EQ(sessions[0].title, "Abend");
    EXPECT_TRUE(sessions[0].notch);
    EXPECT_EQ(sessions[0].ended, "stopped");
    EXPECT_NEAR(log.exposureSince(kT0), ByHand(80, 270), 1e-12);
  }
  EXPECT_EQ(test::RowCount(file, "minutes"), 5);
  // A merge killed before the side file went: the next start adds nothing twice.
  test::WriteAll(side, kept);
  { ListeningLog log(UserDatabase::open(file)); }
  EXPECT_TRUE(SideFiles(file).empty());
  EXPECT_EQ(test::RowCount(file, "minutes"), 5);
}

// A start under another program's lock, a write lock or one that keeps readers out too, waits
// for neither: the database is read (from the file's pages where SQLite cannot) and written later.
TEST(ListeningLog, AStartWaitsOnNoOtherProgramsLock) {
  for (const bool exclusive : {false, true}) {
    SCOPED_TRACE(exclusive ? "exclusive" : "write lock");
    TempDir dir;
    const std::string file = dir.file("listening.sqlite");
    {
      ListeningLog log(UserDatabase::open(file));
      log.beginSession(kT0, "t", false);
      Play(log, kT0, 120, 80.0);
      log.endSession(kT0 + 120, SessionEnd::Stopped);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    if (exclusive)
      ASSERT_EQ(sqlite3_exec(other,
                             "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM matches; COMMIT; "
                             "BEGIN IMMEDIATE;",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
    else
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto before = std::chrono::steady_clock::now();
    auto db = UserDatabase::open(file, UserDatabase::kWaitMs, 0);
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_LT(waited, std::chrono::seconds(2));  // the lock's wait was 5 s, or 10 s
    EXPECT_EQ(db->state(), DatabaseState::Busy);
    EXPECT_EQ(ListeningSessions(db->handle()).size(), 1u);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(db->retryWriting(0));
    EXPECT_EQ(ListeningSessions(db->handle()).size(), 1u);
  }
}

TEST(ListeningLog, CsvHasARowPerSession) {
  setenv("TZ", "UTC", 1);
  tzset();
  LoggedSession s;
  s.start = kT0;
  s.end = kT0 + 90;
  s.ended = "finished";
  s.title = "Tinnitus 4000 Hz · Regen, \"leise\"";
  s.seconds = 90;
  s.averageDbA = 80.04;
  s.highestDbA = 81.26;
  s.dosePa2h = ByHand(80, 90);  // 0.001 Pa^2 h of 1.6: 0.0625 %
  LoggedSession crashed;
  crashed.start = kT0 + kDay;
  EXPECT_EQ(ListeningLogCsv({s, crashed}),
            "start,minutes,ended,average_dba,highest_dba,dose_percent,title,notch\n"
            "2027-01-15T08:00:00,1.5,finished,80.0,81.3,0.06,\"Tinnitus 4000 Hz · Regen, \"\"leise\"\"\",off\n"
            "2027-01-16T08:00:00,0.0,not ended,,,0.00,,off\n");
}

}  // namespace
}  // namespace sv
