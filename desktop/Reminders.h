// The course's reminders: at the times the user chose (none at night unless chosen, none while a
// sleep programme plays), a desktop notification names today's exercise with the actions "Jetzt"
// and "Später" (an hour on). They come only while the program runs. The clock is the owner's, so
// a test can make time pass.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "userdata/Course.h"

namespace sv {

class ExerciseReminders : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<int64_t()> now;                 // Unix seconds
    std::function<bool()> sleeping;               // a sleep programme plays
    std::function<std::optional<QString>()> due;  // what to do today ("Atmen (5 Min.)"); nullopt: nothing
    std::function<int()> sprache;
    std::function<void()> start;  // "Jetzt"
  };
  static constexpr int64_t kLaterSeconds = 3600;

  explicit ExerciseReminders(Hooks hooks, QObject* parent = nullptr);
  // The plan chosen; the next reminder counts from now.
  void setPlan(const course::ReminderPlan& plan);
  const course::ReminderPlan& plan() const { return m_plan; }
  // Looks at the clock: a reminder that is due is shown (the program's timer calls it).
  void check();
  // When the next reminder comes (the chosen time or the one put off with "Später").
  std::optional<int64_t> next() const;
  // The notification server's id of the reminder shown last; 0 before one is.
  uint shown() const { return m_shown; }

 private Q_SLOTS:
  void actionInvoked(uint id, const QString& key);

 private:
  void notify(const QString& what);

  Hooks m_hooks;
  course::ReminderPlan m_plan;
  std::optional<int64_t> m_next, m_later;
  uint m_shown = 0;  // the notification on the desktop, by its server's id
};

}  // namespace sv
