#pragma once

#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QProgressBar>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Meldungen.h"
#include "playback/ListeningRecorder.h"
#include "playback/OutputVolume.h"
#include "playback/PlaybackControl.h"

namespace sv {

// The ear's protection on the window's side: the figures from the user configuration and the
// system volume handed to the playback, the question when a rise reaches the limit, the
// listening log, and the estimated ear levels and the week's dose shown.
class ListeningLevel : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::string configFile;                  // the user configuration
    std::shared_ptr<UserDatabase> database;  // the listening log's; none: the dose is counted for this run
    // Every control in line with the setting after the levels were set back.
    std::function<void()> showSetting = {};
    // The status line says it as a warning (the full week's dose, the sound kept at the limit).
    std::function<void(const text::Zweisprachig&)> warn = {};
  };
  // `volume` is the system volume the ear's estimate follows; it must outlive the playback's live
  // side, which reads it on the sound's thread.
  ListeningLevel(PlaybackControl& playback, Setting& setting, Meldungen& meldungen, Hooks hooks, OutputVolume& volume,
                 QObject* parent = nullptr);
  ~ListeningLevel() override;
  // The playback held a rise at the limit: the question, from the event loop.
  void ask(double predictedDbA);
  // Whether the match's tone may reach `predictedDbA` at the ear: below the limit, or after the
  // question was answered "Lauter" in this playback session.
  bool mayReach(double predictedDbA);
  // Shows the estimated level of each ear on the page's bars once a second while sound plays, and
  // the week's dose on its dose line; the texts are the labels' formats.
  struct Display {
    QLabel* heading = nullptr;
    std::array<QProgressBar*, 2> bars{};
    QLabel* doseLine = nullptr;
    QComboBox* doseMode = nullptr;  // the hearing protection's mode
  };
  void show(const Display& display);
  // Shows the week's dose once more (a language switch).
  void showDose();
  // "Pegel kalibrieren…" was answered: the figure from the level measured at the ear and the
  // noise's own level, kept in the user configuration and used from now on.
  void calibrated(int measuredDbA, double noiseDbAFS);
  ListeningRecorder& recorder() { return *m_recorder; }
  double volumeDb() const;
  // The system volume itself (the assessment lowers the sink for a while).
  OutputVolume& outputVolume() { return m_volume; }

  // The level and dose texts anew (in the language just applied).
  void showLevels();

 private:
  void reloadFigures();
  // The loudness limit's question; true for "Lauter".
  bool louderWanted(double predictedDbA);

  PlaybackControl& m_playback;
  Setting& m_owner;
  const TEinstellung& m_setting;
  Meldungen& m_meldungen;
  Hooks m_hooks;
  OutputVolume& m_volume;
  std::unique_ptr<ListeningRecorder> m_recorder;
  QTimer m_poll;
  QLabel* m_heading = nullptr;
  QLabel* m_doseLine = nullptr;
  std::array<QProgressBar*, 2> m_bars{};
  int m_toldDay = 0;               // the day the full dose was last looked up as told
  std::optional<int> m_toldLevel;  // the highest 100 % told (read once, then kept)
  int m_doseMode = 1;              // WHO-ITU H.870 mode 1 or 2
};

}  // namespace sv
