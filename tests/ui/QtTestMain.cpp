// GoogleTest with a QApplication for the widget tests (offscreen platform by default).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ui/Application.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int status = 0;
  {
    sv::Application app(argc, argv);  // the program's own, with its exception guard
    // An exception escaping an event handler fails the running test instead of opening a box.
    app.setExceptionDisplay(
        [](const QString& text) { ADD_FAILURE() << "exception escaped an event handler: " << text.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    status = RUN_ALL_TESTS();
  }
  // Qt Multimedia's sound server glue can abort while the libraries unload, after every test
  // has passed; the program ends with _exit for the same reason. Leaks are checked first, as a
  // normal exit would check them.
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  std::fflush(nullptr);
  std::_Exit(status);
}
