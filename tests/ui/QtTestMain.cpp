// GoogleTest with a QApplication for the widget tests (offscreen platform by default).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sonaveil"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
