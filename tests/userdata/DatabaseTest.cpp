// The user database keeps every entry that can still be read: through another program's lock, a
// full disk, a newer version, a damaged page, a FIFO in its place; exports say when rows are
// missing; CSV fields cannot become formulas.
#include "userdata/Database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "tests/support/DamagedDatabase.h"
#include "tests/support/TestSupport.h"
#include "userdata/Diary.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr int64_t kT0 = 1'800'000'000;  // 2027-01-15 08:00:00 UTC
constexpr int64_t kDay = 24 * 3600;

// A year of the program's use: an entry a day, a session of `minutes` minutes a day.
void Fill(const std::string& file, int days, int minutes) {
  auto db = UserDatabase::open(file);
  ASSERT_TRUE(db->writable()) << db->lastError();
  Diary diary(db);
  ListeningLog log(db);
  for (int d = 0; d < days; ++d) {
    DiaryEntry e{0, kT0 + d * kDay, d % 11, (d * 3) % 11, std::nullopt, "Tag " + std::to_string(d)};
    ASSERT_TRUE(diary.add(e));
    if (minutes == 0) continue;
    log.beginSession(kT0 + d * kDay, "Abend " + std::to_string(d), false);
    for (int s = 0; s < minutes * 60; ++s) log.addSecond(kT0 + d * kDay + s, 70.0);
    log.endSession(kT0 + d * kDay + minutes * 60, SessionEnd::Stopped);
  }
}

// Another program holds the write lock: nothing is set aside, the diary is read, the listening
// log keeps its minutes in memory and writes them once the lock is gone.
TEST(UserDatabase, ALockIsWaitedOutNeverSetAside) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  Fill(file, 30, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO matches VALUES(1, 0, 1000, 900, 1100);", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  auto db = UserDatabase::open(file, 200);
  EXPECT_EQ(db->state(), DatabaseState::Busy);
  EXPECT_TRUE(db->opening().setAside.empty());
  EXPECT_EQ(Diary(db).entries().size(), 30u);
  EXPECT_FALSE(DatabaseNotice(*db, 1).empty());

  ListeningLog log(db);
  log.beginSession(kT0, "t", false);
  for (int s = 0; s < 120; ++s) log.addSecond(kT0 + s, 80.0);
  EXPECT_EQ(log.unwrittenMinutes(), 2u);
  EXPECT_NEAR(log.exposureSince(kT0), 4e-10 * 1e8 * 120 / 3600.0, 1e-12);  // counted all the same

  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (int s = 120; s < 180; ++s) log.addSecond(kT0 + s, 80.0);
  EXPECT_EQ(log.unwrittenMinutes(), 0u);
  EXPECT_TRUE(db->writable());
  log.endSession(kT0 + 180, SessionEnd::Stopped);
  EXPECT_EQ(test::RowCount(file, "minutes"), 3);
  EXPECT_EQ(test::RowCount(file, "diary"), 30);
}

// A full disk (here: no file may grow past a kilobyte): the diary is read as it is, a new entry fails and says
// so, the listening log counts on and writes once there is room again.
TEST(UserDatabase, AFullDiskIsReadNowAndWrittenLater) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  Fill(file, 30, 0);
  const auto before = test::ReadAll(file);
  std::shared_ptr<UserDatabase> db;
  std::unique_ptr<ListeningLog> log;
  test::WithFileSizeLimit(1000, [&] {
    db = UserDatabase::open(file);
    EXPECT_NE(db->state(), DatabaseState::Unavailable);
    EXPECT_TRUE(db->opening().setAside.empty());
    EXPECT_EQ(Diary(db).entries().size(), 30u);
    DiaryEntry e{0, kT0 + 40 * kDay, 3, 3, std::nullopt, "voll"};
    EXPECT_FALSE(Diary(db).add(e));
    EXPECT_EQ(db->state(), DatabaseState::NoRoom);
    EXPECT_EQ(DatabaseProblem(*db, 2), "no room on the disk, or the folder is read-only");
    log = std::make_unique<ListeningLog>(db);
    log->beginSession(kT0, "t", false);
    for (int s = 0; s < 60; ++s) log->addSecond(kT0 + s, 80.0);
    EXPECT_EQ(log->unwrittenMinutes(), 1u);
    return true;
  });
  EXPECT_EQ(test::ReadAll(file), before);                        // nothing lost, nothing renamed
  for (int s = 60; s < 120; ++s) log->addSecond(kT0 + s, 80.0);  // room again
  EXPECT_EQ(log->unwrittenMinutes(), 0u);
  log->endSession(kT0 + 120, SessionEnd::Stopped);
  EXPECT_EQ(test::RowCount(file, "minutes"), 2);
  EXPECT_EQ(test::RowCount(file, "sessions"), 1);
}

// A database of a newer version is read and left as it is.
TEST(UserDatabase, ANewerVersionIsReadOnly) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  Fill(file, 30, 0);
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  sqlite3_exec(raw, "PRAGMA user_version=99; CREATE TABLE later(x);", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  auto db = UserDatabase::open(file);
  EXPECT_EQ(db->state(), DatabaseState::Newer);
  EXPECT_TRUE(db->opening().setAside.empty());
  Diary diary(db);
  EXPECT_EQ(diary.entries().size(), 30u);
  DiaryEntry e{0, kT0, 1, 1, std::nullopt, ""};
  EXPECT_FALSE(diary.add(e));
  EXPECT_NE(DatabaseNotice(*db, 1).find("neueren Version"), std::string::npos);
  EXPECT_EQ(test::RowCount(file, "diary"), 30);
}

// One damaged page of the minutes: the exports give what reads and say that rows are missing;
// opening copies every readable row into a fresh file and keeps the damaged one beside it.
TEST(UserDatabase, ADamagedPageIsRepairedAndTheOldFileKept) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  Fill(file, 365, 10);
  test::DamageALeafOf(file, "minutes");
  const auto damaged = test::ReadAll(file);

  std::string error;
  const auto exported = ReadDiary(file, error);
  ASSERT_TRUE(exported);
  EXPECT_EQ(exported->entries.size(), 365u);
  EXPECT_NE(error.find("damaged"), std::string::npos);  // the minutes per day are not whole
  error.clear();
  const auto sessions = ReadListeningLog(file, error);
  ASSERT_TRUE(sessions);
  EXPECT_EQ(sessions->size(), 365u);
  EXPECT_FALSE(error.empty());

  auto db = UserDatabase::open(file);
  ASSERT_TRUE(db->writable()) << db->lastError();
  EXPECT_TRUE(db->opening().setAside.empty());
  ASSERT_FALSE(db->opening().damagedKept.empty());
  EXPECT_TRUE(db->opening().salvageIncomplete);
  EXPECT_EQ(test::ReadAll(db->opening().damagedKept), damaged);
  EXPECT_NE(DatabaseNotice(*db, 2).find(db->opening().damagedKept), std::string::npos);
  Diary diary(db);
  EXPECT_EQ(diary.entries().size(), 365u);
  EXPECT_EQ(diary.entries()[364].note, "Tag 364");
  // One leaf of minutes lost (a few dozen rows); every other minute of the 3650 is there.
  const int64_t minutes = test::RowCount(file, "minutes");
  EXPECT_LT(minutes, 3650);
  EXPECT_GT(minutes, 3650 - 200);
  EXPECT_EQ(diary.sessions().size(), 365u);
  DiaryEntry e{0, kT0 + 400 * kDay, 1, 1, std::nullopt, "danach"};
  EXPECT_TRUE(diary.add(e));
  error.clear();
  EXPECT_TRUE(ReadDiary(file, error));
  EXPECT_TRUE(error.empty()) << error;
}

// A damaged page of the diary itself: the rows on both sides of it are read.
TEST(UserDatabase, TheDiaryIsReadAroundADamagedPage) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  {
    auto db = UserDatabase::open(file);
    Diary diary(db);
    for (int d = 0; d < 1095; ++d) {
      DiaryEntry e{0, kT0 + d * kDay, 5, 5, std::nullopt, std::string(60, 'n') + std::to_string(d)};
      ASSERT_TRUE(diary.add(e));
    }
  }
  test::DamageALeafOf(file, "diary");
  std::string error;
  const auto read = ReadDiary(file, error);
  ASSERT_TRUE(read);
  EXPECT_FALSE(error.empty());
  EXPECT_GT(read->entries.size(), 1000u);
  EXPECT_LT(read->entries.size(), 1095u);
  EXPECT_EQ(read->entries.front().note, std::string(60, 'n') + "0");
  EXPECT_EQ(read->entries.back().note, std::string(60, 'n') + "1094");
}

// Whatever lies in the database's place that is no regular file is left alone, at once.
TEST(UserDatabase, AFifoInItsPlaceIsNeitherOpenedNorReplaced) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(ReadDiary(file, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos);
  EXPECT_FALSE(ReadListeningLog(file, error));
  auto db = UserDatabase::open(file);
  EXPECT_EQ(db->state(), DatabaseState::Unavailable);
  EXPECT_TRUE(fs::is_fifo(file));
  ListeningLog log(db);  // counts in memory
  log.beginSession(kT0, "t", false);
  for (int s = 0; s < 60; ++s) log.addSecond(kT0 + s, 80.0);
  EXPECT_GT(log.exposureSince(kT0), 0.0);
}

// A write-ahead database whose index file cannot be made (a read-only folder) is read all the
// same, and the window's open says it cannot be written.
TEST(UserDatabase, ADatabaseWhoseIndexCannotBeMadeIsRead) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  Fill(file, 10, 0);
  fs::create_directory(file + "-shm");  // in the way of SQLite's index of the log
  std::string error;
  const auto read = ReadDiary(file, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->entries.size(), 10u);
  auto db = UserDatabase::open(file);
  EXPECT_EQ(db->state(), DatabaseState::NoRoom);
  EXPECT_EQ(Diary(db).entries().size(), 10u);
}

// A copy an earlier version set aside is offered, merged without doubling what is there, and
// then not offered again.
TEST(UserDatabase, ASetAsideCopyIsMergedBack) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  const std::string aside = file + ".aside-20261201-220000";
  Fill(aside, 20, 1);
  fs::copy_file(aside, file);  // the live one shares the first 20 days
  {
    auto db = UserDatabase::open(file);
    Diary diary(db);
    DiaryEntry e{0, kT0 + 25 * kDay, 2, 2, std::nullopt, "neu"};
    ASSERT_TRUE(diary.add(e));
  }
  {
    auto db = UserDatabase::open(aside);
    Diary diary(db);
    DiaryEntry e{0, kT0 + 21 * kDay, 4, 4, std::nullopt, "nur in der Kopie"};
    ASSERT_TRUE(diary.add(e));
  }
  ASSERT_EQ(SetAsideCopies(file), std::vector<std::string>{aside});
  auto db = UserDatabase::open(file);
  std::string error;
  sqlite3* from = OpenUserDatabaseToRead(aside, error);
  const auto merged = MergeUserDatabase(from, *db);
  CloseDatabase(from);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->entries, 1);
  EXPECT_EQ(merged->sessions, 0);
  EXPECT_TRUE(merged->complete);
  EXPECT_EQ(Diary(db).entries().size(), 22u);
  EXPECT_EQ(test::RowCount(file, "minutes"), 20);
  ASSERT_TRUE(MarkSetAsideCopy(aside, true));
  EXPECT_TRUE(SetAsideCopies(file).empty());
}

// A field that a spreadsheet would compute reads as text: Python's csv module gets back the text
// with an apostrophe in front; other fields come back as they were.
TEST(UserDatabase, CsvFieldsCannotBecomeFormulas) {
  TempDir dir;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"=1+1", "'=1+1"},
      {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
      {"+49 30", "'+49 30"},
      {"-2", "'-2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTab", "'\tTab"},
      {"\rCR", "'\rCR"},
      {"ruhig, besser", "ruhig, besser"},
      {"a \"b\"\nc", "a \"b\"\nc"},
      {"1 - 2 = 3", "1 - 2 = 3"},
  };
  std::string csv;
  for (const auto& [text, expected] : cases) csv += CsvField(text) + ",x\n";
  const std::string path = dir.file("fields.csv");
  test::WriteAll(path, std::vector<uint8_t>(csv.begin(), csv.end()));
  std::string out;
  ASSERT_EQ(test::RunCommand("python3 -c \"import csv,json,sys; print(json.dumps([r[0] for r in "
                             "csv.reader(open(sys.argv[1], newline=''))]))\" '" +
                                 path + "'",
                             &out),
            0)
      << out;
  std::string expectedJson = "[";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string escaped;
    for (char c : cases[i].second) {
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c == '\n'   ? std::string("\\n")
                 : c == '\r' ? std::string("\\r")
                 : c == '\t' ? std::string("\\t")
                             : std::string(1, c);
    }
    expectedJson += (i ? ", \"" : "\"") + escaped + "\"";
  }
  expectedJson += "]\n";
  EXPECT_EQ(out, expectedJson);
}

// A survey dated in the future (the clock was wrong) does not hold the weekly survey back.
TEST(UserDatabase, ASurveyFromTheFutureHoldsNothingBack) {
  TempDir dir;
  auto db = UserDatabase::open(dir.file("listening.sqlite"));
  Diary diary(db);
  DiaryEntry future{0, kT0 + 200 * kDay, 1, 1, std::array<int, 4>{1, 1, 1, 1}, ""};
  ASSERT_TRUE(diary.add(future));
  EXPECT_TRUE(diary.surveyDue(kT0));
  DiaryEntry recent{0, kT0 - 3 * kDay, 1, 1, std::array<int, 4>{1, 1, 1, 1}, ""};
  ASSERT_TRUE(diary.add(recent));
  EXPECT_FALSE(diary.surveyDue(kT0));
  EXPECT_TRUE(diary.surveyDue(kT0 + 5 * kDay));
}

}  // namespace
}  // namespace sv
