// Without any sound server: the start reports the open failure and nothing else breaks.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "tests/support/TestSupport.h"
#include "tests/ui/WindowDriver.h"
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
  SV_TRY_VERIFY(test::LoadersDone(form), 5000);
  messages.texts.clear();
  // The output opens on the sound's thread: each failure is told once it is known.
  test::Click<QPushButton>(form, "KnopfSeite2Min15");
  SV_TRY_EQ(messages.texts.size(), 1u, 5000);
  test::Click<QPushButton>(form, "KnopfSeite2Stop");
  test::Click<QPushButton>(form, "KnopfSeite2MinEndlos");
  SV_TRY_EQ(messages.texts.size(), 2u, 5000);
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{"Fehler beim Öffnen des Ausgabegeräts", "Fehler beim Öffnen des Ausgabegeräts"}));
  EXPECT_EQ(form.playback()->stream().OutOpen, 0);
  // The export still works.
  test::Child<QLineEdit>(form, "RichEditSpielzeit").setText("0,02");
  test::Click<QPushButton>(form, "SpeedButtonDateiErzeugen");
  SV_TRY_EQ(form.playback()->exporter().ExportRunning(), 0, 5000);
  EXPECT_EQ(test::ReadAll(dir.file("out.wav")).size(), 44u + 4 * 52920);
}

}  // namespace
}  // namespace sv
