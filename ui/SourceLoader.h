// The nature sound and the music are loaded once the message loop runs again: a loader timer
// each, started at the program's start and whenever the setting chooses another one.
#pragma once

#include <QWidget>
#include <functional>

#include "playback/PlaybackControl.h"
#include "ui/kit/QtAdapters.h"

namespace sv {

class MusicPage;
class NaturePage;
struct PageContext;

class SourceLoader {
 public:
  // The timers belong to `window` (found there by their names); `lamp` shows the busy light.
  SourceLoader(QWidget* window, PageContext& ctx, NaturePage& nature, MusicPage& music, std::function<void(Lamp)> lamp);

  void loadNature() { m_nature.setEnabled(true); }
  void loadMusic() { m_music.setEnabled(true); }
  bool naturePending() const { return m_nature.isEnabled(); }
  // Loads what waits for its timer now (a programme's sounds, before it begins to play).
  void loadPendingNow();

  // The loader timers' ticks: the lamp red while the library or the file is read, the page
  // marks what is loaded, the status line says when it is there.
  void TimerNaturklangladenTimer();
  void TimerMusikladenTimer();

 private:
  // While the mix plays, the recording or title it replaces glides out first: the timer comes
  // back until it is silent (or a second has passed). True while it waits.
  bool waitForGlideOut(QtTimer& timer, unsigned source, int& ticks);
  void loadNatureNow();
  void loadMusicNow();
  PageContext& m_ctx;
  NaturePage& m_naturePage;
  MusicPage& m_musicPage;
  std::function<void(Lamp)> m_lamp;
  QtTimer m_nature, m_music;
  int m_natureTicks = 0, m_musicTicks = 0;
};

}  // namespace sv
