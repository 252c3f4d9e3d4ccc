#include "ui/Application.h"

#include <QMessageBox>

#include "ui/kit/Artwork.h"
#include "ui/kit/Style.h"

namespace sv {

void ShowException(const QString& text) { QMessageBox::critical(nullptr, style::Title(), text); }

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(style::Title());
  setApplicationDisplayName(style::Title());
  // The launcher entry and the icon the desktop shows for the window.
  setDesktopFileName(QStringLiteral("org.example.sonaveil.Sonaveil"));
  setWindowIcon(art::ProgramIcon());
  style::KeepLightLook();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  return RunGuarded([&] { return QApplication::notify(receiver, event); }, m_show);
}

}  // namespace sv
