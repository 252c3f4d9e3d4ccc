/*
 * Ties the playback to the desktop services. follow hands the media controls their hooks and then
 * listens to the playback; from there each change runs through changed, which compares it with
 * m_last, takes or drops the sleep lock, refreshes the media controls and may send the closing
 * notice. A power-off request passes through ReleasingShutdown, whose flag keeps the lock from
 * being taken again until sound and export have both ended.
 */
#include "desktop/DesktopPresence.h"

#include <cstring>

#include "core/Meldungen.h"

namespace sv {

namespace {
// A programme's playlist id: its file name's letters, digits and hash, the same in every run.
QString PlaylistId(const std::string& name) {
  QString stem = QString::fromStdString(ProgrammeFileName(name));
  stem.chop(static_cast<qsizetype>(std::strlen(kProgrammeExtension)));
  // A D-Bus object path allows only letters, digits and underscores between its slashes, so a
  // hyphen would make the id invalid.
  stem.replace(QLatin1Char('-'), QLatin1Char('_'));
  return QStringLiteral("/org/example/sonaveil/programme/") + stem;
}
}  // namespace

// Only references are stored, so powerOff must outlive this object.
DesktopPresence::DesktopPresence(ShutdownRequest& powerOff, QObject* parent)
    : QObject(parent), m_shutdown(*this, powerOff) {}

DesktopPresence::~DesktopPresence() { m_inhibitor.hold(false); }

void DesktopPresence::ReleasingShutdown::powerOff() {
  owner.m_shutdownAsked = true;  // the fade-out that follows takes no new lock
  owner.m_inhibitor.hold(false);
  inner.powerOff();
}

// Keeps a pointer to playback, which must stay alive as long as the media controls can call back.
// The title and sprache hooks are called without a test and must be set; startProgramme may be
// empty.
void DesktopPresence::follow(PlaybackControl& playback, Hooks hooks) {
  m_playback = &playback;
  m_hooks = std::move(hooks);
  MediaControls::Hooks media;
  media.status = [this] { return m_playback->status(); };
  media.title = m_hooks.title;
  media.lengthMs = [this] { return static_cast<qint64>(m_playback->timedLength()); };
  // Play starts as a page change does: endless, with the fade-in.
  media.play = [this] { m_playback->startIfIdle(); };
  media.stop = [this] { m_playback->stop(); };
  media.canExtend = [this] { return m_playback->canExtend(); };
  media.extend = [this] { m_playback->extend(PlaybackControl::kFifteenMinutes); };
  media.raise = m_hooks.raise;
  media.quit = m_hooks.quit;
  media.playlists = [this] { return playlists(); };
  media.activate = [this](const QDBusObjectPath& id) {
    // The id cannot be turned back into a name, so the programmes are listed afresh and each one's
    // id is compared. No match returns false.
    for (const auto& entry : ProgrammeShelf(ProgrammeFolder(m_hooks.dataFolder)).list())
      if (entry.programme && PlaylistId(entry.programme->name) == id.path()) {
        if (m_hooks.startProgramme) m_hooks.startProgramme(*entry.programme);
        return true;
      }
    return false;
  };
  m_media = std::make_unique<MediaControls>(std::move(media));
  // Registered last because changed uses m_media, which must exist by then.
  playback.listen([this](const PlaybackChange& now) { changed(now); });
}

QList<MprisPlaylist> DesktopPresence::playlists() const {
  QList<MprisPlaylist> all;
  if (m_hooks.dataFolder.empty()) return all;
  for (const auto& entry : ProgrammeShelf(ProgrammeFolder(m_hooks.dataFolder)).list())
    if (entry.programme)
      all.append({QDBusObjectPath(PlaylistId(entry.programme->name)), QString::fromStdString(entry.programme->name),
                  QString()});
  return all;
}

void DesktopPresence::changed(const PlaybackChange& now) {
  const PlaybackChange before = m_last;
  m_last = now;
  // Playing and Matching count as one running session, so a move between them is no start; going
  // from FadingOut back to Playing is one.
  const bool started = (now.state == PlayState::Playing || now.state == PlayState::Matching) &&
                       before.state != PlayState::Playing && before.state != PlayState::Matching;
  if (started) m_inhibitor.retry();  // a new session: a login manager that refused is asked again
  const bool busy = Sounding(now.state) || now.exporting;
  // Cleared only once sound and export are both over, so the next session can take the lock again.
  if (!busy) m_shutdownAsked = false;
  m_inhibitor.hold(busy && !m_shutdownAsked);
  m_media->refresh();
  if (before.state == PlayState::FadingOut && now.state == PlayState::Stopped && m_playback->finishedByItself()) {
    // A timed session that ended by itself is told to the desktop too.
    const int s = m_hooks.sprache();
    const std::string_view summary = text::kStatusSitzungBeendet.in(s);
    NotifyDesktop(QString::fromUtf8(summary.data(), static_cast<qsizetype>(summary.size())),
                  QString::fromStdString(SitzungLaengeText(m_playback->endedSessionLength() / 1000, s)));
  }
}

// Does nothing before follow has created the media controls.
void DesktopPresence::settingChanged() {
  if (m_media) m_media->refresh();
}

}  // namespace sv
