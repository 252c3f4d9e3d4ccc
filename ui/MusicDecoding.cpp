#include "ui/MusicDecoding.h"

#include <utility>

namespace sv {

MusicDecoding::MusicDecoding(QObject* parent) : QObject(parent) {
  // Polled rather than signalled across threads: the thread touches nothing of the window's.
  m_poll.setInterval(100);
  connect(&m_poll, &QTimer::timeout, this, [this] {
    if (m_finished.load()) {
      finish();
    } else {
      Q_EMIT progressed(part());
    }
  });
}

MusicDecoding::~MusicDecoding() {
  m_cancel = true;
  if (m_thread.joinable()) m_thread.join();
}

void MusicDecoding::start(const std::string& path, int32_t sprache, Done done) {
  stop();
  m_done = std::move(done);
  m_cancel = false;
  m_finished = false;
  m_part = 0.0;
  m_thread = std::thread([this, path, sprache] {
    m_result = DecodeMusicFile(path, sprache, [this](double part) {
      m_part = part;
      return !m_cancel.load();
    });
    m_finished = true;
  });
  m_poll.start();
}

void MusicDecoding::stop() {
  if (!running()) return;
  m_cancel = true;
  m_thread.join();
  finish();
}

void MusicDecoding::finish() {
  m_poll.stop();
  if (m_thread.joinable()) m_thread.join();
  DecodedMusic result = std::exchange(m_result, {});
  // A decoding stopped by the user ends as Cancelled even when its last read was done.
  if (m_cancel.load()) {
    DecodedMusic cancelled;
    cancelled.result = MusikImport::Cancelled;
    cancelled.path = result.path;
    result = std::move(cancelled);
  }
  if (Done done = std::exchange(m_done, {})) done(std::move(result));
}

}  // namespace sv
