#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <functional>

#include "ui/diary/ProgressChart.h"
#include "userdata/Course.h"
#include "userdata/Diary.h"

namespace sv {

// "Verlauf": the diary's progress as a chart and, beside it, the same numbers as a table (for
// screen readers and for reading them off), the entries below with editing and deleting, the
// report and the diary's deletion. The window's owner does the asking and the writing.
class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  enum class Range { FourWeeks, ThreeMonths, All };
  explicit ProgressWindow(QWidget* window);

  // Shows the diary's days of the chosen range (ending `today`) and every entry.
  void show(const std::vector<DiaryEntry>& entries, const std::map<int64_t, double>& minutes,
            const std::vector<MatchMark>& matches, const std::vector<LoggedSession>& sessions, int64_t today);
  // The course's weeks begun: the lesson read and the exercises done in each.
  void showCourse(const std::array<course::WeekState, course::kWeeks>& weeks);
  QTableWidget* courseWeeks() const { return m_course; }
  Range range() const { return static_cast<Range>(m_range->currentIndex()); }
  // The name the report names (empty: none); told by reportNameChanged when the user has typed it.
  QString reportName() const { return m_name->text().trimmed(); }
  void setReportName(const QString& name) {
    m_name->setText(name);
    m_toldName = reportName();
  }
  std::function<void()> reportNameChanged;
  // The first day the range shows, for `today` and the first day with anything in it.
  // (a diary younger than the range begins at its first day: "seit Beginn").
  static int64_t FirstDay(Range r, int64_t today, int64_t earliest);
  // The first day of the range itself, however young the diary is (today for "all").
  static int64_t RangeStart(Range r, int64_t today);

  std::function<void()> rangeChanged;
  std::function<void(const DiaryEntry&)> edit, remove;
  std::function<void()> report, removeAll;

  ProgressChart* chart() const { return m_chart; }
  QTableWidget* days() const { return m_days; }
  QTableWidget* entries() const { return m_entries; }
  const std::vector<DiaryDay>& shownDays() const { return m_shown; }

 private:
  const DiaryEntry* chosenEntry() const;
  QComboBox* m_range = nullptr;
  QLabel* m_fromStart = nullptr;
  QLineEdit* m_name = nullptr;
  QString m_toldName;  // the name as last shown or told
  ProgressChart* m_chart = nullptr;
  QTableWidget* m_days = nullptr;
  QTableWidget* m_entries = nullptr;
  QTableWidget* m_course = nullptr;
  std::vector<DiaryEntry> m_entryList;
  std::vector<DiaryDay> m_shown;
};

// A number of the diary as the tables show it: one decimal, or "–" for none.
QString DiaryNumber(const std::optional<double>& v);

}  // namespace sv
