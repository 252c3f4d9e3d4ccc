// One copy of the program for a user. The first start listens on a local socket in the
// user's runtime folder (a folder only the user can enter); a later start hands its request
// over (show the window, or start a programme by its name) and ends.
#pragma once

#include <QLocalServer>
#include <QString>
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

  // $XDG_RUNTIME_DIR/sonaveil/instance; empty when there is no runtime folder.
  static QString DefaultPath();
  explicit SingleInstance(QString path);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this is the first copy, which now listens and passes what later starts ask for
  // to `handler` (on the event loop); false when another copy answers at the path.
  bool claim(Handler handler);
  // A later start: hands `request` to the first copy; true once it has taken it.
  bool handOver(const Request& request, int waitMs = 3000) const;

 private:
  bool listen();
  void serve();

  QString m_path;
  QLocalServer m_server;
  Handler m_handler;
};

}  // namespace sv
