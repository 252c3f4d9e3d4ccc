#include "desktop/DesktopSession.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace sv {

SleepInhibitor::~SleepInhibitor() { m_lock = {}; }

void SleepInhibitor::hold(bool wanted) {
  m_wanted = wanted;
  if (!wanted) {
    m_lock = {};  // closes the descriptor: logind lets the computer sleep again
    m_refused = false;
    return;
  }
  // Asked once a session: a missing or refusing login manager is not asked again and again.
  if (m_lock.isValid() || m_asking || m_refused) return;
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                     "org.freedesktop.login1.Manager", "Inhibit");
  call << QStringLiteral("sleep") << QStringLiteral("Sonaveil") << QStringLiteral("Sound therapy session")
       << QStringLiteral("block");
  m_asking = true;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    m_asking = false;
    QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
    // An answer after the session ended is let go at once; an error leaves things as they are.
    if (reply.isError()) {
      m_refused = m_wanted;
      return;
    }
    if (!m_wanted) return;
    m_lock = reply.value();
  });
}

void LogindShutdown::powerOff() {
  QDBusInterface login("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                       QDBusConnection::systemBus());
  // No answer is awaited and no failure is shown: a refused shutdown leaves the program paused.
  if (login.isValid()) login.asyncCall("PowerOff", false);
}

void NotifyDesktop(const QString& summary, const QString& body, int waitMs) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                     "org.freedesktop.Notifications", "Notify");
  call << QStringLiteral("Sonaveil") << 0u << QStringLiteral("org.example.sonaveil.Sonaveil") << summary << body
       << QStringList() << QVariantMap() << -1;
  if (waitMs > 0)
    bus.call(call, QDBus::Block, waitMs);  // no server, or a slow one: given up after waitMs
  else
    bus.asyncCall(call);  // no notification server: the call fails quietly
}

}  // namespace sv
