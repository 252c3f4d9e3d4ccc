#include "ui/BackgroundPlay.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

#include "core/UserConfig.h"
#include "desktop/DesktopSession.h"

namespace sv {

namespace {
constexpr const char* kNoticeGivenKey = "background_notice_given";

// Sound that a close must not cut: the mix (a long fade under way too) or the match playing.
bool KeepsPlaying(const PlaybackControl& p) {
  return p.state() == PlayState::Playing || p.state() == PlayState::Matching;
}
}  // namespace

BackgroundPlay::BackgroundPlay(QWidget* window, PlaybackControl& playback, StatusLine& status, std::string configFile,
                               const TrayIcon::Hooks& hooks)
    : QObject(window),
      m_window(window),
      m_playback(playback),
      m_configFile(std::move(configFile)),
      m_sprache(hooks.sprache) {
  TrayIcon::Hooks tray = hooks;
  tray.quit = [this] { quit(); };
  m_tray = new TrayIcon(window, playback, status, std::move(tray));
  window->installEventFilter(this);
  auto* quitKey = new QShortcut(QKeySequence::Quit, window);
  connect(quitKey, &QShortcut::activated, this, [this] { quit(); });
  playback.listen([this](const PlaybackChange& now) { followPlayback(now); });
}

bool BackgroundPlay::eventFilter(QObject* watched, QEvent* e) {
  if (watched != m_window || e->type() != QEvent::Close || m_closing || m_quitting) return false;
  if (!KeepsPlaying(m_playback)) return false;  // nothing to keep: the window closes as always
  e->ignore();
  m_hidden = true;
  m_window->hide();
  // The first time, the desktop says where the window went.
  if (ReadConfigNumber(m_configFile, kNoticeGivenKey) != 1) {
    const int s = m_sprache();
    const text::Zweisprachig& how = m_tray->shown() ? text::kHintergrundTextLeiste : text::kHintergrundText;
    NotifyDesktop(QString::fromUtf8(text::kHintergrundTitel.in(s).data()), QString::fromUtf8(how.in(s).data()));
    WriteConfigNumber(m_configFile, kNoticeGivenKey, 1);
  }
  return true;
}

void BackgroundPlay::followPlayback(const PlaybackChange& now) {
  if (now.state != PlayState::Stopped || now.exporting) return;
  // A quit waited for the fade-out; a window closed while playing goes once the sound has ended.
  if (m_quitting || playingHidden()) QTimer::singleShot(0, this, [this] { closeNow(); });
}

void BackgroundPlay::quit() {
  if (m_quitting) return;
  m_quitting = true;
  if (!Sounding(m_playback.state())) {
    closeNow();
    return;
  }
  if (m_playback.state() != PlayState::FadingOut) m_playback.stop();
  QTimer::singleShot(kQuitWaitMs, this, [this] { closeNow(); });
}

void BackgroundPlay::closeNow() {
  if (m_closing) return;
  m_closing = true;
  m_window->close();
}

}  // namespace sv
