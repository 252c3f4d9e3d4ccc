// The sound device on Qt Multimedia: a QAudioSink in push mode, paced by the position
// it reports, so that at most two blocks are queued. It lives on the sound's own thread, where
// every block is rendered, and wakes that thread only when a block should have been played
// (a timer aimed from the position), never while the output is paused or closed.
#pragma once

#include <QAudioSink>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <functional>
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
  // Called on every look at the position before the device asks for a block.
  void beforePoll(std::function<void()> f) { m_beforePoll = std::move(f); }
  int underruns() const { return m_underruns; }

 private:
  bool startSink();
  // The blocks written while no stream was open, into the stream now open.
  void writePending();
  void poll();
  void lost();
  // The next look at the position in `usecs`; below 0: none until something is written.
  void aim(long usecs);

  AudioDeviceListener* m_listener = nullptr;
  std::unique_ptr<QAudioSink> m_sink;
  QIODevice* m_io = nullptr;
  int m_timer = -1;                    // a timerfd: re-aimed without allocating
  QSocketNotifier* m_looks = nullptr;  // a child, so it moves to the sound's thread with the device
  bool m_aimed = false;
  std::function<void()> m_beforePoll;
  qint64 m_writtenFrames = 0;
  bool m_paused = false;
  std::vector<OutBlock> m_pending;  // blocks written while no stream exists
  std::atomic<int> m_underruns{0};  // read on other threads
};

}  // namespace sv
