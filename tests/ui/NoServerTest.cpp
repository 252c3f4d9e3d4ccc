// Without any sound server: the start reports the open failure and nothing else breaks.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "tests/support/TestSupport.h"
#include "ui/MainWindow.h"

// Runs before main() creates the application and with it the sound client.
const bool kNoServer = [] {
  setenv("PULSE_SERVER", "unix:/nonexistent/sonaveil", 1);
  setenv("XDG_RUNTIME_DIR", "/nonexistent/sonaveil-run", 1);
  return true;
}();

namespace sv {
namespace {

TEST(NoSoundServer, StartReportsTheOpenFailureAndTheWindowGoesOn) {
  test::TempDir dir;
  test::CapturedMeldungen messages;
  TForm1Deps deps;
  deps.programFolder = dir.path();
  deps.meldungen = &messages;
  deps.exportFileChooser = [&] { return std::optional<std::string>(dir.file("out.wav")); };
  TForm1 form(deps);
  form.show();
  QTest::qWait(100);
  messages.texts.clear();
  QTest::mouseClick(form.findChild<QPushButton*>("KnopfSeite2Min15"), Qt::LeftButton);
  QTest::mouseClick(form.findChild<QPushButton*>("KnopfSeite2Stop"), Qt::LeftButton);
  QTest::mouseClick(form.findChild<QPushButton*>("KnopfSeite2MinEndlos"), Qt::LeftButton);
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{"Fehler beim Öffnen des Ausgabegeräts", "Fehler beim Öffnen des Ausgabegeräts"}));
  EXPECT_EQ(form.playback()->stream().OutOpen, 0);
  // The export still works.
  form.findChild<QLineEdit*>("RichEditSpielzeit")->setText("0,02");
  QTest::mouseClick(form.findChild<QPushButton*>("SpeedButtonDateiErzeugen"), Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(form.playback()->ExportRunning(), 0, 5000);
  EXPECT_EQ(test::ReadAll(dir.file("out.wav")).size(), 44u + 4 * 52920);
}

}  // namespace
}  // namespace sv
