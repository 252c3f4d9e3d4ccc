#include "ui/SourceLoader.h"

#include "ui/PageContext.h"
#include "ui/StatusLine.h"
#include "ui/pages/MusicPage.h"
#include "ui/pages/NaturePage.h"

namespace sv {

SourceLoader::SourceLoader(QWidget* window, PageContext& ctx, NaturePage& nature, MusicPage& music,
                           std::function<void(Lamp)> lamp)
    : m_ctx(ctx),
      m_naturePage(nature),
      m_musicPage(music),
      m_lamp(std::move(lamp)),
      m_nature(window, QStringLiteral("TimerNaturklangladen"), 20, [this] { TimerNaturklangladenTimer(); }),
      m_music(window, QStringLiteral("TimerMusikladen"), 20, [this] { TimerMusikladenTimer(); }) {}

void SourceLoader::loadPendingNow() {
  // A programme's sounds come in the silence before it plays: nothing to glide out.
  if (m_nature.isEnabled()) loadNatureNow();
  if (m_music.isEnabled()) loadMusicNow();
}

bool SourceLoader::waitForGlideOut(QtTimer& timer, unsigned source, int& ticks) {
  constexpr int kMostTicks = 50;  // a second of 20 ms ticks; a block renders every 186 ms
  if (!m_ctx.playback || m_ctx.playback->letGo(source) || ++ticks > kMostTicks) {
    ticks = 0;
    return false;
  }
  timer.setEnabled(true);
  return true;
}

void SourceLoader::TimerNaturklangladenTimer() {
  m_nature.setEnabled(false);
  if (!waitForGlideOut(m_nature, kNatureAway, m_natureTicks)) loadNatureNow();
}

void SourceLoader::TimerMusikladenTimer() {
  m_music.setEnabled(false);
  if (!waitForGlideOut(m_music, kMusicAway, m_musicTicks)) loadMusicNow();
}

void SourceLoader::loadNatureNow() {
  m_nature.setEnabled(false);
  Session& s = m_ctx.session;
  m_lamp(Lamp::Red);
  m_naturePage.showLoaded(s.einstellung.NaturklangNr);
  LoadProgress none;
  s.NaturklangTimerLaden(m_ctx.meldungen, m_ctx.loadProgress ? *m_ctx.loadProgress : none);
  m_lamp(Lamp::Green);
  if (!s.slots.nature.empty()) m_ctx.announce(text::kStatusNaturklangGeladen);
}

void SourceLoader::loadMusicNow() {
  m_music.setEnabled(false);
  Session& s = m_ctx.session;
  m_lamp(Lamp::Red);
  m_musicPage.showLoaded(s.einstellung.MusikNr);
  if (s.einstellung.MusikNr == 10) {
    // The user's own file: the open command, with its labels and messages. A compressed file
    // is decoded in the background; the page ends its load, the lamp and the line included.
    if (m_musicPage.SpeedButtonDateiOeffnenClick()) return;
    s.mixer.MusikPos = 0;
  } else {
    LoadProgress none;
    s.MusikTimerLaden(m_ctx.meldungen, m_ctx.loadProgress ? *m_ctx.loadProgress : none, nullptr);
  }
  m_lamp(Lamp::Green);
  if (!s.slots.music.empty()) m_ctx.announce(text::kStatusMusikGeladen);
}

}  // namespace sv
