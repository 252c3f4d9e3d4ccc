#include "playback/QtAudioDevice.h"

#include <QAudioFormat>
#include <QMediaDevices>

#include "core/Wav.h"

namespace sv {

namespace {
constexpr qint64 kBlockBytes = qint64{kBlockValues} * 2;
}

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

QtAudioDevice::QtAudioDevice() {
  // A 10 ms poll stands in for the device's "block played" message.
  m_poll.setTimerType(Qt::PreciseTimer);
  m_poll.setInterval(10);
  connect(&m_poll, &QTimer::timeout, this, &QtAudioDevice::poll);
}

QtAudioDevice::~QtAudioDevice() { close(); }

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
    m_sink.reset();
    m_io = nullptr;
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
    m_poll.start();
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
}

void QtAudioDevice::pause() {
  m_paused = true;
  if (m_sink) m_sink->suspend();
}

void QtAudioDevice::restart() {
  m_paused = false;
  if (m_sink) {
    m_sink->resume();
    return;
  }
  if (!startSink()) return;
  const std::vector<OutBlock> pending = std::move(m_pending);
  m_pending.clear();
  for (const OutBlock& b : pending) write(b);
}

void QtAudioDevice::discardQueued() {
  if (!m_sink) return;
  // Queued data cannot be taken back: the stream is closed and, once playing resumes,
  // a fresh one takes its place (a stream suspended right after its start may not resume).
  m_sink->stop();
  m_sink.reset();
  m_io = nullptr;
  m_pending.clear();
  if (!m_paused) startSink();
}

void QtAudioDevice::close() {
  m_poll.stop();
  m_listener = nullptr;
  if (m_sink) m_sink->stop();
  m_sink.reset();
  m_io = nullptr;
}

void QtAudioDevice::lost() {
  if (!m_sink || m_sink->error() != QAudio::FatalError) return;
  m_poll.stop();
  m_sink.reset();
  m_io = nullptr;
  m_pending.clear();
  m_paused = false;
  if (m_listener) m_listener->deviceLost();
}

void QtAudioDevice::poll() {
  if (m_beforePoll) m_beforePoll();
  while (m_sink && m_listener) {
    const QAudio::State s = m_sink->state();
    if (s == QAudio::SuspendedState || s == QAudio::StoppedState) return;
    const qint64 played = m_sink->processedUSecs() * kSampleRate / 1000000;
    if (m_writtenFrames - played > kBlockFrames) return;  // two blocks still outstanding
    // processedUSecs runs on with wall time when nothing plays: do not pile blocks up.
    if (m_writtenFrames > 2 * kBlockFrames && m_sink->bytesFree() == 0) return;
    const qint64 before = m_writtenFrames;
    m_listener->blockPlayed();
    if (m_writtenFrames == before) return;  // nothing was queued (no stream): wait for the next poll
  }
}

}  // namespace sv
