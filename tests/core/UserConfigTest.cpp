// The user's preferences file: the window size read, written beside other lines, and
// handed to Qt as its scale factor before the window starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/UserConfig.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

std::string text(const std::string& path) {
  const auto bytes = test::ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

void write(const std::string& path, const std::string& s) {
  test::WriteAll(path, std::vector<uint8_t>(s.begin(), s.end()));
}

TEST(UserConfig, FilesFollowTheXdgFolders) {
  EXPECT_EQ(UserConfigFile("/x/cfg", "/home/u"), "/x/cfg/sonaveil/sonaveil.conf");
  EXPECT_EQ(UserConfigFile("relative", "/home/u"), "/home/u/.config/sonaveil/sonaveil.conf");
  EXPECT_EQ(UserConfigFile(nullptr, "/home/u"), "/home/u/.config/sonaveil/sonaveil.conf");
  EXPECT_EQ(UserConfigFile(nullptr, nullptr), "");
  EXPECT_EQ(UserDataFolder("/x/data", "/home/u"), "/x/data/sonaveil");
  EXPECT_EQ(UserDataFolder("relative", "/home/u"), "/home/u/.local/share/sonaveil");
  EXPECT_EQ(UserDataFolder(nullptr, nullptr), "");
}

// What a file says, and what is read from it: only the offered sizes count.
TEST(UserConfig, SizeReadOnlyWhenOffered) {
  test::TempDir dir;
  const std::string file = dir.file("sonaveil.conf");
  EXPECT_EQ(ReadWindowSize(file), 100);  // no file yet
  const struct {
    const char* content;
    int size;
  } cases[] = {
      {"size=125\n", 125},
      {"size=200", 200},
      {"other=1\nsize=150\r\n", 150},
      {"size=130\n", 100},
      {"size=\n", 100},
      {"size=150x\n", 100},
      {"size=-100\n", 100},
      {"\x01\xff garbage", 100},
      {"", 100},
      {"size=125\nsize=200\n", 200},
      {"size=4294967421\n", 100},
      {"size=-4294967171\n", 100},
      {"size=99999999999999999999\n", 100},
  };
  for (const auto& c : cases) {
    write(file, c.content);
    EXPECT_EQ(ReadWindowSize(file), c.size) << c.content;
  }
}

TEST(UserConfig, WritingKeepsTheOtherLinesAndMakesTheFolder) {
  test::TempDir dir;
  const std::string file = dir.file("cfg/sonaveil/sonaveil.conf");
  EXPECT_TRUE(WriteWindowSize(file, 150));
  EXPECT_EQ(text(file), "size=150\n");
  write(file, "theme=dark\nsize=150\nnote=x\n");
  EXPECT_TRUE(WriteWindowSize(file, 200));
  EXPECT_EQ(text(file), "theme=dark\nnote=x\nsize=200\n");
  EXPECT_FALSE(WriteWindowSize(file, 175));  // not offered: nothing written
  EXPECT_EQ(ReadWindowSize(file), 200);
}

// A text value is the last line of its key, without a Windows line end; a line break typed into
// it becomes a space, so it cannot start a line of its own.
TEST(UserConfig, ATextIsKeptOnOneLine) {
  test::TempDir dir;
  const std::string file = dir.file("sonaveil.conf");
  EXPECT_EQ(ReadConfigText(file, "report_name"), std::nullopt);
  write(file, "report_name=Alt\r\nsize=125\r\nreport_name=Anna Muster\r\n");
  EXPECT_EQ(ReadConfigText(file, "report_name"), "Anna Muster");
  EXPECT_TRUE(WriteConfigText(file, "report_name", "Anna\nsize=200"));
  EXPECT_EQ(text(file), "size=125\r\nreport_name=Anna size=200\n");
  EXPECT_EQ(ReadWindowSize(file), 125);
}

// A long file keeps every line on a write, its last ones included; one over a megabyte is read
// but never rewritten (it would be cut).
TEST(UserConfig, AWriteKeepsEveryLineOfALongFile) {
  test::TempDir dir;
  const std::string file = dir.file("sonaveil.conf");
  const std::string longFile = "note=" + std::string(20 * 1024, 'x') + "\nlevel_calibration_dba=100\n";
  write(file, longFile);
  EXPECT_TRUE(WriteWindowSize(file, 125));
  EXPECT_EQ(text(file), longFile + "size=125\n");
  EXPECT_EQ(ReadEarProtection(file).calibrationDbA, 100);
  const std::string huge = "note=" + std::string(1100 * 1024, 'x') + "\nsize=150\n";
  write(file, huge);
  EXPECT_FALSE(WriteWindowSize(file, 200));
  EXPECT_EQ(text(file), huge);
}

TEST(UserConfig, StoredSizeBecomesQtsScaleFactorUnlessOneIsSet) {
  test::TempDir dir;
  const std::string file = dir.file("sonaveil.conf");
  ::unsetenv("QT_SCALE_FACTOR");
  ApplyWindowSize(file);  // nothing stored: no factor
  EXPECT_EQ(std::getenv("QT_SCALE_FACTOR"), nullptr);
  ASSERT_TRUE(WriteWindowSize(file, 125));
  ApplyWindowSize(file);
  ASSERT_NE(std::getenv("QT_SCALE_FACTOR"), nullptr);
  EXPECT_STREQ(std::getenv("QT_SCALE_FACTOR"), "1.25");
  ::setenv("QT_SCALE_FACTOR", "3", 1);  // the user's own stands
  ApplyWindowSize(file);
  EXPECT_STREQ(std::getenv("QT_SCALE_FACTOR"), "3");
  ::unsetenv("QT_SCALE_FACTOR");
  EXPECT_EQ(ScaleFactorText(200), "2.00");
  EXPECT_EQ(ScaleFactorText(150), "1.50");
}

// The ear's protection: a calibration out of 60-150 is no measurement (110 stands, the figure that
// errs towards loud); a limit out of 70-90 is brought into it; the hearing protection's mode 2 lowers
// the default limit; the window size stays beside them.
TEST(UserConfig, EarProtectionFiguresWithinTheirRanges) {
  test::TempDir dir;
  const std::string file = dir.file("sonaveil.conf");
  const struct {
    const char* text;
    int calibration, limit, mode = 1;
  } cases[] = {
      {"", 110, 85},
      {"dose_mode=2\n", 110, 80, 2},  // sensitive ears: the limit 80 unless one is set
      {"dose_mode=2\nlevel_limit_dba=85\n", 110, 85, 2},
      {"dose_mode=3\n", 110, 85, 1},
      {"level_calibration_dba=97\nlevel_limit_dba=80\n", 97, 80},
      {"level_calibration_dba=59\nlevel_limit_dba=95\n", 110, 90},
      {"level_calibration_dba=151\nlevel_limit_dba=12\n", 110, 70},
      {"level_calibration_dba=loud\nlevel_limit_dba=4294967381\n", 110, 85},
      {"level_calibration_dba=70\r\nlevel_calibration_dba=150\n", 150, 85},
  };
  for (const auto& c : cases) {
    write(file, c.text);
    const EarProtectionConfig read = ReadEarProtection(file);
    EXPECT_EQ(read.calibrationDbA, c.calibration) << c.text;
    EXPECT_EQ(read.limitDbA, c.limit) << c.text;
    EXPECT_EQ(read.doseMode, c.mode) << c.text;
  }
  ASSERT_TRUE(WriteWindowSize(file, 125));
  ASSERT_TRUE(WriteConfigNumber(file, kCalibrationKey, 93));
  EXPECT_EQ(ReadWindowSize(file), 125);
  EXPECT_EQ(ReadEarProtection(file).calibrationDbA, 93);
}

}  // namespace
}  // namespace sv
