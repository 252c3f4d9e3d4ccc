/*
 * Sorts the arguments in one pass into the program's own options, which fill the fields of a
 * single CommandLine, and the rest, whose indices are kept for Qt. The first option that asks for
 * an answer sets the action once the loop is done. A missing value or a bad day count ends the
 * pass at once with Action::Error.
 */
#include "core/CommandLine.h"

#include <string_view>

#include "core/UserConfig.h"

namespace sv {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  c.qtArguments.push_back(0);
  auto fail = [&c](std::string why) {
    c.action = CommandLine::Action::Error;
    c.error = std::move(why);
    return c;
  };
  // The first of the answering options decides; --days and --programme may stand anywhere.
  std::optional<CommandLine::Action> asked;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool takesValue = a == "--listening-log" || a == "--diary" || a == "--assessments" || a == "--course-log" ||
                            a == "--report" || a == "--days" || a == "--programme";
    if (takesValue && i + 1 >= argc) return fail(std::string(a) + " needs a value");
    // The next argument is consumed whatever it looks like, so --programme --tray names a
    // programme "--tray" and leaves the tray flag off.
    const char* value = takesValue ? argv[++i] : nullptr;
    std::optional<CommandLine::Action> answer;
    if (a == "--version" || a == "-v") answer = CommandLine::Action::Version;
    if (a == "--help" || a == "-h") answer = CommandLine::Action::Help;
    if (a == "--list-programmes") answer = CommandLine::Action::ListProgrammes;
    if (a == "--listening-log") answer = CommandLine::Action::ListeningLog;
    if (a == "--diary") answer = CommandLine::Action::Diary;
    if (a == "--assessments") answer = CommandLine::Action::Assessments;
    if (a == "--course-log") answer = CommandLine::Action::CourseLog;
    if (a == "--report") answer = CommandLine::Action::Report;
    if (answer && !asked) {
      asked = answer;
      // A later answering option still uses up its value but changes nothing: --diary a.csv
      // --report b.html gives Diary with a.csv.
      if (value) c.file = value;
    }
    if (a == "--programme") c.programme = value;
    const bool ours = a == "--tray" || a == "--setup";
    if (a == "--tray") c.tray = true;
    if (a == "--setup") c.setup = true;
    if (a == "--days") {
      const auto n = ParseWholeNumber(value);
      if (!n || *n < 1 || *n > kMostReportDays) return fail("--days takes a number of days from 1 to 36500");
      c.days = *n;
    }
    if (!takesValue && !answer && !ours) c.qtArguments.push_back(i);
  }
  if (asked) c.action = *asked;
  return c;
}

}  // namespace sv
