#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "userdata/Course.h"

namespace sv {

class ExerciseSound;

// The ring of the breathing exercise: it grows on the in-breath and shrinks on the out-breath.
class BreathRing : public QWidget {
  Q_OBJECT
 public:
  explicit BreathRing(QWidget* parent);
  // 0 at the end of an out-breath, 1 at the top of an in-breath.
  void setBreath(double breath);
  double breath() const { return m_breath; }
  QSize sizeHint() const override { return {220, 220}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double m_breath = 0;
};

// One exercise of the course as it runs: its name and what to do, its choices (the breaths a
// minute and minutes of the breathing, the minutes and the quiet bed of listening), the step to
// follow now, the time left, the ring of the breathing; the plan's questions and its text. The
// owner plays the sound and keeps what was done.
class ExerciseDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ExerciseDialog(QWidget* window);

  // What the owner does for it.
  struct Hooks {
    // The exercise begins: its sound (nullptr: the user's mix, for the attention training);
    // false when it cannot play now.
    std::function<bool(std::shared_ptr<ExerciseSound>)> play;
    std::function<void(int place, double db)> emphasise;  // the attention training
    std::function<void()> stopSound;
    std::function<void(const course::ExerciseDone&)> done;
    std::function<void(const QString&)> savePlan;
    std::function<double()> seconds;  // the clock the exercise runs by (seconds, rising)
    std::function<int64_t()> now;     // Unix seconds, for the record
    std::function<float()> level;     // the exercise's level from the user's setting
  };
  // A step of the attention training: the source brought forward (-1: none; -2: every source
  // back by 6 dB, towards the tinnitus) and what is shown.
  struct Focus {
    int place = -1;
    int seconds = 15;
    QString text;
  };
  void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
  // Shows the exercise `kind` with its text (nullptr: none found), not yet begun; for the
  // attention training, the steps made of the user's mix.
  void present(course::Kind kind, const course::ExerciseText* text, std::vector<Focus> focus = {});

  // Begins (as "Los" does) and stops it (as "Beenden" does).
  void begin();
  void stop() { finish(false); }
  // Moves the exercise on to the clock's time (the timer calls it; tests too).
  void tick();
  bool running() const { return m_run.has_value(); }
  course::Kind kind() const { return m_kind; }
  BreathRing* ring() const { return m_ring; }
  QLabel* stepLabel() const { return m_step; }

  // Closing stops a running exercise.
  void reject() override;

 private:
  void finish(bool completed);
  void showTimeLeft(double seconds);
  void say(const QString& text);

  Hooks m_hooks;
  course::Kind m_kind = course::Kind::Deep;
  QString m_name;
  std::vector<course::Step> m_steps;
  std::vector<Focus> m_focus;
  std::optional<course::Run> m_run;
  std::shared_ptr<ExerciseSound> m_sound;
  double m_began = 0;
  QLabel *m_title, *m_intro, *m_step, *m_time, *m_status;
  QLabel *m_breathsLabel, *m_minutesLabel;
  QSpinBox *m_breaths, *m_minutes;
  QCheckBox* m_quietBed;
  BreathRing* m_ring;
  QPlainTextEdit* m_plan;
  QPushButton *m_begin, *m_stop, *m_save, *m_close;
  QTimer m_timer;
};

}  // namespace sv
