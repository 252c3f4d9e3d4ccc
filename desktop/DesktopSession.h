// The desktop services a sound session uses: the login manager keeps the computer awake
// while it plays (and powers it off when asked), and the notification server says when a
// timed session is over. Either may be missing; nothing is shown then.
#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

#include "playback/PlaybackControl.h"

namespace sv {

// Keeps the computer from sleeping while held: a logind "sleep" inhibitor lock in block
// mode (the screen may still lock). The lock is the file descriptor logind hands out;
// closing it releases the lock.
class SleepInhibitor : public QObject {
  Q_OBJECT
 public:
  SleepInhibitor() = default;
  ~SleepInhibitor() override;
  // Asks for the lock (once, without waiting for the answer) or lets it go at once.
  void hold(bool wanted);
  bool held() const { return m_lock.isValid(); }
  // A new session: a login manager that refused (or was missing) is asked again.
  void retry() { m_refused = false; }
  // The descriptor of the lock while held, else -1.
  int descriptor() const { return m_lock.isValid() ? m_lock.fileDescriptor() : -1; }

 private:
  bool m_wanted = false;
  bool m_asking = false;
  bool m_refused = false;  // this session's request failed
  QDBusUnixFileDescriptor m_lock;
};

// Asks the login manager to power the computer off.
class LogindShutdown : public ShutdownRequest {
 public:
  void powerOff() override;
};

// A desktop notification with the program's icon; no answer is awaited. With `waitMs` the call
// waits that long at most for the server to take it (at exit, before the connection goes).
void NotifyDesktop(const QString& summary, const QString& body, int waitMs = 0);

}  // namespace sv
