#include "playback/QtAudioDevice.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QAudioFormat>
#include <QMediaDevices>
#include <algorithm>

#include "core/Wav.h"

namespace sv {

namespace {
constexpr qint64 kBlockBytes = qint64{kBlockValues} * 2;
// Microseconds to the next look: at once (after a write outside a look, a resume), at the least
// after a look that came early, while the stream takes nothing, and at the most.
constexpr long kSoon = 1, kLeast = 2000, kStuck = 20000, kLongest = 20000;
}  // namespace

std::unique_ptr<QAudioSink> MakeStereoSink(qint64 bufferBytes) {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return nullptr;
  QAudioFormat format;
  format.setSampleRate(kSampleRate);
  format.setChannelCount(2);
  format.setSampleFormat(QAudioFormat::Int16);
  auto sink = std::make_unique<QAudioSink>(device, format);
  sink->setBufferSize(bufferBytes);
  return sink;
}

QtAudioDevice::QtAudioDevice() : m_timer(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  // A timer aimed at the moment the older queued block will have played stands in for the
  // device's "block played" message.
  if (m_timer < 0) return;
  m_looks = new QSocketNotifier(m_timer, QSocketNotifier::Read, this);
  connect(m_looks, &QSocketNotifier::activated, this, [this] {
    uint64_t expired = 0;
    if (::read(m_timer, &expired, sizeof expired) < 0) expired = 0;
    m_aimed = false;
    poll();
  });
}

QtAudioDevice::~QtAudioDevice() {
  close();
  delete m_looks;
  if (m_timer >= 0) ::close(m_timer);
}

void QtAudioDevice::aim(long usecs) {
  if (m_timer < 0) return;
  itimerspec when{};
  if (usecs >= 0) {
    const long at = std::max(usecs, 1L);  // 0 would disarm
    when.it_value.tv_sec = at / 1000000;
    when.it_value.tv_nsec = (at % 1000000) * 1000;
  }
  timerfd_settime(m_timer, 0, &when, nullptr);
  m_aimed = usecs >= 0;
}

bool QtAudioDevice::startSink() {
  // The whole latency: two blocks. More makes the server's prebuffer exceed one block.
  m_sink = MakeStereoSink(2 * kBlockBytes);
  if (!m_sink) return false;
  connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
    if (s == QAudio::IdleState && !m_paused) ++m_underruns;
    // The sound server went away: reported once the sink's own signal has returned.
    if (s == QAudio::StoppedState && m_sink && m_sink->error() == QAudio::FatalError)
      QTimer::singleShot(0, this, &QtAudioDevice::lost);
  });
  m_io = m_sink->start();
  if (!m_io || m_sink->error() != QAudio::NoError) {
    m_io = nullptr;
    m_sink.reset();
    return false;
  }
  m_writtenFrames = 0;
  return true;
}

bool QtAudioDevice::open(AudioDeviceListener& listener) {
  m_listener = &listener;
  if (!startSink()) return false;
  // The open is confirmed asynchronously, as a message to the window would be.
  QTimer::singleShot(0, this, [this] {
    if (m_listener) m_listener->deviceOpened();
    poll();
  });
  return true;
}

void QtAudioDevice::write(const OutBlock& block) {
  if (!m_io) {
    // Paused after a discard: the stream is made anew on restart, with these blocks first.
    if (m_pending.size() < 2) m_pending.push_back(block);
    return;
  }
  static_assert(sizeof(OutBlock) == kBlockBytes);
  // Samples are little-endian in the stream as on the host (x86-64, ARM64).
  m_io->write(reinterpret_cast<const char*>(block.data()), kBlockBytes);
  m_writtenFrames += kBlockFrames;
  if (!m_aimed) aim(kSoon);  // written outside a look (a restart's blocks): look again soon
}

void QtAudioDevice::pause() {
  m_paused = true;
  if (m_sink) m_sink->suspend();
}

void QtAudioDevice::restart() {
  m_paused = false;
  if (m_sink) {
    m_sink->resume();
    aim(kSoon);
    return;
  }
  if (startSink()) writePending();
}

void QtAudioDevice::writePending() {
  const std::vector<OutBlock> pending = std::move(m_pending);
  m_pending.clear();
  for (const OutBlock& b : pending) write(b);
}

void QtAudioDevice::discardQueued() {
  if (!m_sink) return;
  // Queued data cannot be taken back: the stream is closed and, once playing resumes,
  // a fresh one takes its place (a stream suspended right after its start may not resume).
  // The writer goes before the sink: Qt's sink runs the event loop while it is destroyed, and a
  // block written from there waits for the next stream instead of reaching the closing one.
  m_sink->stop();
  m_io = nullptr;
  m_pending.clear();
  m_sink.reset();
  if (!m_paused && !m_sink && startSink()) writePending();
}

void QtAudioDevice::close() {
  aim(-1);
  m_listener = nullptr;
  if (m_sink) m_sink->stop();
  m_io = nullptr;
  m_sink.reset();
}

void QtAudioDevice::lost() {
  if (!m_sink || m_sink->error() != QAudio::FatalError) return;
  aim(-1);
  m_io = nullptr;
  m_sink.reset();
  m_pending.clear();
  m_paused = false;
  if (m_listener) m_listener->deviceLost();
}

void QtAudioDevice::poll() {
  m_aimed = true;  // this look aims the next one when it ends
  if (m_beforePoll) m_beforePoll();
  long next = -1;  // paused, stopped or closed: no look until something changes
  while (m_sink && m_listener) {
    const QAudio::State s = m_sink->state();
    if (s == QAudio::SuspendedState || s == QAudio::StoppedState) break;
    const qint64 played = m_sink->processedUSecs() * kSampleRate / 1000000;
    const qint64 ahead = m_writtenFrames - played;
    if (ahead > kBlockFrames) {
      // Two blocks still outstanding: the next look when the older one will have played.
      next = std::max<long>(kLeast, static_cast<long>((ahead - kBlockFrames) * 1000000 / kSampleRate));
      break;
    }
    // processedUSecs runs on with wall time when nothing plays: do not pile blocks up.
    const qint64 free = m_sink->bytesFree();
    if (m_writtenFrames > 2 * kBlockFrames && free == 0) {
      next = kStuck;
      break;
    }
    // The server takes a whole block a little after the position says (its own buffer counts):
    // until then the sink would keep part of it in a buffer of its own, which grows. While half
    // a block is still queued the block waits for the room; after that it goes as it is (a
    // server whose prebuffer holds more than a block would never make the room).
    if (free < kBlockBytes && ahead > kBlockFrames / 2) {
      next = std::max<long>(kLeast, static_cast<long>((kBlockBytes - free) / 4 * 1000000 / kSampleRate));
      break;
    }
    const qint64 before = m_writtenFrames;
    m_listener->blockPlayed();
    if (m_writtenFrames == before) {  // nothing was queued (no stream): look again a little later
      next = kStuck;
      break;
    }
  }
  // Looked at less often than every 20 ms, Qt's sink grows a buffer of its own on this thread now
  // and then (the sound thread's allocation test finds it): never a longer sleep while it plays.
  aim(next < 0 ? -1 : std::min(next, kLongest));
}

}  // namespace sv
