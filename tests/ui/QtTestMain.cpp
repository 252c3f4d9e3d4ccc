// GoogleTest with a QApplication for the widget tests (offscreen platform by default, on a
// screen of 1920x1200, where every window has the room it is designed for).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/Application.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
  std::string screens;
  if (!std::getenv("QT_QPA_PLATFORM")) {
    screens = (std::filesystem::temp_directory_path() / ("sonaveil-screen-" + std::to_string(getpid()) + ".json"));
    std::ofstream(screens) << R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str(), 1);
  }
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
  if (!screens.empty()) std::filesystem::remove(screens);
  std::fflush(nullptr);
  std::_Exit(status);
}
