// The desktop's media controls and media keys (MPRIS 2.2 on the session bus): what plays,
// whether it plays, and play, pause, stop, raise and quit through the window's own routines.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "playback/PlaybackControl.h"

namespace sv {

class MediaControls : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<PlaybackStatus()> status;
    std::function<QString()> title;
    std::function<qint64()> lengthMs;  // 0: endless or nothing playing
    std::function<void()> play, stop, raise, quit;
  };
  explicit MediaControls(Hooks hooks, QObject* parent = nullptr);
  ~MediaControls() override;
  // The bus name taken, empty where no session bus is there.
  QString serviceName() const { return m_service; }
  // Sends PropertiesChanged for what differs from the last look.
  void refresh();

  // What the adaptors read and do.
  QString playbackStatus() const;
  QVariantMap metadata() const;
  void play();
  void pause();
  void playPause();
  void stop();
  void raise() { m_hooks.raise(); }
  void quit() { m_hooks.quit(); }

 private:
  Hooks m_hooks;
  QString m_service;
  QString m_lastStatus;
  QVariantMap m_lastMetadata;
};

}  // namespace sv
