#pragma once

#include <QLabel>
#include <QObject>
#include <QProgressBar>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/Meldungen.h"
#include "playback/OutputVolume.h"
#include "playback/PlaybackControl.h"

namespace sv {

// The ear's protection on the window's side: the figures from the user configuration and the
// system volume handed to the playback, the question when a rise reaches the limit, and the
// estimated ear levels shown.
class ListeningLevel : public QObject {
  Q_OBJECT
 public:
  // `showSetting`: every control in line with the setting after the levels were set back.
  ListeningLevel(PlaybackControl& playback, TEinstellung& setting, Meldungen& meldungen, const std::string& configFile,
                 std::function<void()> showSetting, QObject* parent = nullptr);
  ~ListeningLevel() override;
  // The playback held a rise at the limit: the question, from the event loop.
  void ask(double predictedDbA);
  // Shows the estimated level of each ear on `bars` once a second while sound plays; the texts
  // are `heading`'s formats.
  void show(QLabel* heading, std::array<QProgressBar*, 2> bars);

 private:
  PlaybackControl& m_playback;
  TEinstellung& m_setting;
  Meldungen& m_meldungen;
  std::function<void()> m_showSetting;
  void showLevels();

  std::unique_ptr<OutputVolume> m_volume;
  QTimer m_poll;
  QLabel* m_heading = nullptr;
  std::array<QProgressBar*, 2> m_bars{};
};

}  // namespace sv
