#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/EarFields.h"
#include "ui/PageContext.h"
#include "userdata/Diary.h"

class QTimer;

namespace sv {

class DiaryDialog;
class ProgressWindow;

// The diary in the window: the check-in ("Tagebuch…", and offered once a day after a session),
// the progress window ("Verlauf…"), the report for the doctor, and the guided match's results
// kept as marks. It opens the user database, which the listening log shares.
class DiaryCorner : public QObject {
  Q_OBJECT
 public:
  DiaryCorner(QWidget* window, PageContext& ctx);
  ~DiaryCorner() override;

  void checkIn();
  void progress();
  void matched(Ear ear, float hz, float low, float high);
  // Offers the check-in when a session of at least a minute ends, once a day, unless there is an
  // entry of today already; after a session that ended by itself, when the window is next shown.
  void follow(PlaybackControl& playback);
  // The report for the doctor as an A4 PDF; false (and said) when it could not be written.
  bool writeReport(const std::string& file);

  DiaryDialog* dialog() const { return m_dialog; }
  // The clock the diary reads (Unix seconds); tests set their own.
  void setClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }
  ProgressWindow* progressWindow() const { return m_progress; }
  Diary* diary();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The check-in, once a day, unless there is an entry of today already; true when offered.
  bool offer();
  // A check-in that waited for the window is offered once the message loop runs, if the window
  // is then on the screen.
  void offerWaiting();
  void showProgress();
  void say(int row, const QString& arg = {});
  // The message of `row` with why the database cannot be written now.
  void sayWhy(int row);
  // What opening the database found, and the offer of copies set aside by earlier runs.
  void tellDatabase();
  void offerSetAsideCopies();
  bool ask(int row, const QString& arg);
  int64_t now() const;

  QWidget* m_window;
  PageContext& m_ctx;
  std::unique_ptr<Diary> m_diary;
  DiaryDialog* m_dialog = nullptr;
  ProgressWindow* m_progress = nullptr;
  int64_t m_playingSince = 0;  // 0: not playing
  QTimer* m_retry = nullptr;   // another program's lock at start: tried again now and then
  std::function<int64_t()> m_clock;
};

}  // namespace sv
