// The program's own options, read before the window library sees any argument: what was asked,
// and which arguments are left for Qt (never a value of ours, so a programme named "-reverse"
// stays a name and is not read as Qt's option).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sv {

struct CommandLine {
  enum class Action {
    Window,
    Version,
    Help,
    ListeningLog,
    Diary,
    Assessments,
    CourseLog,
    Report,
    ListProgrammes,
    Error
  };
  Action action = Action::Window;
  std::string file;                      // the CSV or the report to write
  int days = 90;                         // the report's period
  std::optional<std::string> programme;  // --programme NAME
  bool tray = false;                     // --tray: the window starts hidden, in the tray
  bool setup = false;                    // --setup: the first start's assistant opens
  std::vector<int> qtArguments;          // the indices of argv left for Qt, the program's name first
  std::string error;                     // with Action::Error
};

inline constexpr int kMostReportDays = 36500;

CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace sv
