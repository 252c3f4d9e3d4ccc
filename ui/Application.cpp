#include "ui/Application.h"

#include <QMessageBox>
#include <exception>

#include "ui/Style.h"

namespace sv {

bool RunGuarded(const std::function<bool()>& deliver, const std::function<void(const QString&)>& show) {
  try {
    return deliver();
  } catch (const std::exception& e) {
    show(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    show(QString());  // not one of ours: wrapped with an empty message
  }
  return false;
}

void ShowException(const QString& text) { QMessageBox::critical(nullptr, style::Title(), text); }

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(style::Title());
  setApplicationDisplayName(style::Title());
}

bool Application::notify(QObject* receiver, QEvent* event) {
  // Every event passes here: no wrapper objects, just the handlers.
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    m_show(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    m_show(QString());  // not one of ours: wrapped with an empty message
  }
  return false;
}

}  // namespace sv
