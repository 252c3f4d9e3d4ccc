// Plays an exported file on a second sink, without blocking: a WAV file of the program's
// own format as it is, FLAC, MP3 and Opus decoded on the way (16-bit stereo, 44100 Hz).
#pragma once

#include <QAudioSink>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "playback/PlaybackControl.h"
#include "sources/AudioDecoder.h"

namespace sv {

class QtFilePlayer : public QObject, public FilePlayer {
  Q_OBJECT
 public:
  QtFilePlayer();
  ~QtFilePlayer() override;
  void play(const std::string& path) override;
  void stop() override;
  bool playing() const { return m_sink != nullptr; }

 private:
  void feed();
  bool startSink();
  // The next bytes to play (at most `max`); empty at the end.
  QByteArray next(qint64 max);
  bool atEnd() const;

  std::unique_ptr<QAudioSink> m_sink;
  QIODevice* m_io = nullptr;
  QFile m_file;
  std::unique_ptr<AudioDecoder> m_decoder;
  std::vector<int16_t> m_decoded;
  bool m_decoderDone = false;
  QTimer m_feed;
  qint64 m_written = 0;
};

}  // namespace sv
