#include "userdata/Diary.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

namespace sv {
namespace {

using test::TempDir;

constexpr int64_t kDay0 = 20833;  // 2027-01-15, a local day number

// Entries are kept as written (values clamped, the note cut at 500 characters), edited and
// deleted one by one; the survey's sum is that of its four answers; the CSV has a row per entry
// with the minutes listened that day.
TEST(Diary, EntriesAreKeptEditedAndWrittenAsCsv) {
  TempDir dir;
  const std::string file = dir.file("data/listening.sqlite");
  auto opened = Diary::open(file);
  ASSERT_TRUE(opened.diary) << opened.error;
  Diary& diary = *opened.diary;
  const int64_t morning = LocalNoon(kDay0) - 3 * 3600;  // 09:00
  DiaryEntry first{0, morning, 6, 12, std::array<int, 4>{0, 1, 4, 9}, "besser, \"ruhig\"\nam Abend"};
  ASSERT_TRUE(diary.add(first));
  EXPECT_EQ(first.annoyance, 10);
  EXPECT_EQ((*first.survey)[3], 4);
  EXPECT_EQ(first.surveySum(), 0 + 1 + 4 + 4);
  DiaryEntry second{0, morning + 8 * 3600, 3, 2, std::nullopt, std::string(600, 'x')};
  ASSERT_TRUE(diary.add(second));  // a second entry the same day is a second row
  EXPECT_EQ(second.note.size(), 500u);
  EXPECT_EQ(DiaryNote("ä" + std::string(499, 'x') + "ü"), "ä" + std::string(499, 'x'));  // characters, not bytes
  ASSERT_EQ(diary.entries().size(), 2u);
  EXPECT_EQ(diary.entries()[0], first);

  // 90 seconds of listening that day: 1.5 minutes.
  auto log = ListeningLog::open(file);
  ASSERT_TRUE(log.log);
  log.log->beginSession(morning, "t", true);
  for (int s = 0; s < 90; ++s) log.log->addSecond(morning + s, 60.0);
  log.log->endSession(morning + 90, SessionEnd::Stopped);
  EXPECT_NEAR(diary.minutesPerDay().at(kDay0), 1.5, 1e-9);

  std::string error;
  const auto read = ReadDiary(file, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(DiaryCsv(*read),
            "date,time,loudness,annoyance,survey_sum,minutes_listened,note\n"
            "2027-01-15,09:00,6,10,9,2,\"besser, \"\"ruhig\"\"\nam Abend\"\n"
            "2027-01-15,17:00,3,2,,2," +
                std::string(500, 'x') + "\n");

  second.loudness = 4;
  ASSERT_TRUE(diary.update(second));
  EXPECT_EQ(diary.entries()[1].loudness, 4);
  ASSERT_TRUE(diary.remove(first.id));
  EXPECT_FALSE(diary.remove(first.id));
  EXPECT_EQ(diary.entries().size(), 1u);
  ASSERT_TRUE(diary.addMatch({morning, 1, 4012.5, 3900, 4100}));
  ASSERT_TRUE(diary.removeAll());
  EXPECT_TRUE(diary.entries().empty());
  EXPECT_TRUE(diary.matches().empty());
  EXPECT_EQ(diary.sessions().size(), 1u);  // the listening log stays
}

// Thirty days of a fixture: the 7-day average is the mean of the daily means of the days with
// entries among the seven ending that day (worked out by hand below); minutes, matches, the notch
// and the weekly survey land on their days.
TEST(Diary, TheDaysOfThirtyDaysWithTheirSevenDayAverages) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  auto diary = std::move(Diary::open(file).diary);
  ASSERT_TRUE(diary);
  // Loudness 5 on days 0-13, 8 on days 14-29; nothing on days 10-12; day 20 has 8 and 2.
  for (int d = 0; d < 30; ++d) {
    if (d >= 10 && d <= 12) continue;
    DiaryEntry e{0, LocalNoon(kDay0 + d), d < 14 ? 5 : 8, 3, std::nullopt, ""};
    if (d == 7) e.survey = std::array<int, 4>{1, 2, 3, 4};
    if (d == 14) e.survey = std::array<int, 4>{4, 4, 4, 4};
    ASSERT_TRUE(diary->add(e));
  }
  DiaryEntry extra{0, LocalNoon(kDay0 + 20) + 3600, 2, 3, std::nullopt, ""};
  ASSERT_TRUE(diary->add(extra));
  ASSERT_TRUE(diary->addMatch({LocalNoon(kDay0 + 3), 1, 6000, 5800, 6200}));
  {
    auto log = ListeningLog::open(file);
    log.log->beginSession(LocalNoon(kDay0 + 5), "t", true);
    for (int s = 0; s < 120; ++s) log.log->addSecond(LocalNoon(kDay0 + 5) + s, 60.0);
    log.log->endSession(LocalNoon(kDay0 + 5) + 120, SessionEnd::Stopped);
  }
  const auto days =
      DiaryDays(diary->entries(), diary->minutesPerDay(), diary->matches(), diary->sessions(), kDay0, kDay0 + 29);
  ASSERT_EQ(days.size(), 30u);
  const struct {
    int day;
    std::optional<double> loudness, average;
  } expected[] = {
      {6, 5.0, 5.0},                     // days 0-6, all 5
      {11, std::nullopt, 5.0},           // no entry that day; days 5-9 have 5
      {13, 5.0, 5.0},                    // 7, 8, 9, 13
      {16, 8.0, (5 + 8 + 8 + 8) / 4.0},  // 13, 14, 15, 16
      {20, 5.0, (6 * 8 + 5) / 7.0},      // 14-19 at 8, day 20's mean of 8 and 2
      {26, 8.0, (5 + 6 * 8) / 7.0},      // day 20 and 21-26
      {27, 8.0, 8.0},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.day);
    const DiaryDay& d = days[static_cast<std::size_t>(e.day)];
    EXPECT_EQ(d.day, kDay0 + e.day);
    EXPECT_EQ(d.loudness.has_value(), e.loudness.has_value());
    if (e.loudness) {
      EXPECT_DOUBLE_EQ(*d.loudness, *e.loudness);
    }
    ASSERT_TRUE(d.loudness7);
    EXPECT_NEAR(*d.loudness7, *e.average, 1e-12);
    EXPECT_NEAR(*d.annoyance7, 3.0, 1e-12);
  }
  EXPECT_EQ(days[7].survey, 10);
  EXPECT_EQ(days[14].survey, 16);
  EXPECT_FALSE(days[8].survey);
  EXPECT_EQ(days[3].matchedEars, std::vector<int>{1});
  EXPECT_TRUE(days[5].notch);
  EXPECT_FALSE(days[6].notch);
  EXPECT_DOUBLE_EQ(days[5].minutes, 2.0);
  // The survey is due a week after the last one was answered, not before.
  EXPECT_FALSE(diary->surveyDue(LocalNoon(kDay0 + 14) + 6 * kDaySeconds));
  EXPECT_TRUE(diary->surveyDue(LocalNoon(kDay0 + 14) + 7 * kDaySeconds + 1));
}

// An entry is on disk when add() returns: a process killed right after it leaves it there.
TEST(Diary, AnEntryOutlivesAKillRightAfterItWasWritten) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto diary = std::move(Diary::open(file).diary);
    DiaryEntry e{0, LocalNoon(kDay0), 7, 4, std::nullopt, "vor dem Absturz"};
    if (diary && diary->add(e)) raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the entry was not written";
  std::string error;
  const auto read = ReadDiary(file, error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->entries.size(), 1u);
  EXPECT_EQ(read->entries[0].note, "vor dem Absturz");
}

// A listening log of the version before the diary is brought up to date with its sessions kept;
// a damaged file is set aside and a new diary begun.
TEST(Diary, AnOlderLogIsUpdatedAndADamagedOneSetAside) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(old,
                   "CREATE TABLE sessions(id INTEGER PRIMARY KEY, start INTEGER NOT NULL, end INTEGER,"
                   " ended TEXT NOT NULL, title TEXT NOT NULL, notch INTEGER NOT NULL);"
                   "CREATE TABLE minutes(session INTEGER NOT NULL, start INTEGER NOT NULL, seconds INTEGER NOT NULL,"
                   " level_dba REAL, highest_dba REAL, dose_pa2h REAL NOT NULL);"
                   "INSERT INTO sessions VALUES(1, 1800000000, 1800000060, 'finished', 'Abend', 0);"
                   "PRAGMA user_version=1;",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(old);
  {
    auto opened = Diary::open(file);
    ASSERT_TRUE(opened.diary) << opened.error;
    EXPECT_TRUE(opened.setAside.empty());
    EXPECT_EQ(opened.diary->sessions().size(), 1u);
    DiaryEntry e{0, LocalNoon(kDay0), 1, 1, std::nullopt, ""};
    EXPECT_TRUE(opened.diary->add(e));
  }
  test::WriteAll(file, std::vector<uint8_t>(2048, 0x5a));
  auto opened = Diary::open(file);
  ASSERT_TRUE(opened.diary);
  EXPECT_FALSE(opened.setAside.empty());
  EXPECT_TRUE(opened.diary->entries().empty());
}

}  // namespace
}  // namespace sv
