// One copy of the program for a user. The first start holds a lock beside its socket in the
// user's runtime folder (a folder only the user can enter) for as long as it runs, and listens
// on the socket on a thread of its own, so that it answers at once even while its window's
// thread is busy; a later start hands its request over (show the window, or start a programme by
// its name) and ends, and one that cannot reach a first copy that lives says so and ends too,
// so that two copies never play and write the user's files at once.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <optional>
#include <string>

namespace sv {

class SingleInstance {
 public:
  struct Request {
    std::optional<std::string> programme;  // a programme's name; none: show the window
  };
  using Handler = std::function<void(const Request&)>;
  // An idle connection is dropped after this long, so that clients that never ask cannot use up
  // the program's descriptors.
  static constexpr int kIdleMs = 1000;

  // $XDG_RUNTIME_DIR/sonaveil/instance; empty when there is no runtime folder.
  static QString DefaultPath();
  explicit SingleInstance(QString path);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this is the first copy: it holds the lock from now on, listens, and passes what
  // later starts ask for to `handler` (on the event loop of the thread that claimed). False when
  // another copy that lives holds it; a lock or a socket left by a copy that ended is taken over.
  bool claim(Handler handler);
  // A later start: hands `request` to the first copy; true once it has taken it (within `waitMs`,
  // trying again while the first copy is not listening yet or listens again).
  bool handOver(const Request& request, int waitMs = 3000) const;

 private:
  class Gate;

  QString m_path;
  QLockFile m_lock;
  QObject m_here;  // the claiming thread's end: requests are handled there
  QThread m_thread;
  Gate* m_gate = nullptr;
};

}  // namespace sv
