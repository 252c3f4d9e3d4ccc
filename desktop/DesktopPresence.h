// What the desktop sees of a session, driven by the playback's changes: the media controls
// (MPRIS), the sleep lock while sound plays or an export runs, the notice at the end of a
// timed session, and the power-off that lets the lock go first.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "desktop/DesktopSession.h"
#include "desktop/MediaControls.h"
#include "playback/PlaybackControl.h"
#include "userdata/Programme.h"

namespace sv {

class DesktopPresence : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<QString()> title;  // what plays, for the media controls
    std::function<int()> sprache;    // the language of the notice
    std::function<void()> raise, quit;
    // The programmes, which the media controls offer as playlists, and starting one.
    std::string dataFolder;
    std::function<void(const Programme&)> startProgramme;
    // Today's exercise of the course ("Atmen (5 Min.)"; empty: none), and starting it.
    std::function<QString()> exercise;
    std::function<void()> startExercise;
  };
  // `powerOff` is what finally asks for the power-off (the login manager, or a test's fake).
  DesktopPresence(ShutdownRequest& powerOff, QObject* parent = nullptr);
  ~DesktopPresence() override;

  // The power-off request to hand to the playback: it lets the sleep lock go first.
  ShutdownRequest& shutdown() { return m_shutdown; }
  // Follows `playback` from now on; the media controls appear on the session bus.
  void follow(PlaybackControl& playback, Hooks hooks);
  // What plays has changed in the setting (the title the media controls show).
  void settingChanged();
  void programmesChanged() {
    if (m_media) m_media->playlistsChanged();
  }

  MediaControls* mediaControls() { return m_media.get(); }
  SleepInhibitor* sleepInhibitor() { return &m_inhibitor; }

 private:
  struct ReleasingShutdown : ShutdownRequest {
    DesktopPresence& owner;
    ShutdownRequest& inner;
    ReleasingShutdown(DesktopPresence& o, ShutdownRequest& i) : owner(o), inner(i) {}
    void powerOff() override;
  };
  void changed(const PlaybackChange& now);
  QList<MprisPlaylist> playlists() const;

  SleepInhibitor m_inhibitor;
  ReleasingShutdown m_shutdown;
  PlaybackControl* m_playback = nullptr;
  Hooks m_hooks;
  std::unique_ptr<MediaControls> m_media;
  PlaybackChange m_last;
  bool m_shutdownAsked = false;  // the power-off was asked for at this session's end
};

}  // namespace sv
