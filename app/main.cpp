// The Sonaveil program: the application, its main window and the printout window.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <memory>

#include "ui/MainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sonaveil"));
  QApplication::setApplicationDisplayName(QStringLiteral("Sonaveil"));
  int rc = 0;
  {
    auto form = std::make_unique<sv::TForm1>();
    // The printout window is created at start and shown on request.
    auto printout = std::make_unique<QWidget>();
    printout->setObjectName("EinstellungenForm");
    printout->setWindowTitle(QStringLiteral("Sonaveil"));
    form->move(0, 0);
    form->show();
    try {
      rc = app.exec();
    } catch (const std::exception& e) {
      QMessageBox::critical(nullptr, QStringLiteral("Sonaveil"), QString::fromLocal8Bit(e.what()));
    }
    rc = 0;
  }  // the window's destruction writes Setup.dat and stops the sound output
  // Qt Multimedia's sound server glue can crash while the libraries unload; everything
  // is saved and stopped by now.
  std::fflush(nullptr);
  ::_exit(rc);
}
