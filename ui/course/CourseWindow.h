#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimeEdit>
#include <array>
#include <functional>

#include "userdata/Course.h"

namespace sv {

// "Kurs…": the eight weeks with their state (begun, read, the exercises done while each was the
// current week) and the honest words about the course, the lesson of the week chosen, the
// exercises of the weeks begun with "Übung starten", "Weiter zur nächsten Woche", the booklet and
// the reminders. The owner keeps the progress and plays the exercises.
class CourseWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CourseWindow(QWidget* window);

  // Shows `texts` with the weeks' state; the chosen row stays (the current week when none was).
  void present(const course::Texts& texts, const std::array<course::WeekState, course::kWeeks>& weeks);
  // The row chosen: 0 the honest words, 1..8 a week.
  int chosenRow() const { return m_weeks->currentRow(); }
  void choose(int row) { m_weeks->setCurrentRow(row); }
  // The exercise chosen in the list.
  std::optional<course::Kind> chosenExercise() const;

  // The reminders as the controls show them: on, up to three times (minutes after midnight), at night too.
  struct Reminders {
    bool on = false;
    std::vector<int> times;
    bool night = false;
    bool atLogin = false;  // the login start puts the program in the tray
  };
  void showReminders(const Reminders& r);
  Reminders reminders() const;

  std::function<void(int week)> lessonShown;  // a week's lesson was shown
  std::function<void(course::Kind)> startExercise;
  std::function<void()> nextWeek, openBooklet, remindersChanged;

  QListWidget* weekList() const { return m_weeks; }
  QTextBrowser* lesson() const { return m_lesson; }

 private:
  void showRow();
  const course::Texts* m_texts = nullptr;
  std::array<course::WeekState, course::kWeeks> m_states{};
  QListWidget* m_weeks = nullptr;
  QTextBrowser* m_lesson = nullptr;
  QComboBox* m_exercise = nullptr;
  QPushButton *m_start = nullptr, *m_next = nullptr;
  QCheckBox *m_remind = nullptr, *m_night = nullptr, *m_atLogin = nullptr;
  std::array<QCheckBox*, 3> m_timeOn{};
  std::array<QTimeEdit*, 3> m_times{};
};

}  // namespace sv
