#include "desktop/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace sv {

namespace {
constexpr qint64 kLongestRequest = 1024;  // a programme's name is at most 60 characters

// One line each way: "show" or "programme NAME" (a name holds no control characters), "ok".
QByteArray Line(const SingleInstance::Request& r) {
  return r.programme ? "programme " + QByteArray::fromStdString(*r.programme) + '\n' : QByteArray("show\n");
}
}  // namespace

QString SingleInstance::DefaultPath() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/sonaveil/instance");
}

SingleInstance::SingleInstance(QString path) : m_path(std::move(path)) {
  // Only this user may connect, whatever the folder allows.
  m_server.setSocketOptions(QLocalServer::UserAccessOption);
}

SingleInstance::~SingleInstance() { m_server.close(); }

bool SingleInstance::claim(Handler handler) {
  if (m_path.isEmpty()) return true;  // nowhere to meet: every start is a copy of its own
  m_handler = std::move(handler);
  const QString folder = QFileInfo(m_path).absolutePath();
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // Two starts at the same moment take turns: the second then finds the first listening.
  QLockFile lock(m_path + QStringLiteral(".lock"));
  lock.tryLock(3000);
  // A copy that answers runs; a socket nobody answers on is left from a copy that ended
  // without closing it, and is replaced (listening puts a new socket in the path's place).
  QLocalSocket probe;
  probe.connectToServer(m_path);
  if (probe.waitForConnected(1000)) return false;
  QLocalServer::removeServer(m_path);
  return listen();
}

bool SingleInstance::listen() {
  if (!m_server.listen(m_path)) return false;
  QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] { serve(); });
  return true;
}

void SingleInstance::serve() {
  while (QLocalSocket* socket = m_server.nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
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
      if (m_handler) m_handler(r);
    });
  }
}

bool SingleInstance::handOver(const Request& request, int waitMs) const {
  if (m_path.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(m_path);
  if (!socket.waitForConnected(waitMs)) return false;
  socket.write(Line(request));
  if (!socket.waitForBytesWritten(waitMs)) return false;
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(waitMs)) return false;
  return socket.readLine().trimmed() == "ok";
}

}  // namespace sv
