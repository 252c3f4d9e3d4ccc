#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/Einstellung.h"
#include "core/Meldungen.h"
#include "playback/PlaybackControl.h"
#include "session/Setting.h"

namespace sv {

// The window's bottom line. On the left what just happened or needs care, in the language in
// force (screen readers speak it); on the right the session's state and time left, which the
// play page's time line shows too. Both follow the playback's changes and the setting's; the
// count ticks once a second while a timed session plays.
class StatusLine : public QWidget {
  Q_OBJECT
 public:
  StatusLine(QWidget* window, Setting& setting);

  // Says `what` (in the warning colour when `warning`); it is said again on a language switch.
  void say(const text::Zweisprachig& what, bool warning = false);
  // Says `what` as a warning unless the line says it already (no new announcement).
  void keepSaying(const text::Zweisprachig& what) {
    if (m_said != &what) say(what, true);
  }
  void clear();
  // Says what the playback announces.
  void say(Announcement what);
  // The sound output was lost (said as a warning until it works again).
  void showOutputLost(bool lost);
  // Clears the line if it says `what`.
  void withdraw(const text::Zweisprachig& what);
  const text::Zweisprachig* said() const { return m_said; }
  // The texts anew in the language now in force.
  void textsApplied();
  // From now on the time texts follow `playback`; `pageTimeLine` holds their formats.
  void follow(PlaybackControl& playback, QLabel* pageTimeLine);

  // A long task in the background: the line says `what`, a bar shows the part done (0 to 1)
  // and a button offers to cancel it.
  // Called again, only the bar moves. endWork() takes bar and button away.
  void showWork(const text::Zweisprachig& what, double part, std::function<void()> cancel);
  void endWork();

 Q_SIGNALS:
  // The session's state and time left as the line shows them now (empty when nothing plays).
  void timeShown(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void showTime(bool announce);
  QString timeText() const;
  void followAudibility();
  // The setting was saved: the note stands until the setting differs from what was saved.
  void settingSaved();
  // The setting has changed: the saved note and the "nothing to hear" line follow it.
  void settingChanged();

  const TEinstellung& m_setting;  // the record, read only
  QLabel* m_text = nullptr;
  QLabel* m_time = nullptr;
  QLabel* m_pageTimeLine = nullptr;
  QProgressBar* m_work = nullptr;
  QPushButton* m_cancelWork = nullptr;
  std::function<void()> m_cancel;
  PlaybackControl* m_playback = nullptr;
  QTimer m_tick;                               // the next change of the count shown
  const text::Zweisprachig* m_said = nullptr;  // what the line says now
  bool m_saidWarning = false;
  TEinstellung::Bytes m_savedRecord{};
  bool m_savedNote = false;
};

}  // namespace sv
