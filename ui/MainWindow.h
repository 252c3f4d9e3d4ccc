#pragma once

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "playback/PlaybackControl.h"
#include "ui/PageContext.h"
#include "ui/TextTable.h"
#include "ui/kit/Keyboard.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/PageControl.h"
#include "ui/kit/QtAdapters.h"
#include "userdata/Programme.h"

namespace sv {

struct SoundOutput;
class OutputVolume;
class QtFilePlayer;
class LogindShutdown;
class Page;
class CourseCorner;
class DiaryCorner;
class WelcomePage;
class StartMenuPage;
class TonePage;
class NoisePage;
class NaturePage;
class MusicPage;
class PlayExportPage;
class OverviewPage;
class TEinstellungenForm;
class MatchDialog;
class FocusRing;
class MediaControls;
class SleepInhibitor;
class DesktopPresence;
class StatusLine;
class ListeningLevel;
class CalibrationDialog;
class SourceLoader;
class BackgroundPlay;
class SetupAssistant;

// The one window of ten pages. It assembles the pages and holds what is window-wide: the
// frame with its lamps and status line, the pages and their changes, the timers, the
// language, and the key preview. What plays is the playback's business; the window, its
// status line and the desktop follow its changes.
class TForm1 : public QWidget, private PlaybackView {
  Q_OBJECT
 public:
  explicit TForm1(TForm1Deps deps = {});
  ~TForm1() override;
  // The program's start, as `sonaveil` runs it: the welcome page is built and shown at the
  // screen's top left, the other pages come once it was painted, then `programme` (if any) plays.
  // `inTray`: the window stays hidden, its icon in the tray (where the desktop has a tray).
  static std::unique_ptr<TForm1> Start(TForm1Deps deps, const Programme* programme = nullptr, bool inTray = false);

  Session& session() { return *m_session; }
  PageContext& context() { return *m_ctx; }
  // Every page built: at once, or with `welcomeFirst` once the welcome page was painted.
  bool built() const { return m_built; }
  PlaybackControl* playback() { return m_playback.get(); }
  PageControl* PageControl1() { return m_pages; }
  TEinstellungenForm* printoutWindow() { return m_printout; }
  MatchDialog* matchDialog() { return m_match; }
  DiaryCorner* diary() { return m_diary; }
  CourseCorner* course() { return m_course; }
  CalibrationDialog* calibrationDialog() { return m_calibration; }
  ListeningLevel* listeningLevel() { return m_listening.get(); }
  OverviewPage* overviewPage() const { return m_page.overview; }
  const Meldungstexte& meldungstexte() const { return m_meldungstexte; }
  // A programme: its setting taken as an archive load takes one, then played for its length with
  // its fade-out.
  void startProgramme(const Programme& p);
  // Shows the window (also when hidden or minimised) and brings it to the front.
  void bringToFront() {
    showNormal();
    raise();
    activateWindow();
  }
  // Quits the way a user would want at night: what plays fades out, then the window closes the
  // normal way (Setup.dat is written).
  void quitGently();
  BackgroundPlay* background() { return m_background; }
  // The first start's assistant over the pages; `firstStart`: in the desktop's language first.
  void openSetup(bool firstStart = false);
  SetupAssistant* setupAssistant() { return m_setup; }

 Q_SIGNALS:
  // The window has closed for good (not hidden while sound plays): the program may end.
  void closedForGood();

 public:
  // Times the sound output ran dry while playing (0 with an injected device).
  int audioUnderruns() const;

  // Handlers named after their controls and events.
  void FormActivate();
  void PageControl1Change();
  // Applies the texts of `sprache` and stores 1 or 2 in the setting.
  void SpracheAnwenden();
  // Every knob and scroll bar in line with the setting; the record leaves unchanged.
  void EinstellungAnzeigen();
  // Alt + arrow keys on the tone pages, before the focused control sees the key; true
  // when the key adjusted a value (and is then used up).
  bool FormKeyDown(QKeyEvent* e);
  // F1: the manual at the chapter of the page in view.
  void helpForPage();
  FocusRing* focusRing() { return m_focusRing; }
  SourceLoader* sourceLoader() { return m_sources.get(); }
  MediaControls* mediaControls();
  SleepInhibitor* sleepInhibitor();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override {
    QWidget::closeEvent(e);
    if (e->isAccepted()) Q_EMIT closedForGood();
  }

 private:
  // The pages by what they are, in the order of their tabs.
  struct Pages {
    WelcomePage* welcome = nullptr;
    StartMenuPage* startMenu = nullptr;
    TonePage *toneLeft = nullptr, *toneRight = nullptr;
    NoisePage *noiseLeft = nullptr, *noiseRight = nullptr;
    NaturePage* nature = nullptr;
    MusicPage* music = nullptr;
    PlayExportPage* playExport = nullptr;
    OverviewPage* overview = nullptr;
  };

  void FormCreate();
  void FormDestroy();
  void buildFrame();
  void buildContext();
  void buildOtherPages();
  // The pages after the welcome page and all that needs them: timers, texts, playback, the
  // controls in line with the setting. Runs once.
  void finishCreate();
  void buildPlayback();
  TonePage* tonePage(Ear ear) const;
  // The window follows the setting's owner: loaders, texts, controls after a whole setting.
  void followSetting(SettingParts parts);
  void showPage(int index);
  void pageShown(int index);

  // PlaybackView
  void ShowLamp(Lamp lamp) override;
  void setExportProgress(int permille) override;
  bool shutdownChecked() const override;
  void warningBeep() override;
  void showOutputLost(bool lost) override;
  void askLouder(double predictedDbA) override;
  void announce(Announcement what) override;

  TForm1Deps m_deps;
  std::unique_ptr<Session> m_session;
  std::unique_ptr<PageContext> m_ctx;
  std::unique_ptr<MessageBoxMeldungen> m_boxes;
  Meldungen* m_meldungen = nullptr;
  Meldungstexte m_meldungstexte;
  std::unique_ptr<SoundOutput> m_output;
  std::unique_ptr<QtFilePlayer> m_ownPlayer;
  std::unique_ptr<LogindShutdown> m_ownShutdown;
  std::unique_ptr<ProgressBarLoadProgress> m_loadProgress;
  std::jthread m_noiseLoader;
  HeldMeldungen m_noiseMessages;
  bool m_built = false;  // every page built

  PageControl* m_pages = nullptr;
  std::vector<Page*> m_pageList;
  Pages m_page;
  TEinstellungenForm* m_printout = nullptr;
  MatchDialog* m_match = nullptr;
  DiaryCorner* m_diary = nullptr;
  CourseCorner* m_course = nullptr;
  CalibrationDialog* m_calibration = nullptr;
  SetupAssistant* m_setup = nullptr;
  bool m_firstStart = false;  // no Setup.dat, no user database, the assistant never offered
  std::vector<LabelButton> m_navigation;
  StatusLine* m_status = nullptr;
  QToolButton* m_roteLampe = nullptr;
  QToolButton* m_grueneLampe = nullptr;
  QProgressBar* m_progressBarStart = nullptr;
  FocusRing* m_focusRing = nullptr;
  std::unique_ptr<DesktopPresence> m_desktop;
  std::unique_ptr<OutputVolume> m_volume;
  std::unique_ptr<ListeningLevel> m_listening;
  QTranslator m_qtTexts;  // Qt's own texts in German, installed while the window speaks German

  BackgroundPlay* m_background = nullptr;   // the sound goes on behind a closed window
  std::unique_ptr<SourceLoader> m_sources;  // the nature sound's and the music's loader timers
  KeyPreview m_keyPreview;
  std::unique_ptr<PlaybackControl> m_playback;
};

}  // namespace sv
