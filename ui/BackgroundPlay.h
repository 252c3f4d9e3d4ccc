// The night in the background: closing the window while sound plays hides it and the sound goes
// on (the tray's icon, the media controls or a second start bring it back); quitting (Ctrl+Q, the
// tray's or the media controls' Quit, a logout's SIGTERM) fades the sound out first and then
// closes the window the normal way, which writes Setup.dat.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <string>

#include "playback/PlaybackControl.h"
#include "ui/TrayIcon.h"

namespace sv {

class BackgroundPlay : public QObject {
 public:
  // `configFile` remembers that the notice was given; the hooks' language is the notice's, the
  // rest serve the tray.
  BackgroundPlay(QWidget* window, PlaybackControl& playback, StatusLine& status, std::string configFile,
                 const TrayIcon::Hooks& hooks);

  // Fades out what plays (the Stop button's short fade) and closes the window once it is quiet
  // (the fade's second and the 372 ms of sound queued at the device), after at most `kQuitWaitMs`.
  void quit();
  static constexpr int kQuitWaitMs = 2000;
  // The window was hidden while sound plays.
  bool playingHidden() const { return m_hidden && !m_window->isVisible(); }
  TrayIcon* tray() const { return m_tray; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void followPlayback(const PlaybackChange& now);
  void closeNow();

  QWidget* m_window;
  PlaybackControl& m_playback;
  std::string m_configFile;
  std::function<int()> m_sprache;
  TrayIcon* m_tray = nullptr;
  bool m_hidden = false;    // the window was closed while sound played
  bool m_quitting = false;  // a quit waits for the fade-out
  bool m_closing = false;   // the window closes for real
};

}  // namespace sv
