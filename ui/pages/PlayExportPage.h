#pragma once

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "ui/pages/Page.h"

namespace sv {

class ProgrammeBox;
class StatusLine;

// Page 8: timed playback (15, 30, 60 minutes, endless, stop, shutdown afterwards), the
// programmes, the export of the mix to a WAV file with listening to that file, the listening
// level and the notch.
class PlayExportPage : public Page {
  Q_OBJECT
 public:
  explicit PlayExportPage(PageContext& ctx);

  // The notch's state and the programmes folder as they are now (another copy of the program, or
  // a file manager, may have changed it).
  void onShow() override;
  void textsApplied(int sprache) override;

  void SpeedButtonSpeichernClick();
  // From now on the time line, the fade-out choice and "15 Min. länger" follow `playback`.
  void follow(PlaybackControl& playback, StatusLine& status);
  void setExportProgress(int permille) { m_progressBarExport->setValue(permille); }
  bool shutdownChecked() const { return m_checkBoxShutDownPC->isChecked(); }
  // The line under the playback buttons: the state and the time left ("format" rows 0-3).
  QLabel* timeLine() const { return m_timeLine; }
  // The estimated level at each ear (0 left, 1 right) and the heading that holds their texts.
  QProgressBar* levelBar(int ear) const { return m_levelBars[static_cast<std::size_t>(ear)]; }
  QLabel* levelHeading() const { return m_levelHeading; }
  // "Hördosis diese Woche: …".
  QLabel* doseLine() const { return m_doseLine; }
  QComboBox* doseMode() const { return m_doseMode; }
  ProgrammeBox* programmes() const { return m_programmes; }

 private:
  void playButtonClicked();  // the button's row of the page's table says what it does
  // "Ausklingen" shows the fade in force: a timed session's own, else the choice.
  void showFade(const PlaybackChange& now);
  void buildListening();
  void buildNotch();
  // The notch's switch, width and location line in line with the setting (writing nothing).
  void showNotch();
  void notchLine();
  // The save dialog's line that MP3 and Opus fill the notch in, shown while they are chosen.
  void addNotchLine(QFileDialog& dialog, const QStringList& filters);

  QLineEdit* m_richEditSpielzeit = nullptr;
  QCheckBox* m_checkBoxShutDownPC = nullptr;
  QProgressBar* m_progressBarExport = nullptr;
  QCheckBox* m_notchSwitch = nullptr;
  QComboBox* m_notchWidth = nullptr;
  QLabel* m_notchLine = nullptr;
  QPushButton* m_notchFind[2] = {nullptr, nullptr};  // the guided match for an unmatched ear
  QLabel* m_timeLine = nullptr;
  QComboBox* m_fadeOut = nullptr;
  QLabel* m_levelHeading = nullptr;
  std::array<QProgressBar*, 2> m_levelBars{};
  QLabel* m_doseLine = nullptr;
  QComboBox* m_doseMode = nullptr;
  QPushButton* m_calibrate = nullptr;
  ProgrammeBox* m_programmes = nullptr;
};

}  // namespace sv
