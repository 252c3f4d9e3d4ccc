#include "desktop/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace sv {

namespace {
constexpr qint64 kLongestRequest = 1024;  // a programme's name is at most 60 characters
constexpr int kListenAgainMs = 250;       // how soon a server that stopped listening tries again

// One line each way: "show" or "programme NAME" (a name holds no control characters), "ok".
QByteArray Line(const SingleInstance::Request& r) {
  return r.programme ? "programme " + QByteArray::fromStdString(*r.programme) + '\n' : QByteArray("show\n");
}
}  // namespace

// The socket's server, on the gate's own thread: it answers each request at once and passes it
// to the claiming thread, drops connections that stay idle, and listens again when the server
// stopped (Qt closes it when a connection cannot be accepted, as when descriptors run out).
class SingleInstance::Gate : public QObject {
 public:
  Gate(QString path, QObject* here, Handler handler)
      : m_path(std::move(path)), m_here(here), m_handler(std::move(handler)), m_server(this), m_watch(this) {
    // Only this user may connect, whatever the folder allows.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, this, [this] { serve(); });
    m_watch.setInterval(kListenAgainMs);
    QObject::connect(&m_watch, &QTimer::timeout, this, [this] {
      if (!m_server.isListening()) listen();
    });
  }
  // On the gate's thread.
  void start() {
    listen();
    m_watch.start();
  }
  void stop() {
    m_watch.stop();
    m_server.close();
  }

 private:
  void listen() {
    // Whatever is at the path is ours to replace: this copy holds the lock.
    QLocalServer::removeServer(m_path);
    m_server.listen(m_path);
  }
  void serve() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QTimer::singleShot(kIdleMs, socket, [socket] { socket->abort(); });
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { read(socket); });
      if (socket->canReadLine()) read(socket);
    }
  }
  void read(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
      if (socket->bytesAvailable() > kLongestRequest) socket->abort();
      return;
    }
    const QByteArray line = socket->readLine(kLongestRequest).trimmed();
    Request r;
    if (line.startsWith("programme ")) {
      r.programme = line.mid(10).toStdString();
    } else if (line != "show") {
      socket->abort();
      return;
    }
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    if (m_handler)
      QMetaObject::invokeMethod(
          m_here, [h = m_handler, r] { h(r); }, Qt::QueuedConnection);
  }

  QString m_path;
  QObject* m_here;
  Handler m_handler;
  QLocalServer m_server;
  QTimer m_watch;
};

QString SingleInstance::DefaultPath() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/sonaveil/instance");
}

SingleInstance::SingleInstance(QString path) : m_path(std::move(path)), m_lock(m_path + QStringLiteral(".lock")) {
  // Held for the program's life: never stale by its age, only when its process is gone.
  m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
  if (!m_gate) return;
  QMetaObject::invokeMethod(
      m_gate, [g = m_gate] { g->stop(); }, Qt::BlockingQueuedConnection);
  m_thread.quit();
  m_thread.wait();
  delete m_gate;  // its thread has ended
}

bool SingleInstance::claim(Handler handler) {
  if (m_path.isEmpty()) return true;  // nowhere to meet: every start is a copy of its own
  const QString folder = QFileInfo(m_path).absolutePath();
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // A copy that lives holds the lock, however busy it is; one that ended left nothing that counts
  // (its lock file names a process that is gone, its socket file answers nobody).
  if (!m_lock.tryLock(0)) {
    // A folder where no lock can be made is nowhere to meet either.
    return m_lock.error() != QLockFile::LockFailedError;
  }
  m_gate = new Gate(m_path, &m_here, std::move(handler));
  m_gate->moveToThread(&m_thread);
  m_thread.setObjectName(QStringLiteral("instance"));
  m_thread.start();
  QMetaObject::invokeMethod(
      m_gate, [g = m_gate] { g->start(); }, Qt::BlockingQueuedConnection);
  return true;
}

bool SingleInstance::handOver(const Request& request, int waitMs) const {
  if (m_path.isEmpty()) return false;
  const QDeadlineTimer deadline(waitMs);
  for (;;) {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
      socket.write(Line(request));
      if (!socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) return false;
      while (!socket.canReadLine())
        if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) return false;
      return socket.readLine().trimmed() == "ok";
    }
    // Not listening yet (a first copy just starting), or again (its server stopped a moment).
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
}

}  // namespace sv
