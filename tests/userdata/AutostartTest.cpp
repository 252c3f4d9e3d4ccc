#include "userdata/Autostart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace sv {
namespace {

// The entry is a valid desktop entry (desktop-file-validate) whose Exec line gives the name back
// as one argument, whatever it holds; it is written, read and removed.
TEST(Autostart, TheEntryIsValidQuotesAnyNameAndGoes) {
  test::TempDir dir;
  const std::string file = AutostartFile(dir.file("config"));
  EXPECT_EQ(file, dir.file("config/autostart/org.example.sonaveil.Sonaveil.desktop"));
  for (const std::string name : {"Einschlafen", "Ruhe am Tag", "50% \"leise\" $HOME `x` a\\b ünd"}) {
    ASSERT_TRUE(WriteAutostart(file, name)) << name;
    std::string out;
    EXPECT_EQ(test::RunCommand("desktop-file-validate " + file + " 2>&1", &out), 0) << out;
    EXPECT_EQ(out, "") << name;
    EXPECT_EQ(AutostartProgramme(file), name);
  }
  // The shell reads the Exec line's argument back as the name (after the string escape).
  ASSERT_TRUE(WriteAutostart(file, "Ruhe am Tag"));
  EXPECT_NE(test::ReadAll(file).size(), 0u);
  const auto text = test::ReadAll(file);
  EXPECT_NE(std::string(text.begin(), text.end()).find("Exec=sonaveil --programme \"Ruhe am Tag\"\n"),
            std::string::npos);
  EXPECT_TRUE(RemoveAutostart(file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(AutostartProgramme(file), std::nullopt);
}

// The course's login start in the tray: a valid entry, told apart from a programme's.
TEST(Autostart, TheTrayEntryIsValidAndToldApartFromAProgrammes) {
  test::TempDir dir;
  const std::string file = AutostartFile(dir.file("config"));
  EXPECT_FALSE(AutostartIsTray(file));
  ASSERT_TRUE(WriteAutostartTray(file));
  std::string out;
  EXPECT_EQ(test::RunCommand("desktop-file-validate " + file + " 2>&1", &out), 0) << out;
  EXPECT_EQ(out, "");
  EXPECT_TRUE(AutostartIsTray(file));
  EXPECT_EQ(AutostartProgramme(file), std::nullopt);
  ASSERT_TRUE(WriteAutostart(file, "Abend"));
  EXPECT_FALSE(AutostartIsTray(file));
}

}  // namespace
}  // namespace sv
