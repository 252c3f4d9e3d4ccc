// The user's compressed music decoded on a thread of its own (a long MP3 takes seconds), so
// the window stays responsive; the music slot is replaced only when the file is whole.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "sources/MusicFile.h"

namespace sv {

class MusicDecoding : public QObject {
  Q_OBJECT
 public:
  using Done = std::function<void(DecodedMusic)>;
  explicit MusicDecoding(QObject* parent = nullptr);
  // Waits for a running decoding without telling anyone.
  ~MusicDecoding() override;

  // Decodes `path` (messages in `sprache`); `done` gets the result on the window's thread.
  void start(const std::string& path, int32_t sprache, Done done);
  // Stops a running decoding and waits for it: `done` gets the result (Cancelled) at once.
  void stop();
  bool running() const { return m_thread.joinable(); }
  // The part done, 0 to 1.
  double part() const { return m_part.load(); }

 Q_SIGNALS:
  // A few times a second while it runs.
  void progressed(double part);

 private:
  void finish();

  std::thread m_thread;
  std::atomic<bool> m_cancel{false}, m_finished{false};
  std::atomic<double> m_part{0.0};
  DecodedMusic m_result;  // the thread's, until m_finished
  Done m_done;
  QTimer m_poll;
};

}  // namespace sv
