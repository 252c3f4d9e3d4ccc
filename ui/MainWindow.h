#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Startup.h"
#include "playback/PlaybackControl.h"
#include "ui/PageControl.h"
#include "ui/QtAdapters.h"

namespace sv {

class QtAudioDevice;
class QtFilePlayer;
class LogindShutdown;

// What the window uses from outside; tests replace parts of it.
struct TForm1Deps {
  std::string programFolder;                                      // empty: the executable's folder
  Meldungen* meldungen = nullptr;                                 // nullptr: modal message boxes
  AudioDevice* device = nullptr;                                  // nullptr: the default sound output
  ShutdownRequest* shutdown = nullptr;                            // nullptr: the login manager
  FilePlayer* player = nullptr;                                   // nullptr: a second sound output
  std::function<std::optional<std::string>()> exportFileChooser;  // empty: the save dialog
  MusicFileChooser musicFileChooser;                              // empty: the open dialog
};

// The one window of ten pages.
class TForm1 : public QWidget, private PlaybackView {
  Q_OBJECT
 public:
  explicit TForm1(TForm1Deps deps = {});
  ~TForm1() override;

  ProgramState& state() { return *m_state; }
  PlaybackControl* playback() { return m_playback.get(); }
  PageControl* PageControl1() { return m_pages; }
  // Times the sound output ran dry while playing (0 with an injected device).
  int audioUnderruns() const;

  // Handlers named after their controls.
  void TimerNaturklangladenTimer();
  void TimerMusikladenTimer();
  void SpeedButtonSpeichernClick();

 private:
  void FormCreate();
  void FormDestroy();
  void buildFrame();
  void buildNavigation();
  void buildPlayExportPage(QWidget* page);
  QWidget* pageBackground(QWidget* page);

  // PlaybackView
  void ShowLamp(Lamp lamp) override;
  void setExportProgress(int permille) override;
  bool shutdownChecked() const override;
  void warningBeep() override;

  TForm1Deps m_deps;
  std::unique_ptr<ProgramState> m_state;
  std::unique_ptr<MessageBoxMeldungen> m_boxes;
  Meldungen* m_meldungen = nullptr;
  std::unique_ptr<QtAudioDevice> m_ownDevice;
  std::unique_ptr<QtFilePlayer> m_ownPlayer;
  std::unique_ptr<LogindShutdown> m_ownShutdown;
  std::unique_ptr<ProgressBarLoadProgress> m_loadProgress;

  PageControl* m_pages = nullptr;
  QWidget* m_statusLine = nullptr;
  QToolButton* m_roteLampe = nullptr;
  QToolButton* m_grueneLampe = nullptr;
  QProgressBar* m_progressBarStart = nullptr;
  QProgressBar* m_progressBarExport = nullptr;
  QLineEdit* m_richEditSpielzeit = nullptr;
  QCheckBox* m_checkBoxShutDownPC = nullptr;

  std::unique_ptr<QtTimer> m_timerNaturklangladen, m_timerMusikladen, m_stopTimer, m_einblendTimer, m_ausblendTimer,
      m_timerClippingInfo, m_timerExport;
  std::unique_ptr<PlaybackControl> m_playback;
};

}  // namespace sv
