// The desktop's media controls and media keys (MPRIS 2.2 on the session bus): what plays,
// whether it plays, and play, pause, stop, raise and quit through the window's own routines.
#pragma once

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "playback/PlaybackControl.h"

namespace sv {

// A playlist as MPRIS gives it: (oss) id, name, icon.
struct MprisPlaylist {
  QDBusObjectPath id;
  QString name;
  QString icon;
};
// The active playlist: (b(oss)), valid or not.
struct MprisActivePlaylist {
  bool valid = false;
  MprisPlaylist playlist;
};

QDBusArgument& operator<<(QDBusArgument& a, const MprisPlaylist& p);
const QDBusArgument& operator>>(const QDBusArgument& a, MprisPlaylist& p);
QDBusArgument& operator<<(QDBusArgument& a, const MprisActivePlaylist& p);
const QDBusArgument& operator>>(const QDBusArgument& a, MprisActivePlaylist& p);

class MediaControls : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<PlaybackStatus()> status;
    std::function<QString()> title;
    std::function<qint64()> lengthMs;  // 0: endless or nothing playing
    std::function<void()> play, stop, raise, quit;
    // "Next" is "15 minutes more" while a timed session plays.
    std::function<bool()> canExtend;
    std::function<void()> extend;
    // The playlists (the programmes, by name), starting one, and the one started last.
    std::function<QList<MprisPlaylist>()> playlists;
    std::function<bool(const QDBusObjectPath& id)> activate;
  };
  explicit MediaControls(Hooks hooks, QObject* parent = nullptr);
  ~MediaControls() override;
  // The bus name taken, empty where no session bus is there.
  QString serviceName() const { return m_service; }
  // Sends PropertiesChanged for what differs from the last look.
  void refresh();
  // The programmes were saved, deleted or restored: PlaylistCount is announced.
  void playlistsChanged();

  // What the adaptors read and do.
  QString playbackStatus() const;
  QVariantMap metadata() const;
  void play();
  void pause();
  void playPause();
  bool canGoNext() const { return m_hooks.canExtend && m_hooks.canExtend(); }
  void next() {
    if (canGoNext() && m_hooks.extend) m_hooks.extend();
  }
  void stop();
  void raise() { m_hooks.raise(); }
  QList<MprisPlaylist> playlists() const { return m_hooks.playlists ? m_hooks.playlists() : QList<MprisPlaylist>{}; }
  void activate(const QDBusObjectPath& id);
  MprisActivePlaylist activePlaylist() const;
  void quit() { m_hooks.quit(); }

 private:
  void propertiesChanged(const QString& interface, const QVariantMap& changed);
  Hooks m_hooks;
  QString m_service;
  QString m_lastStatus;
  QVariantMap m_lastMetadata;
  bool m_lastCanGoNext = false;
  QString m_active;  // the id of the playlist started last
};

}  // namespace sv

Q_DECLARE_METATYPE(sv::MprisPlaylist)
Q_DECLARE_METATYPE(sv::MprisActivePlaylist)
