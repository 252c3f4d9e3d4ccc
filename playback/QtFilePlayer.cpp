#include "playback/QtFilePlayer.h"

#include "playback/QtAudioDevice.h"

#include <QDBusConnection>
#include <QDBusInterface>

#include "core/Wav.h"

namespace sv {

namespace {
constexpr qint64 kChunk = 32768;
}

QtFilePlayer::QtFilePlayer() {
  m_feed.setInterval(10);
  m_feed.setTimerType(Qt::PreciseTimer);
  connect(&m_feed, &QTimer::timeout, this, &QtFilePlayer::feed);
}

QtFilePlayer::~QtFilePlayer() { stop(); }

void QtFilePlayer::play(const std::string& path) {
  stop();
  m_file.setFileName(QString::fromStdString(path));
  if (!m_file.open(QIODevice::ReadOnly)) return;  // like the system player: nothing to hear
  uint8_t header[kWavHeaderBytes];
  if (m_file.read(reinterpret_cast<char*>(header), kWavHeaderBytes) != kWavHeaderBytes) return stop();
  const WavHeaderFields h = ParseWavHeader(header);
  if (h.channels != 2 || h.rate != kSampleRate || h.bits != 16) return stop();
  m_sink = MakeStereoSink(2 * kChunk);
  if (!m_sink) return stop();
  m_io = m_sink->start();
  if (!m_io) return stop();
  m_written = 0;
  feed();
  m_feed.start();
}

void QtFilePlayer::feed() {
  if (!m_sink || !m_io) return;
  // Paced by the position the sink reports, as the live output is: at most two chunks
  // ahead of what has been played (waiting for free buffer space can stall for good).
  const qint64 playedBytes = m_sink->processedUSecs() * kSampleRate / 1000000 * 4;
  char buffer[kChunk];
  while (m_written - playedBytes < 2 * kChunk && !m_file.atEnd()) {
    const qint64 n = m_file.read(buffer, kChunk) & ~qint64{3};
    if (n <= 0) break;
    m_written += m_io->write(buffer, n);
  }
  if (m_file.atEnd() && playedBytes >= m_written) stop();  // everything has been heard
}

void QtFilePlayer::stop() {
  m_feed.stop();
  if (m_sink) m_sink->stop();
  m_sink.reset();
  m_io = nullptr;
  if (m_file.isOpen()) m_file.close();
}

void LogindShutdown::powerOff() {
  QDBusInterface login("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                       QDBusConnection::systemBus());
  // No answer is awaited and no failure is shown: a refused shutdown leaves the program paused.
  if (login.isValid()) login.asyncCall("PowerOff", false);
}

}  // namespace sv
