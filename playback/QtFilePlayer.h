// Plays a WAV file of the program's own format on a second sink, without blocking.
#pragma once

#include <QAudioSink>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <memory>

#include "playback/PlaybackControl.h"

namespace sv {

class QtFilePlayer : public QObject, public FilePlayer {
  Q_OBJECT
 public:
  QtFilePlayer();
  ~QtFilePlayer() override;
  void play(const std::string& path) override;
  void stop() override;
  bool playing() const { return m_sink != nullptr; }

 private:
  void feed();

  std::unique_ptr<QAudioSink> m_sink;
  QIODevice* m_io = nullptr;
  QFile m_file;
  QTimer m_feed;
  qint64 m_written = 0;
};

// Asks the login manager over D-Bus to power the computer off.
class LogindShutdown : public ShutdownRequest {
 public:
  void powerOff() override;
};

}  // namespace sv
