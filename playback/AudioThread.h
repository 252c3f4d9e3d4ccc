// The thread the live sound runs on: the sound device and the live side's commands are served
// there, a block rendered whenever the device has played one, whatever the window is doing.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <functional>
#include <memory>

#include "playback/PlaybackControl.h"
#include "playback/QtAudioDevice.h"

namespace sv {

class AudioThread : public RenderRunner, private NewsBell {
 public:
  AudioThread();
  ~AudioThread() override;
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;

  // The default sound output, living on this thread.
  AudioDevice& device() { return *m_device; }
  int underruns() const { return m_device->underruns(); }

  void start(LiveRender& live) override;
  void wake() override;
  void stop() override;
  // The news reach the window's thread through an event counter it watches: the sound's thread
  // writes to it (no lock, no allocation) only when news waits.
  bool tellsNews(std::function<void()> take) override;

 private:
  void ring() override;
  QThread m_thread;
  std::unique_ptr<QtAudioDevice> m_device;
  LiveRender* m_live = nullptr;  // set and cleared on the thread
  int m_newsFd = -1;
  std::unique_ptr<QSocketNotifier> m_news;  // on the window's thread
  std::function<void()> m_take;
};

// Where the live sound goes: a device given (tests, served on the window's thread) or the
// default output on a sound thread of its own.
struct SoundOutput {
  explicit SoundOutput(AudioDevice* given);
  std::unique_ptr<AudioThread> thread;
  std::unique_ptr<RenderRunner> sameThread;
  AudioDevice* device = nullptr;
  RenderRunner* runner = nullptr;
};

}  // namespace sv
