#include "playback/QtFilePlayer.h"

#include "playback/QtAudioDevice.h"

#include "core/Wav.h"
#include "playback/ExportWriter.h"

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
  const auto format = ExportFormatOfName(path);
  if (format && *format != ExportFormat::Wav) {
    m_decoder = AudioDecoder::Open(path);
    if (!m_decoder) return;  // like the system player: nothing to hear
  } else {
    m_file.setFileName(QString::fromStdString(path));
    if (!m_file.open(QIODevice::ReadOnly)) return;
    uint8_t header[kWavHeaderBytes];
    if (m_file.read(reinterpret_cast<char*>(header), kWavHeaderBytes) != kWavHeaderBytes) return stop();
    const WavHeaderFields h = ParseWavHeader(header);
    if (h.channels != 2 || h.rate != kSampleRate || h.bits != 16) return stop();
  }
  if (!startSink()) return stop();
  feed();
  m_feed.start();
}

bool QtFilePlayer::startSink() {
  m_sink = MakeStereoSink(2 * kChunk);
  if (!m_sink) return false;
  m_io = m_sink->start();
  m_written = 0;
  return m_io != nullptr;
}

bool QtFilePlayer::atEnd() const { return m_decoder ? m_decoded.empty() && m_decoderDone : m_file.atEnd(); }

QByteArray QtFilePlayer::next(qint64 max) {
  if (!m_decoder) {
    QByteArray bytes = m_file.read(max);
    bytes.truncate(bytes.size() & ~qsizetype{3});  // whole frames only
    return bytes;
  }
  // Decoded a block at a time; what the sink did not take waits for the next round.
  while (!m_decoderDone && static_cast<qint64>(m_decoded.size()) * 2 < max)
    if (!m_decoder->read(m_decoded, 4096)) m_decoderDone = true;
  const auto values = std::min<std::size_t>(m_decoded.size(), static_cast<std::size_t>(max / 4) * 2);
  QByteArray bytes(reinterpret_cast<const char*>(m_decoded.data()), static_cast<qsizetype>(2 * values));
  m_decoded.erase(m_decoded.begin(), m_decoded.begin() + static_cast<std::ptrdiff_t>(values));
  return bytes;
}

void QtFilePlayer::feed() {
  if (!m_sink || !m_io) return;
  // Paced by the position the sink reports, as the live output is: at most two chunks
  // ahead of what has been played (waiting for free buffer space can stall for good).
  const qint64 playedBytes = m_sink->processedUSecs() * kSampleRate / 1000000 * 4;
  while (m_written - playedBytes < 2 * kChunk && !atEnd()) {
    const QByteArray bytes = next(kChunk);
    if (bytes.isEmpty()) break;
    m_written += m_io->write(bytes);
  }
  if (atEnd() && playedBytes >= m_written) stop();  // everything has been heard
}

void QtFilePlayer::stop() {
  m_feed.stop();
  if (m_sink) m_sink->stop();
  m_sink.reset();
  m_io = nullptr;
  if (m_file.isOpen()) m_file.close();
  m_decoder.reset();
  m_decoded.clear();
  m_decoderDone = false;
}

}  // namespace sv
