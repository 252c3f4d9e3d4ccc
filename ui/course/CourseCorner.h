#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "desktop/Reminders.h"
#include "ui/PageContext.h"
#include "userdata/Course.h"
#include "userdata/CourseLog.h"

namespace sv {

class CourseWindow;
class ExerciseDialog;

// The course in the window: "Kurs…" opens its window, an exercise runs in its dialog with its
// sound through the playback, what was read and done goes to the user database, and the
// reminders come at the times chosen. The texts are read from the program's data folder
// (course/*.md), in the language in force.
class CourseCorner : public QObject {
  Q_OBJECT
 public:
  CourseCorner(QWidget* window, PageContext& ctx);
  ~CourseCorner() override;

  // "Kurs…": the week due begins, and the window shows the weeks.
  void open();
  // Opens the exercise's dialog (from the course window, the tray or a reminder's "Jetzt").
  void startExercise(course::Kind kind);
  // Today's exercise (nullopt in the first week) and its line: "Atmen (5 Min.)".
  std::optional<course::Kind> todaysExercise() const;
  QString exerciseLine(course::Kind kind) const;
  // The playback the exercises play through; a sleep programme holds the reminders back.
  void follow(PlaybackControl& playback);
  // The clocks: Unix seconds for the record and the weeks, and a rising one in seconds that the
  // exercises run by. Tests set their own to make time pass.
  void setClock(std::function<int64_t()> now, std::function<double()> seconds);
  // The course's booklet in the language in force (the window opens it).
  std::function<void()> openBooklet;

  CourseWindow* window() const { return m_window; }
  ExerciseDialog* exercise() const { return m_exercise; }
  ExerciseReminders* reminders() const { return m_reminders; }
  CourseLog& log() { return m_log; }

 private:
  const course::Texts& texts() const;
  void refresh();
  void remindersChosen();
  int64_t now() const;
  std::string autostartFile() const;

  QWidget* m_owner;
  PageContext& m_ctx;
  CourseLog m_log;
  mutable std::optional<course::Texts> m_texts;
  mutable int m_textsSprache = 0;
  CourseWindow* m_window = nullptr;
  ExerciseDialog* m_exercise = nullptr;
  ExerciseReminders* m_reminders = nullptr;
  PlaybackControl* m_playback = nullptr;
  std::function<int64_t()> m_now;
  std::function<double()> m_seconds;
};

// The course's texts beside the program: the folder of course/about.de.md.
std::string CourseFolder(const Session& session);

}  // namespace sv
