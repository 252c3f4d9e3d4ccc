// The program's options are read before Qt sees anything: a value of ours never reaches Qt.
#include "core/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv {
namespace {

using Action = CommandLine::Action;

// Puts a program name at index 0, as in a real argv, so a row's own arguments count from 1. The
// vector is a copy, so the insertion leaves the caller's row alone.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "sonaveil");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, OurValuesNeverReachQt) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    std::vector<int> qt;  // argv indices left for Qt
  };
  // In the third row --programme is index 1 and its value 2, so only 0, 3 and 4 are left for Qt,
  // although the value begins like a Qt option.
  const Case cases[] = {
      {{}, Action::Window, {0}},
      {{"--programme", "-reverse"}, Action::Window, {0}},
      {{"--programme", "-stylesheet=/tmp/x.qss", "-style", "fusion"}, Action::Window, {0, 3, 4}},
      {{"-platform", "offscreen", "--programme", "Abend"}, Action::Window, {0, 1, 2}},
      {{"--diary", "-reverse"}, Action::Diary, {0}},
      {{"--assessments", "-"}, Action::Assessments, {0}},
      {{"--course-log", "-"}, Action::CourseLog, {0}},
      {{"--tray", "-style", "fusion"}, Action::Window, {0, 2, 3}},
      {{"-style", "fusion", "--setup"}, Action::Window, {0, 1, 2}},
      {{"--report", "b.pdf", "--days", "30"}, Action::Report, {0}},
      {{"--version", "--diary", "x"}, Action::Version, {0}},
      {{"--programme"}, Action::Error, {0}},
      {{"--days", "0", "--report", "b.pdf"}, Action::Error, {0}},
      {{"--days", "abc"}, Action::Error, {0}},
  };
  for (const Case& c : cases) {
    const CommandLine parsed = Parse(c.args);
    std::string shown;
    for (const char* a : c.args) shown += std::string(a) + " ";
    // A failed EXPECT lets the loop go on, so the trace has to tell which row it came from.
    SCOPED_TRACE(shown);
    EXPECT_EQ(parsed.action, c.action);
    // After an error the indices are not compared; the {0} in those rows only fills the field.
    if (c.action != Action::Error) {
      EXPECT_EQ(parsed.qtArguments, c.qt);
    }
  }
  // The table checks actions and indices only; the values taken are checked from here on.
  EXPECT_EQ(Parse({"--programme", "-reverse"}).programme, "-reverse");
  EXPECT_EQ(Parse({"--report", "b.pdf", "--days", "30"}).days, 30);
  // Without --days the report covers 90 days.
  EXPECT_EQ(Parse({"--report", "b.pdf"}).days, 90);
  EXPECT_EQ(Parse({"--diary", "-reverse"}).file, "-reverse");
  EXPECT_TRUE(Parse({"--tray"}).tray);
  EXPECT_FALSE(Parse({"--programme", "--tray"}).tray);  // a programme's name
  EXPECT_TRUE(Parse({"--setup"}).setup);
  EXPECT_FALSE(Parse({"--tray"}).setup);
  EXPECT_FALSE(Parse({"--programme", "--setup"}).setup);
}

}  // namespace
}  // namespace sv
