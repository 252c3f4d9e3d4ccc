// The diary's report for the doctor: an A4 PDF of a period — the chart, the current setting (only
// what plays), the match results, the week's estimated dose, the minutes and what played each day,
// and the entries — laid out by the documents' own layout code without a window. Notes are plain
// text, always: every character as typed.
#pragma once

#include <cstdint>
#include <string>

#include "core/Einstellung.h"
#include "userdata/Diary.h"

namespace sv {

struct DiaryReport {
  int64_t now = 0;           // Unix seconds: the report's date
  int64_t firstDay = 0;      // the first local day of the range chosen (LocalDay), the last is today
  TEinstellung setting;      // the user's setting, as she keeps it
  std::string musicFile;     // the own music's path the setting names
  int sprache = 1;           // 2 English, otherwise German
  std::string name;          // whom it is of, as the user gave it; empty: not named
  bool rowsMissing = false;  // rows of the diary could not be read: the report says so
};

// The name the save dialog proposes for a report written on the day of `now`:
// "Sonaveil-Bericht-2026-12-18.pdf", "Sonaveil-Report-2026-12-18.pdf" in English.
std::string ReportFileName(int64_t now, int sprache);

// The first day of a period of `days` days ending on the day of `now`.
int64_t ReportFirstDay(int64_t now, int days);

// Writes the report of `diary` into `file`; false when the file could not be written. The period
// begins on the range's first day, or on the diary's first day when it is younger. Needs a
// QGuiApplication, no widget.
bool WriteDiaryReport(const std::string& file, const Diary& diary, const DiaryReport& report);

}  // namespace sv
