/*
 * Runs the sound device on a time-critical thread and carries calls between it and the window's
 * thread. Calls to the sound side go through the device's event loop: start and stop block until
 * they have run there, wake only queues. News come back through an eventfd watched by a socket
 * notifier, so tellsNews has to precede start, which sets the bell only if the counter exists.
 */
#include "playback/AudioThread.h"

#include <sys/eventfd.h>
#include <unistd.h>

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

// The sound thread ends first, then the notifier goes, and only then the descriptor both of them
// use.
AudioThread::~AudioThread() {
  stop();
  m_news.reset();
  if (m_newsFd >= 0) ::close(m_newsFd);
}

bool AudioThread::tellsNews(std::function<void()> take) {
  if (m_newsFd < 0) m_newsFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (m_newsFd < 0) return false;
  m_take = std::move(take);
  if (m_news) return true;
  m_news = std::make_unique<QSocketNotifier>(m_newsFd, QSocketNotifier::Read);
  QObject::connect(m_news.get(), &QSocketNotifier::activated, m_news.get(), [this] {
    eventfd_t count = 0;
    // Reading sets the counter back to 0, so several rings become one take; left unread, it would
    // keep the notifier firing.
    eventfd_read(m_newsFd, &count);
    if (m_take) m_take();
  });
  return true;
}

void AudioThread::ring() {
  if (m_newsFd >= 0) eventfd_write(m_newsFd, 1);
}

void AudioThread::start(LiveRender& live) {
  if (m_newsFd >= 0) live.setBell(this);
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
  m_take = nullptr;  // the playback that took the news is going
  if (!m_thread.isRunning()) return;
  QThread* home = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
  QMetaObject::invokeMethod(
      m_device.get(),
      [this, home] {
        m_device->close();
        m_device->beforePoll({});
        m_live = nullptr;
        // Only the thread an object lives on can push it elsewhere, so this happens before quit
        // ends the event loop.
        if (home) m_device->moveToThread(home);
      },
      Qt::BlockingQueuedConnection);
  m_thread.quit();
  m_thread.wait();
}

}  // namespace sv
