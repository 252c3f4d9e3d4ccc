#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "playback/PlaybackControl.h"
#include "ui/LabelButton.h"
#include "ui/PageControl.h"
#include "ui/QtAdapters.h"
#include "ui/TextTable.h"
#include "ui/pages/PageContext.h"

namespace sv {

class QtAudioDevice;
class QtFilePlayer;
class LogindShutdown;
class Page;
class PlayExportPage;
class NaturePage;
class MusicPage;
class OverviewPage;
class TEinstellungenForm;
class MatchDialog;
class FocusRing;
class MediaControls;
class SleepInhibitor;

// The one window of ten pages. It assembles the pages and holds what is window-wide: the
// lamps, the status line, the timers, the layout rule and the page changes.
class TForm1 : public QWidget, private PlaybackView {
  Q_OBJECT
 public:
  explicit TForm1(TForm1Deps deps = {});
  ~TForm1() override;

  Session& session() { return *m_session; }
  PageContext& context() { return *m_ctx; }
  PlaybackControl* playback() { return m_playback.get(); }
  PageControl* PageControl1() { return m_pages; }
  TEinstellungenForm* printoutWindow() { return m_printout; }
  MatchDialog* matchDialog() { return m_match; }
  const Meldungstexte& meldungstexte() const { return m_meldungstexte; }
  // Times the sound output ran dry while playing (0 with an injected device).
  int audioUnderruns() const;

  // Handlers named after their controls and events.
  void FormActivate();
  void PageControl1Change();
  void TimerNaturklangladenTimer();
  void TimerMusikladenTimer();
  // Applies the texts of `sprache` and stores 1 or 2 in the setting.
  void SpracheAnwenden();
  // Every knob and scroll bar in line with the setting; the record leaves unchanged.
  void EinstellungAnzeigen();
  // Alt + arrow keys on the tone pages, before the focused control sees the key; true
  // when the key adjusted a value (and is then used up).
  bool FormKeyDown(QKeyEvent* e);
  // The window's own keys: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp change the page
  // as its tab would; Left and Right on the focused tab too; Enter clicks a focused button.
  bool KeyboardNavigation(QKeyEvent* e);
  // F1: the manual at the chapter of the page in view.
  void helpForPage();
  FocusRing* focusRing() { return m_focusRing; }
  MediaControls* mediaControls() { return m_media; }
  SleepInhibitor* sleepInhibitor() { return m_inhibitor.get(); }
  // What the desktop shows of the session, looked at four times a second: the time left,
  // the title's play mark, the media controls, the sleep inhibitor.
  void desktopTick();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct TimerRow;
  static const TimerRow kTimers[];

  void FormCreate();
  void FormDestroy();
  void buildFrame();
  void buildPages();
  void wireLeftEarHeadings();
  QtTimer& timer(const char* name);
  NaturePage* naturePage() const;
  MusicPage* musicPage() const;

 public:
  OverviewPage* overviewPage() const;

 private:
  void showPage(int index);
  void pageShown(int index);
  void showSettingSaved();
  void watchSavedNote();
  // The status line says `what` in the language in force (and screen readers speak it); it is
  // said again on a language switch. `warning`: in the warning colour.
  void say(const text::Zweisprachig& what, bool warning = false);
  void clearStatus();
  // The "nothing to hear" line follows what is audible while playback runs.
  void followAudibility();
  void chainFocus();
  void buildDesktopSession();
  QString timeLineText();

  // PlaybackView
  void ShowLamp(Lamp lamp) override;
  void setExportProgress(int permille) override;
  bool shutdownChecked() const override;
  void warningBeep() override;
  void showOutputLost(bool lost) override;
  void announce(Announcement what) override;

  TForm1Deps m_deps;
  std::unique_ptr<Session> m_session;
  std::unique_ptr<PageContext> m_ctx;
  std::unique_ptr<MessageBoxMeldungen> m_boxes;
  Meldungen* m_meldungen = nullptr;
  Meldungstexte m_meldungstexte;
  std::unique_ptr<QtAudioDevice> m_ownDevice;
  std::unique_ptr<QtFilePlayer> m_ownPlayer;
  std::unique_ptr<LogindShutdown> m_ownShutdown;
  std::unique_ptr<ProgressBarLoadProgress> m_loadProgress;

  PageControl* m_pages = nullptr;
  std::vector<Page*> m_pageList;
  PlayExportPage* m_playExport = nullptr;
  TEinstellungenForm* m_printout = nullptr;
  MatchDialog* m_match = nullptr;
  std::vector<LabelButton> m_navigation;
  QWidget* m_statusLine = nullptr;
  QLabel* m_statusText = nullptr;
  QToolButton* m_roteLampe = nullptr;
  QToolButton* m_grueneLampe = nullptr;
  QProgressBar* m_progressBarStart = nullptr;
  FocusRing* m_focusRing = nullptr;
  QLabel* m_timeText = nullptr;  // the status line's right part: the time left
  MediaControls* m_media = nullptr;
  std::unique_ptr<SleepInhibitor> m_inhibitor;
  std::unique_ptr<ShutdownRequest> m_releasingShutdown;  // lets the computer sleep, then asks to power off
  QTimer m_desktopWatch;
  QString m_timeState;                         // what the time line says apart from the count
  int m_sessionLength = 0;                     // the timed session's length in milliseconds, while it plays
  bool m_shutdownAsked = false;                // the power-off was asked for at this session's end
  QTranslator m_qtTexts;                       // Qt's own texts in German, installed while the window speaks German
  QTimer m_savedWatch;                         // clears the "saved" note at the next change of the setting
  const text::Zweisprachig* m_said = nullptr;  // what the status line says now
  bool m_saidWarning = false;
  TEinstellung::Bytes m_savedRecord{};

  std::vector<std::unique_ptr<QtTimer>> m_timers;
  const QKeyEvent* m_lastKey = nullptr;  // key preview: the press being delivered,
  QPointer<QWidget> m_lastKeyReceiver;   // and where it was last seen
  std::unique_ptr<PlaybackControl> m_playback;
};

}  // namespace sv
