#include "playback/AudioThread.h"

#include <QCoreApplication>

namespace sv {

SoundOutput::SoundOutput(AudioDevice* given) : device(given) {
  if (given) {
    sameThread = std::make_unique<SameThreadRunner>();
    runner = sameThread.get();
    return;
  }
  thread = std::make_unique<AudioThread>();
  device = &thread->device();
  runner = thread.get();
}

AudioThread::AudioThread() : m_device(std::make_unique<QtAudioDevice>()) {
  m_thread.setObjectName(QStringLiteral("sonaveil-sound"));
  m_device->moveToThread(&m_thread);
  m_thread.start(QThread::TimeCriticalPriority);
}

AudioThread::~AudioThread() { stop(); }

void AudioThread::start(LiveRender& live) {
  QMetaObject::invokeMethod(
      m_device.get(),
      [this, &live] {
        m_live = &live;
        // Commands are taken before the device asks for a block, so a block renders what was asked.
        m_device->beforePoll([this] {
          if (m_live) m_live->serve();
        });
      },
      Qt::BlockingQueuedConnection);
}

void AudioThread::wake() {
  QMetaObject::invokeMethod(
      m_device.get(),
      [this] {
        if (m_live) m_live->serve();
      },
      Qt::QueuedConnection);
}

void AudioThread::stop() {
  if (!m_thread.isRunning()) return;
  QThread* home = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
  QMetaObject::invokeMethod(
      m_device.get(),
      [this, home] {
        m_device->close();
        m_device->beforePoll({});
        m_live = nullptr;
        if (home) m_device->moveToThread(home);
      },
      Qt::BlockingQueuedConnection);
  m_thread.quit();
  m_thread.wait();
}

}  // namespace sv
