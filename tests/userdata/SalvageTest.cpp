// A damaged user database loses no row its pages still hold: whatever page is damaged (a leaf,
// a table's root, the schema page, the file header), on a full disk, with two salvages at once,
// with a salvage killed between its steps; a newer version's file is never rewritten; a merge
// run twice adds nothing twice.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "tests/support/DamagedDatabase.h"
#include "tests/support/TestSupport.h"
#include "userdata/Database.h"
#include "userdata/Diary.h"
#include "userdata/LeafPages.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr int64_t kT0 = 1'800'000'000;
constexpr int kEntries = 3000, kSessions = 40, kMinutesEach = 30;

void Exec(sqlite3* db, const std::string& sql) {
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// A diary of 3000 entries, 40 sessions of 30 minutes, written through SQLite directly into a
// database of ours, its log written back into the file.
void Fixture(const std::string& file) {
  { ASSERT_TRUE(UserDatabase::open(file)->writable()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  Exec(db, "BEGIN");
  for (int i = 0; i < kEntries; ++i)
    Exec(db, "INSERT INTO diary(at, loudness, annoyance, note) VALUES(" + std::to_string(kT0 + i * 3600) + ", " +
                 std::to_string(i % 11) + ", 3, 'Eintrag " + std::to_string(i) + std::string(i % 40, 'x') + "')");
  for (int s = 1; s <= kSessions; ++s) {
    Exec(db, "INSERT INTO sessions(start, end, ended, title, notch) VALUES(" + std::to_string(kT0 + s * 86400) +
                 ", NULL, 'stopped', 'Abend " + std::to_string(s) + "', 0)");
    for (int m = 0; m < kMinutesEach; ++m)
      Exec(db, "INSERT INTO minutes VALUES(" + std::to_string(s) + ", " + std::to_string(kT0 + s * 86400 + m * 60) +
                   ", 60, 70.5, 72.0, 0.0001)");
  }
  Exec(db, "COMMIT; PRAGMA journal_mode=DELETE;");
  sqlite3_close(db);
}

enum class Damage { DiaryLeaf, DiaryRoot, SchemaPage, First16Bytes, First100Bytes };

struct DamageCase {
  Damage damage;
  const char* name;
};

class Salvage : public ::testing::TestWithParam<DamageCase> {};

// Each damage: every row a page reader finds is kept, the old file lies beside the new one, and
// the message says whether rows are missing.
TEST_P(Salvage, KeepsEveryRowThePagesHold) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  Fixture(file);
  const int64_t pageSize = test::PageSizeOf(file);
  int64_t lostEntries = 0;
  switch (GetParam().damage) {
    case Damage::DiaryLeaf: {
      const auto [page, cells] = test::MiddleLeafOf(file, "diary");
      ASSERT_GT(page, 1);
      lostEntries = cells;
      test::DamageBytes(file, (page - 1) * pageSize, page * pageSize);
      break;
    }
    case Damage::DiaryRoot: {
      const int64_t root = test::RootPageOf(file, "diary");
      ASSERT_GT(root, 1);
      test::DamageBytes(file, (root - 1) * pageSize, root * pageSize);
      break;
    }
    case Damage::SchemaPage:
      test::DamageBytes(file, 100, pageSize);
      break;
    case Damage::First16Bytes:
      test::DamageBytes(file, 0, 16);
      break;
    case Damage::First100Bytes:
      test::DamageBytes(file, 0, 100);
      break;
  }
  const auto damaged = test::ReadAll(file);
  const bool lost = lostEntries > 0;

  // The export reads what the pages hold too, and says when rows are missing.
  std::string error;
  const auto exported = ReadDiary(file, error);
  ASSERT_TRUE(exported) << error;
  EXPECT_EQ(static_cast<int64_t>(exported->entries.size()), kEntries - lostEntries);
  EXPECT_EQ(error.empty(), !lost) << error;
  EXPECT_EQ(UserDatabase::openToRead(file)->rowsUnread(), lost);

  auto db = UserDatabase::open(file);
  ASSERT_TRUE(db->writable()) << db->lastError();
  EXPECT_TRUE(db->opening().setAside.empty());
  ASSERT_FALSE(db->opening().damagedKept.empty());
  EXPECT_EQ(test::ReadAll(db->opening().damagedKept), damaged);
  EXPECT_EQ(db->opening().salvageIncomplete, lost);
  EXPECT_EQ(db->rowsUnread(), lost);
  EXPECT_EQ(db->opening().salvagedEntries, kEntries - lostEntries);
  EXPECT_EQ(test::RowCount(file, "diary"), kEntries - lostEntries);
  EXPECT_EQ(test::RowCount(file, "sessions"), kSessions);
  EXPECT_EQ(test::RowCount(file, "minutes"), kSessions * kMinutesEach);
  const std::string notice = DatabaseNotice(*db, 2);
  EXPECT_NE(notice.find(db->opening().damagedKept), std::string::npos);
  EXPECT_NE(notice.find(std::to_string(kEntries - lostEntries) + " diary entries"), std::string::npos) << notice;
  EXPECT_EQ(notice.find("could not be read") != std::string::npos, lost) << notice;
  const auto entries = Diary(db).entries();
  ASSERT_EQ(static_cast<int64_t>(entries.size()), kEntries - lostEntries);
  EXPECT_EQ(entries.back().note, "Eintrag 2999" + std::string(2999 % 40, 'x'));
  EXPECT_EQ(entries.back().at, kT0 + 2999 * 3600);
}

INSTANTIATE_TEST_SUITE_P(Damages, Salvage,
                         ::testing::Values(DamageCase{Damage::DiaryLeaf, "DiaryLeaf"},
                                           DamageCase{Damage::DiaryRoot, "DiaryRoot"},
                                           DamageCase{Damage::SchemaPage, "SchemaPage"},
                                           DamageCase{Damage::First16Bytes, "First16Bytes"},
                                           DamageCase{Damage::First100Bytes, "First100Bytes"}),
                         [](const auto& param) { return std::string(param.param.name); });

void DamageRoot(const std::string& file) {
  const int64_t pageSize = test::PageSizeOf(file);
  const int64_t root = test::RootPageOf(file, "diary");
  test::DamageBytes(file, (root - 1) * pageSize, root * pageSize);
}

// No room for the copy: nothing is renamed or replaced, every row is shown from memory, and the
// repair succeeds once there is room.
TEST(SalvageOnAFullDisk, ReplacesNothingAndRepairsLater) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  Fixture(file);
  DamageRoot(file);
  const auto damaged = test::ReadAll(file);
  std::shared_ptr<UserDatabase> db;
  test::WithFileSizeLimit(60'000, [&] {
    db = UserDatabase::open(file);
    return true;
  });
  EXPECT_EQ(db->state(), DatabaseState::NoRoom);
  EXPECT_TRUE(db->opening().repairPending);
  EXPECT_TRUE(db->opening().damagedKept.empty());
  EXPECT_EQ(test::ReadAll(file), damaged);
  EXPECT_FALSE(fs::exists(file + ".salvage"));
  EXPECT_FALSE(fs::exists(file + ".salvage-new"));
  EXPECT_EQ(Diary(db).entries().size(), static_cast<std::size_t>(kEntries));
  EXPECT_NE(DatabaseNotice(*db, 2).find("could not be repaired"), std::string::npos) << DatabaseNotice(*db, 2);
  // Room again: the next write repairs it first.
  DiaryEntry e{0, kT0 + 5000 * 3600, 2, 2, std::nullopt, "danach"};
  ASSERT_TRUE(Diary(db).add(e)) << db->lastError();
  EXPECT_EQ(test::RowCount(file, "diary"), kEntries + 1);
  EXPECT_EQ(test::ReadAll(db->opening().damagedKept), damaged);
}

// Four programs opening the damaged file at once: one salvage, every row kept, each ends writable.
TEST(SalvageAtOnce, OneSalvageAndEveryRowKept) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  Fixture(file);
  DamageRoot(file);
  std::vector<std::shared_ptr<UserDatabase>> opened(4);
  std::vector<std::thread> threads;
  for (auto& db : opened) threads.emplace_back([&db, &file] { db = UserDatabase::open(file); });
  for (auto& t : threads) t.join();
  int salvaged = 0;
  for (const auto& db : opened) {
    EXPECT_TRUE(db->writable()) << db->lastError();
    salvaged += !db->opening().damagedKept.empty();
  }
  EXPECT_EQ(salvaged, 1);
  EXPECT_EQ(test::RowCount(file, "diary"), kEntries);
  EXPECT_EQ(test::RowCount(file, "minutes"), kSessions * kMinutesEach);
}

// A salvage killed at each of its steps: the next start ends with every row.
TEST(SalvageKilled, IsFinishedOrRedoneAtTheNextStart) {
  for (const char* step : {"written", "kept", "replacing"}) {
    SCOPED_TRACE(step);
    TempDir dir;
    const std::string file = dir.file("listening.sqlite");
    Fixture(file);
    DamageRoot(file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SetSalvageStepHook([step](const char* now) {
        if (std::string(now) == step) ::_exit(9);
      });
      UserDatabase::open(file);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);
    auto db = UserDatabase::open(file);
    EXPECT_TRUE(db->writable()) << db->lastError();
    EXPECT_EQ(Diary(db).entries().size(), static_cast<std::size_t>(kEntries));
    EXPECT_EQ(test::RowCount(file, "minutes"), kSessions * kMinutesEach);
    EXPECT_FALSE(fs::exists(file + ".salvage"));
  }
}

// A newer version's damaged file is read from memory and never rewritten or renamed.
TEST(SalvageOfANewerFile, NeverRewritesIt) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  Fixture(file);
  {
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    Exec(raw, "PRAGMA user_version=99; CREATE TABLE later(x, y);");
    sqlite3_close(raw);
  }
  DamageRoot(file);
  const auto damaged = test::ReadAll(file);
  auto db = UserDatabase::open(file);
  EXPECT_EQ(db->state(), DatabaseState::Newer);
  EXPECT_TRUE(db->opening().damagedKept.empty());
  EXPECT_TRUE(db->opening().setAside.empty());
  EXPECT_EQ(Diary(db).entries().size(), static_cast<std::size_t>(kEntries));
  DiaryEntry e{0, kT0, 1, 1, std::nullopt, ""};
  EXPECT_FALSE(Diary(db).add(e));
  EXPECT_EQ(test::ReadAll(file), damaged);
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(dir.path())) beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside.size(), 2u);  // the file and the salvage's lock
}

// A merge that ran to its end but was not marked (killed before the rename) adds nothing the
// second time.
TEST(MergeTwice, AddsNothingTwice) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  const std::string aside = file + ".aside-20261201-220000";
  Fixture(aside);
  {
    sqlite3* raw = nullptr;
    sqlite3_open(aside.c_str(), &raw);
    Exec(raw, "DELETE FROM sessions WHERE id <= 5");  // minutes without their session
    sqlite3_close(raw);
  }
  auto db = UserDatabase::open(file);
  const std::string marker = fs::path(aside).filename().string();
  for (int run = 0; run < 2; ++run) {
    std::string error;
    sqlite3* from = OpenUserDatabaseToRead(aside, error);
    const auto merged = MergeUserDatabase(from, *db, marker);
    CloseDatabase(from);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->entries, run == 0 ? kEntries : 0);
    EXPECT_TRUE(WasMerged(*db, marker));
  }
  EXPECT_EQ(test::RowCount(file, "diary"), kEntries);
  EXPECT_EQ(test::RowCount(file, "minutes"), kSessions * kMinutesEach);
}

// A row of odd types (a hand-edited value: SQLite keeps text in an integer column): kept where
// the table's b-tree still reaches its page; where it does not, its page fits no table and is
// told as not read, the rest kept.
TEST(SalvageOfOddTypes, KeepsWhatItsTableReaches) {
  for (const bool rootDamaged : {false, true}) {
    SCOPED_TRACE(rootDamaged ? "root damaged" : "a leaf damaged");
    TempDir dir;
    const std::string file = dir.file("listening.sqlite");
    Fixture(file);
    std::pair<int64_t, int64_t> first, middle;
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
      Exec(db, "UPDATE diary SET loudness = 'laut' WHERE id = 1");
      Statement st(db, "SELECT pageno, ncell FROM dbstat WHERE name = 'diary' AND pagetype = 'leaf' ORDER BY path");
      std::vector<std::pair<int64_t, int64_t>> leaves;
      while (sqlite3_step(st.s) == SQLITE_ROW)
        leaves.emplace_back(sqlite3_column_int64(st.s, 0), sqlite3_column_int64(st.s, 1));
      sqlite3_finalize(st.s);
      st.s = nullptr;
      sqlite3_close(db);
      ASSERT_GT(leaves.size(), 3u);
      first = leaves.front();
      middle = leaves[leaves.size() / 2];
    }
    const int64_t pageSize = test::PageSizeOf(file);
    const int64_t damaged = rootDamaged ? test::RootPageOf(file, "diary") : middle.first;
    test::DamageBytes(file, (damaged - 1) * pageSize, damaged * pageSize);
    auto db = UserDatabase::open(file);
    ASSERT_TRUE(db->writable()) << db->lastError();
    EXPECT_TRUE(db->opening().salvageIncomplete);
    EXPECT_EQ(test::RowCount(file, "diary"), kEntries - (rootDamaged ? first.second : middle.second));
    EXPECT_EQ(test::RowCount(file, "minutes"), kSessions * kMinutesEach);
  }
}

// Rows still in the write-ahead log are read from its committed frames.
TEST(LeafPages, ReadTheCommittedFramesOfTheLog) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  { ASSERT_TRUE(UserDatabase::open(file)->writable()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  Exec(db, "PRAGMA wal_autocheckpoint=0; BEGIN");
  for (int i = 0; i < 500; ++i)
    Exec(db, "INSERT INTO diary(at, loudness, annoyance, note) VALUES(" + std::to_string(kT0 + i) + ", 1, 2, 'n')");
  Exec(db, "COMMIT");
  // The file and its log as a crash would leave them (the connection still open).
  const auto image = test::ReadAll(file), wal = test::ReadAll(file + "-wal");
  sqlite3_close(db);
  const std::string_view imageBytes(reinterpret_cast<const char*>(image.data()), image.size());
  const std::string_view walBytes(reinterpret_cast<const char*>(wal.data()), wal.size());
  const std::vector<TableShape> shapes{{"diary", "KIIIiiiiT"}};
  const LeafTables withLog = ReadLeafTables(imageBytes, walBytes, shapes);
  EXPECT_EQ(withLog.rows.count("diary") ? withLog.rows.at("diary").size() : 0u, 500u);
  EXPECT_TRUE(withLog.complete());
  const LeafTables without = ReadLeafTables(imageBytes, "", shapes);
  EXPECT_EQ(without.rows.count("diary"), 0u);
  // A log whose last frame is damaged: read up to its last whole commit (here none after it).
  std::string torn(walBytes);
  torn[torn.size() - 100] ^= 0x55;
  EXPECT_EQ(ReadLeafTables(imageBytes, torn, shapes).rows.count("diary"), 0u);
}

// The leaf reader's shapes tell our tables apart.
TEST(LeafPages, ShapesFitTheirOwnRecordsOnly) {
  auto integer = [](int64_t i) { return CellValue{CellValue::Integer, i, 0, {}}; };
  auto text = [](const char* t) { return CellValue{CellValue::Text, 0, 0, t}; };
  const std::vector<CellValue> session{CellValue{}, integer(1), CellValue{}, text("stopped"), text(""), integer(0)};
  EXPECT_TRUE(FitsShape(session, "KIiTTI"));
  EXPECT_FALSE(FitsShape(session, "IIIrrR"));
  EXPECT_FALSE(FitsShape(session, "KIIIiiiiT"));
  const std::vector<CellValue> older{integer(1), integer(2)};
  EXPECT_TRUE(FitsShape(older, "IIr"));  // a column added later may be missing
  EXPECT_FALSE(FitsShape(older, "IIR"));
  // A row of three integers fits both; its page goes to the table of three columns.
  const std::vector<CellValue> lesson{integer(1), integer(2), integer(3)};
  EXPECT_TRUE(FitsShape(lesson, "IIi"));
  EXPECT_TRUE(FitsShape(lesson, "IIRrr"));
  EXPECT_TRUE(ReadLeafTables("", "", {{"t", "I"}}).rows.empty());
}

}  // namespace
}  // namespace sv
