// Exceptions that escape an event handler: shown, and the program goes on and still saves.
#include <gtest/gtest.h>

#include <QEvent>
#include <QPushButton>
#include <filesystem>
#include <stdexcept>

#include "tests/support/TestSupport.h"
#include "tests/ui/WindowDriver.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"

namespace sv {
namespace {

TEST(Application, AnyExceptionIsShownWithItsTextOrAnEmptyOne) {
  QStringList shown;
  auto show = [&](const QString& t) { shown << t; };
  EXPECT_TRUE(RunGuarded([] { return true; }, show));
  EXPECT_FALSE(RunGuarded([]() -> bool { throw std::runtime_error("kaputt"); }, show));
  EXPECT_FALSE(RunGuarded([]() -> bool { throw 42; }, show));
  struct NotAnException {};
  EXPECT_FALSE(RunGuarded([]() -> bool { throw NotAnException{}; }, show));
  EXPECT_EQ(shown, (QStringList{"kaputt", "", ""}));
}

// Throws from its event handler.
class Thrower : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw 7;
    return QObject::event(e);
  }
};

TEST(Application, ExceptionInAHandlerIsShownAndTheWindowStillSavesItsSetting) {
  auto* app = static_cast<Application*>(QCoreApplication::instance());
  QStringList shown;
  app->setExceptionDisplay([&](const QString& t) { shown << t; });
  test::TempDir dir;
  test::CapturedMeldungen messages;
  {
    TForm1Deps deps;
    deps.programFolder = dir.path();
    deps.meldungen = &messages;
    TForm1 form(deps);
    form.show();
    // Delivered through the application, as every event of the window is.
    Thrower thrower;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
    EXPECT_EQ(shown, QStringList{""});
    test::Click<QPushButton>(form, "KnopfSeite2Stop");  // the window goes on
    EXPECT_FALSE(std::filesystem::exists(dir.file("Setup.dat")));
  }
  EXPECT_EQ(test::ReadAll(dir.file("Setup.dat")).size(), 624u);
  app->setExceptionDisplay(
      [](const QString& text) { ADD_FAILURE() << "exception escaped an event handler: " << text.toStdString(); });
}

}  // namespace
}  // namespace sv
