// A bare Qt window of the main window's size: what the program's start is measured against.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.setFixedSize(877, 712);
  w.show();
  return app.exec();
}
