// GoogleTest with a QApplication for the widget tests (offscreen platform by default).
#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/Application.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  sv::Application app(argc, argv);  // the program's own, with its exception guard
  // An exception escaping an event handler fails the running test instead of opening a box.
  app.setExceptionDisplay(
      [](const QString& text) { ADD_FAILURE() << "exception escaped an event handler: " << text.toStdString(); });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
