/*
 * Shows the session to the desktop's media widgets through MPRIS on the session bus. Three
 * adaptors hang on one MediaControls object; bus calls and property reads arrive there, go to
 * MediaControls and from it to the hooks. Values are worked out at each read, while the m_last
 * members only serve refresh in finding what to announce. m_service holds the bus name obtained;
 * while it is empty, refresh and playlistsChanged do nothing.
 */
#include "desktop/MediaControls.h"

#include <unistd.h>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QStringList>
#include <algorithm>

namespace sv {

// The order of the fields is the wire format, (oss) for path, name and icon. The reading operator
// below must take them in the same order.
QDBusArgument& operator<<(QDBusArgument& a, const MprisPlaylist& p) {
  a.beginStructure();
  a << p.id << p.name << p.icon;
  a.endStructure();
  return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, MprisPlaylist& p) {
  a.beginStructure();
  a >> p.id >> p.name >> p.icon;
  a.endStructure();
  return a;
}
// Nests the playlist structure behind the flag, giving (b(oss)); it relies on the operator for
// MprisPlaylist above.
QDBusArgument& operator<<(QDBusArgument& a, const MprisActivePlaylist& p) {
  a.beginStructure();
  a << p.valid << p.playlist;
  a.endStructure();
  return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, MprisActivePlaylist& p) {
  a.beginStructure();
  a >> p.valid >> p.playlist;
  a.endStructure();
  return a;
}

namespace {

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
// Must equal the interface name in PlayerAdaptor's class info, or clients would not match the
// change signals to the player's properties.
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

// org.mpris.MediaPlayer2: who the player is, Raise and Quit.
class RootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ canTrue)
  Q_PROPERTY(bool CanRaise READ canTrue)
  Q_PROPERTY(bool HasTrackList READ canFalse)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ none)
  Q_PROPERTY(QStringList SupportedMimeTypes READ none)
 public:
  // Passing object as the parent is what attaches the adaptor to it; Qt also deletes the adaptor
  // with that parent.
  RootAdaptor(QObject* object, MediaControls& controls) : QDBusAbstractAdaptor(object), m_controls(controls) {}
  bool canTrue() const { return true; }
  bool canFalse() const { return false; }
  QString identity() const { return QStringLiteral("Sonaveil"); }
  QString desktopEntry() const { return QStringLiteral("org.example.sonaveil.Sonaveil"); }
  QStringList none() const { return {}; }

 public Q_SLOTS:
  void Raise() { m_controls.raise(); }
  void Quit() { m_controls.quit(); }

 private:
  MediaControls& m_controls;
};

// org.mpris.MediaPlayer2.Player: the session as one endless or timed track.
class PlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
  Q_PROPERTY(double Rate READ one)
  Q_PROPERTY(double MinimumRate READ one)
  Q_PROPERTY(double MaximumRate READ one)
  Q_PROPERTY(double Volume READ one)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(bool CanGoNext READ canGoNext)
  Q_PROPERTY(bool CanGoPrevious READ no)
  Q_PROPERTY(bool CanPlay READ yes)
  Q_PROPERTY(bool CanPause READ yes)
  Q_PROPERTY(bool CanSeek READ no)
  Q_PROPERTY(bool CanControl READ yes)
 public:
  PlayerAdaptor(QObject* object, MediaControls& controls) : QDBusAbstractAdaptor(object), m_controls(controls) {}
  QString playbackStatus() const { return m_controls.playbackStatus(); }
  QVariantMap metadata() const { return m_controls.metadata(); }
  // Serves the rate, both its bounds and the volume. With equal bounds of 1.0 a client has no
  // other rate to choose, and without a WRITE part the volume is read-only.
  double one() const { return 1.0; }
  // No position is tracked: clients read 0 throughout, in keeping with CanSeek being false.
  qlonglong position() const { return 0; }
  bool yes() const { return true; }
  bool no() const { return false; }
  bool canGoNext() const { return m_controls.canGoNext(); }

 public Q_SLOTS:
  void Play() { m_controls.play(); }
  void Pause() { m_controls.pause(); }
  void PlayPause() { m_controls.playPause(); }
  void Stop() { m_controls.stop(); }
  void Next() { m_controls.next(); }
  // The interface demands this method and the three below, so they exist but do nothing;
  // CanGoPrevious and CanSeek tell clients not to offer them.
  void Previous() {}
  void Seek(qlonglong) {}
  void SetPosition(const QDBusObjectPath&, qlonglong) {}
  void OpenUri(const QString&) {}

 Q_SIGNALS:
  void Seeked(qlonglong position);

 private:
  MediaControls& m_controls;
};

// org.mpris.MediaPlayer2.Playlists: the programmes, so a media widget or a remote can start one.
class PlaylistsAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Playlists")
  Q_PROPERTY(uint PlaylistCount READ count)
  Q_PROPERTY(QStringList Orderings READ orderings)
  Q_PROPERTY(sv::MprisActivePlaylist ActivePlaylist READ active)
 public:
  PlaylistsAdaptor(QObject* object, MediaControls& controls) : QDBusAbstractAdaptor(object), m_controls(controls) {}
  // Builds the whole list for each read, so the count agrees with what GetPlaylists would return
  // at that moment.
  uint count() const { return static_cast<uint>(m_controls.playlists().size()); }
  QStringList orderings() const { return {QStringLiteral("Alphabetical")}; }
  MprisActivePlaylist active() const { return m_controls.activePlaylist(); }

 public Q_SLOTS:
  void ActivatePlaylist(const QDBusObjectPath& id) { m_controls.activate(id); }
  // Only one ordering is kept: by name.
  QList<sv::MprisPlaylist> GetPlaylists(uint index, uint maxCount, const QString&, bool reverseOrder) {
    QList<MprisPlaylist> all = m_controls.playlists();
    // Reversed before the cut, so index counts from the end of the alphabet: for A, B, C an index
    // of 0 and a maxCount of 1 give C. An index past the end gives an empty list.
    if (reverseOrder) std::reverse(all.begin(), all.end());
    return all.mid(static_cast<qsizetype>(index), static_cast<qsizetype>(maxCount));
  }

 Q_SIGNALS:
  void PlaylistChanged(const sv::MprisPlaylist& playlist);

 private:
  MediaControls& m_controls;
};

}  // namespace

// Types, adaptors and object path come first and the bus name last, so a client that finds the
// name can call at once. Any early return leaves m_service empty.
MediaControls::MediaControls(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;  // no session bus: the program runs as before
  // QtDBus can only send and receive these structures once their operators are registered; the
  // list needs an entry of its own.
  qDBusRegisterMetaType<MprisPlaylist>();
  qDBusRegisterMetaType<QList<MprisPlaylist>>();
  qDBusRegisterMetaType<MprisActivePlaylist>();
  // The adaptors are children of this object and are deleted with it, so no pointer to them is
  // kept.
  new RootAdaptor(this, *this);
  new PlayerAdaptor(this, *this);
  new PlaylistsAdaptor(this, *this);
  if (!bus.registerObject(QString::fromLatin1(kPath), this)) return;
  // A second running copy takes a name of its own, as MPRIS allows.
  for (const QString& name : {QStringLiteral("org.mpris.MediaPlayer2.sonaveil"),
                              QStringLiteral("org.mpris.MediaPlayer2.sonaveil.instance%1").arg(::getpid())})
    if (bus.registerService(name)) {
      // The first name the bus grants is kept. The second holds the process id, which sets running
      // copies apart.
      m_service = name;
      break;
    }
  // Records the state at registration, so that the first refresh does not announce a status and
  // metadata that have not changed since.
  m_lastStatus = playbackStatus();
  m_lastMetadata = metadata();
}

MediaControls::~MediaControls() {
  if (m_service.isEmpty()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The name goes before the object, so clients see the player leave while its path can still
  // answer.
  bus.unregisterService(m_service);
  bus.unregisterObject(QString::fromLatin1(kPath));
}

QString MediaControls::playbackStatus() const {
  // Has no default branch, so a compiler can warn when a new status is added; Stopped ends at the
  // shared return.
  switch (m_hooks.status()) {
    case PlaybackStatus::Playing:
      return QStringLiteral("Playing");
    case PlaybackStatus::Paused:
      return QStringLiteral("Paused");
    case PlaybackStatus::Stopped:
      break;
  }
  return QStringLiteral("Stopped");
}

QVariantMap MediaControls::metadata() const {
  QVariantMap m;
  // The id must travel as an object path, not a string, hence fromValue. It is the same for every
  // session, so clients tell sessions apart by title and length only.
  m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath("/org/example/sonaveil/session")));
  m.insert(QStringLiteral("xesam:title"), m_hooks.title());
  m.insert(QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Sonaveil")});
  // MPRIS counts in microseconds: 900000 ms become 900000000. A length of 0 or less leaves the
  // entry out, which clients read as an unknown length.
  if (const qint64 ms = m_hooks.lengthMs(); ms > 0) m.insert(QStringLiteral("mpris:length"), ms * 1000);
  return m;
}

void MediaControls::play() {
  // A repeated Play during playback is ignored, so it does not reach the play hook a second time.
  if (m_hooks.status() != PlaybackStatus::Playing) m_hooks.play();
}

// There is no hook for pausing: Pause uses the stop hook, and only while the status is Playing.
void MediaControls::pause() {
  if (m_hooks.status() == PlaybackStatus::Playing) m_hooks.stop();
}

void MediaControls::playPause() {
  if (m_hooks.status() == PlaybackStatus::Playing)
    m_hooks.stop();
  else
    m_hooks.play();
}

// Shares pause's test, so Stop in the Paused status does nothing.
void MediaControls::stop() { pause(); }

void MediaControls::activate(const QDBusObjectPath& id) {
  // The id is remembered only when the hook accepts it; a refused one leaves the earlier active
  // playlist in place.
  if (m_hooks.activate && m_hooks.activate(id)) m_active = id.path();
}

MprisActivePlaylist MediaControls::activePlaylist() const {
  MprisActivePlaylist a;
  // An object path may not be empty on the bus, so "/" stands in when no playlist is active. The
  // same answer comes back when the remembered programme is no longer in the list.
  a.playlist.id = QDBusObjectPath(QStringLiteral("/"));
  for (const MprisPlaylist& p : playlists())
    if (p.id.path() == m_active) a = {true, p};
  return a;
}

// Compares the present values with those last announced and sends the differences in one signal,
// so calling it after every small change costs no needless bus traffic.
void MediaControls::refresh() {
  if (m_service.isEmpty()) return;
  QVariantMap changed;
  const QString status = playbackStatus();
  // The assignment inside the call stores the new value and hands it on, so what is remembered and
  // what is announced cannot differ.
  if (status != m_lastStatus) changed.insert(QStringLiteral("PlaybackStatus"), m_lastStatus = status);
  const QVariantMap meta = metadata();
  if (meta != m_lastMetadata) changed.insert(QStringLiteral("Metadata"), m_lastMetadata = meta);
  if (const bool next = canGoNext(); next != m_lastCanGoNext)
    changed.insert(QStringLiteral("CanGoNext"), m_lastCanGoNext = next);
  if (!changed.isEmpty()) propertiesChanged(QString::fromLatin1(kPlayer), changed);
}

// Sends the count without comparing it, so a renamed programme also gives clients a signal
// although the number stays the same.
void MediaControls::playlistsChanged() {
  if (m_service.isEmpty()) return;
  propertiesChanged(QStringLiteral("org.mpris.MediaPlayer2.Playlists"),
                    {{QStringLiteral("PlaylistCount"), static_cast<uint>(playlists().size())}});
}

// Qt's adaptors do not send PropertiesChanged by themselves, so it is built by hand. The last
// argument lists properties whose new value is withheld; it is empty because the values are sent
// along.
void MediaControls::propertiesChanged(const QString& interface, const QVariantMap& changed) {
  QDBusMessage signal =
      QDBusMessage::createSignal(QString::fromLatin1(kPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"));
  signal << interface << changed << QStringList();
  QDBusConnection::sessionBus().send(signal);
}

}  // namespace sv

#include "MediaControls.moc"
