// The sound device on Qt Multimedia: a QAudioSink in push mode, paced by the position
// it reports, so that at most two blocks are queued and every block is rendered on the
// window thread.
#pragma once

#include <QAudioSink>
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "playback/OutputStream.h"

namespace sv {

// A push-mode sink on the default output at 44100 Hz, 16 bit, stereo, holding at most
// `bufferBytes`; nullptr when there is no output device.
std::unique_ptr<QAudioSink> MakeStereoSink(qint64 bufferBytes);

class QtAudioDevice : public QObject, public AudioDevice {
  Q_OBJECT
 public:
  QtAudioDevice();
  ~QtAudioDevice() override;

  bool open(AudioDeviceListener& listener) override;
  void write(const OutBlock& block) override;
  void pause() override;
  void restart() override;
  void discardQueued() override;

  // Stops the sink for good (shutdown): no notification follows.
  void close();
  int underruns() const { return m_underruns; }

 private:
  bool startSink();
  void poll();
  void lost();

  AudioDeviceListener* m_listener = nullptr;
  std::unique_ptr<QAudioSink> m_sink;
  QIODevice* m_io = nullptr;
  QTimer m_poll;
  qint64 m_writtenFrames = 0;
  bool m_paused = false;
  std::vector<OutBlock> m_pending;  // blocks written while no stream exists
  int m_underruns = 0;
};

}  // namespace sv
