// The tinnitus assessments kept in the user database and written as CSV.
#include "userdata/AssessmentLog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/Format.h"
#include "tests/support/TestSupport.h"
#include "userdata/Diary.h"

namespace sv {
namespace {

using test::TempDir;

// The levels all differ from one another, so two swapped columns would show in the checks. Ear 1
// comes out of the CSV as right and ear 0 as left.
EarAssessment Example(int ear, int64_t when, const std::string& headphones) {
  EarAssessment a;
  a.when = when;
  a.ear = ear;
  a.headphones = headphones;
  a.volumeDb = -12.5;
  // The third frequency carries no level, only the flag for a tone not heard at the ceiling, so
  // the empty case goes through the database and the CSV too.
  a.thresholds = {{1000, -95.0, false, false, 12}, {6000, -80.0, false, false, 14}, {12000, {}, false, true, 9}};
  a.uncertain = true;
  a.pitchHz = 6000, a.pitchLowHz = 5200, a.pitchHighHz = 7100;
  a.loudnessPitchDb = -71;
  a.loudness1kDb = -84;
  a.noiseThresholdDb = -82;
  a.mixingPointDb = -70;
  a.mmlDb = -64;
  a.riLevelDb = -54;
  a.riSeconds = 300;
  a.riNotBack = true;
  a.riAtCeiling = true;
  a.riRating = AfterNoise::Louder;
  return a;
}

TEST(AssessmentLog, KeptWholeAndReadBack) {
  TempDir dir;
  const std::string file = dir.file("data/listening.sqlite");
  std::string error;
  auto db = UserDatabase::openAlone(file, error);
  ASSERT_TRUE(db && db->writable()) << error;
  AssessmentLog log(db);
  const int64_t day = LocalNoon(20833);
  ASSERT_TRUE(log.add(Example(1, day, "Kopfhörer A")));
  // A spreadsheet would take this name for a formula. The database must give it back unchanged;
  // only the CSV alters it.
  ASSERT_TRUE(log.add(Example(0, day + 60, "=HYPERLINK(1)")));
  const std::vector<EarAssessment> all = log.all();
  ASSERT_EQ(all.size(), 2u);
  const EarAssessment& a = all[0];
  EXPECT_EQ(a.ear, 1);
  EXPECT_EQ(a.headphones, "Kopfhörer A");
  EXPECT_DOUBLE_EQ(a.volumeDb, -12.5);
  ASSERT_EQ(a.thresholds.size(), 3u);
  EXPECT_EQ(a.thresholds[1].dbfs, -80.0);
  EXPECT_TRUE(a.thresholds[2].notHeardAtCeiling);
  // A missing level must come back as no value, since 0 dBFS would read as a real level.
  EXPECT_FALSE(a.thresholds[2].dbfs);
  EXPECT_TRUE(a.uncertain);
  EXPECT_EQ(a.pitchLowHz, 5200);
  EXPECT_EQ(a.loudnessPitchDb, -71);
  EXPECT_EQ(a.loudness1kDb, -84);
  EXPECT_EQ(a.mixingPointDb, -70);
  EXPECT_EQ(a.mmlDb, -64);
  EXPECT_EQ(a.riSeconds, 300);
  EXPECT_TRUE(a.riNotBack && a.riAtCeiling);
  EXPECT_EQ(a.riRating, AfterNoise::Louder);
  EXPECT_EQ(log.headphones(), (std::vector<std::string>{"=HYPERLINK(1)", "Kopfhörer A"}));

  // The CSV: one row per measure, the dB above threshold computed, a formula neutralised.
  const auto read = ReadAssessments(file, error);
  ASSERT_TRUE(read) << error;
  const std::string csv = AssessmentsCsv(*read);
  // The expected date goes through the same local time conversion as the noon above, so the test
  // holds in any time zone.
  const std::string date = LocalTimeText(day, "%Y-%m-%d");
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "date,time,ear,headphones,volume_db,measure,frequency_hz,level_dbfs,db_above_threshold,category,seconds");
  // Loudness is set against the tone threshold at the pitch: -71 less -80 at 6000 Hz gives 9.0.
  EXPECT_NE(csv.find(date + ",12:00,right,Kopfhörer A,-12.5,loudness,6000,-71.0,9.0,,\n"), std::string::npos) << csv;
  // Without a level both dB columns stay empty, and the category joins its marks with semicolons.
  EXPECT_NE(csv.find(",right,Kopfhörer A,-12.5,threshold,12000,,,not_heard;uncertain,\n"), std::string::npos) << csv;
  // Noise levels are set against the noise threshold of -82 instead: -64 gives 18.0 here, and -54
  // gives 28.0 in the next check.
  EXPECT_NE(csv.find(",mml,6000,-64.0,18.0,,\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",residual_inhibition,6000,-54.0,28.0,louder;at_limit;not_back,300\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",left,\"'=HYPERLINK(1)\","), std::string::npos) << csv;
  // The header plus twelve rows for each of the two assessments, the last row ending in a newline
  // as well.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 12);
}

// A database of the version before gets the table by its step, and keeps its diary.
TEST(AssessmentLog, AnOlderDatabaseIsBroughtUpToDate) {
  TempDir dir;
  const std::string file = dir.file("listening.sqlite");
  {
    auto opened = Diary::open(file);
    ASSERT_TRUE(opened.diary);
    DiaryEntry e{0, LocalNoon(20833), 3, 4, std::nullopt, "vorher"};
    ASSERT_TRUE(opened.diary->add(e));
  }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  // Puts the file back to version 4: without the table and with the old number, the next opening
  // has to run the step that creates it.
  ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE assessment_measures; PRAGMA user_version=4;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  std::string error;
  auto db = UserDatabase::openAlone(file, error);
  ASSERT_TRUE(db && db->writable()) << error;
  AssessmentLog log(db);
  EXPECT_TRUE(log.add(Example(0, LocalNoon(20834), "")));
  EXPECT_EQ(log.all().size(), 1u);
  // The entry written before the step must still be there after it.
  EXPECT_EQ(Diary(db).entries().size(), 1u);
}

TEST(AssessmentLog, NoFileHasNone) {
  TempDir dir;
  std::string error;
  const auto read = ReadAssessments(dir.file("none.sqlite"), error);
  // A missing file is an empty result, not a failure.
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->empty());
  // The first newline is also the last character, so the CSV is its header line alone.
  EXPECT_EQ(AssessmentsCsv(*read).find('\n') + 1, AssessmentsCsv(*read).size());
}

}  // namespace
}  // namespace sv
