// Exceptions that escape an event handler: shown, and the program goes on and still saves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QEvent>

#include <QPushButton>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "tests/support/DamagedDatabase.h"
#include "tests/support/Programmes.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "userdata/Diary.h"
#include "userdata/ListeningLog.h"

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

// `sonaveil --listening-log FILE.csv` answers without a display or a sound server: the log of
// the user's data folder as CSV; a damaged log is refused (exit status 1) and left as it is.
TEST(Application, TheListeningLogAsCsvWithoutAWindow) {
  test::TempDir dir;
  const std::string log = ListeningLogFile(dir.file("sonaveil"));
  {
    auto opened = ListeningLog::open(log);
    ASSERT_TRUE(opened.log);
    opened.log->beginSession(1'800'000'000, "Tinnitus 4000 Hz", true);
    for (int s = 0; s < 90; ++s) opened.log->addSecond(1'800'000'000 + s, 80.0);
    opened.log->endSession(1'800'000'090, SessionEnd::Finished);
  }
  const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb TZ=UTC XDG_DATA_HOME=" + dir.path() +
                          " " + test::BinDir() + "/sonaveil --listening-log ";
  ASSERT_EQ(test::RunCommand(run + dir.file("log.csv")), 0);
  const auto csv = test::ReadAll(dir.file("log.csv"));
  // 90 s at 80 dB(A): 0.04 Pa^2 * 90/3600 h = 0.001 Pa^2 h, 0.0625 % of 1.6 Pa^2 h.
  EXPECT_EQ(std::string(csv.begin(), csv.end()),
            "start,minutes,ended,average_dba,highest_dba,dose_percent,title,notch\n"
            "2027-01-15T08:00:00,1.5,finished,80.0,80.0,0.06,Tinnitus 4000 Hz,on\n");
  std::vector<uint8_t> junk(2048, 0x5a);
  test::WriteAll(log, junk);
  std::filesystem::remove(log + "-wal");
  EXPECT_NE(test::RunCommand(run + "-"), 0);
  EXPECT_EQ(test::ReadAll(log), junk);
}

// `sonaveil --diary FILE.csv` writes the diary the same way: a row per entry with the minutes
// listened that day.
TEST(Application, TheDiaryAsCsvWithoutAWindow) {
  test::TempDir dir;
  const std::string file = ListeningLogFile(dir.file("sonaveil"));
  {
    auto opened = Diary::open(file);
    ASSERT_TRUE(opened.diary);
    DiaryEntry e{0, 1'800'000'000, 4, 6, std::array<int, 4>{1, 1, 2, 0}, "gut geschlafen"};
    ASSERT_TRUE(opened.diary->add(e));
    auto log = ListeningLog::open(file);
    log.log->beginSession(1'800'000'000, "t", false);
    for (int s = 0; s < 1800; ++s) log.log->addSecond(1'800'000'000 + s, 60.0);
    log.log->endSession(1'800'001'800, SessionEnd::Finished);
  }
  std::string out;
  ASSERT_EQ(test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb TZ=UTC XDG_DATA_HOME=" +
                                 dir.path() + " " + test::BinDir() + "/sonaveil --diary -",
                             &out),
            0);
  EXPECT_EQ(out,
            "date,time,loudness,annoyance,survey_sum,minutes_listened,note\n"
            "2027-01-15,08:00,4,6,4,30,gut geschlafen\n");
}

// Exports go where they are sent and fail loudly: a full standard output or device is an error,
// /dev/null and a FIFO stay what they are, a FIFO in the database's place answers at once, and a
// damaged page gives the rows that read with exit status 1.
TEST(Application, ExportsSayWhenTheyFailOrMissRows) {
  test::TempDir dir;
  const std::string file = ListeningLogFile(dir.file("sonaveil"));
  {
    auto opened = Diary::open(file);
    ASSERT_TRUE(opened.diary);
    for (int d = 0; d < 1095; ++d) {
      DiaryEntry e{0, 1'800'000'000 + d * 86400, 4, 6, std::nullopt, std::string(60, 'n') + std::to_string(d)};
      ASSERT_TRUE(opened.diary->add(e));
    }
  }
  const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY TZ=UTC XDG_DATA_HOME=" + dir.path() + " timeout 20 " +
                          test::BinDir() + "/sonaveil ";
  std::string out;
  EXPECT_EQ(test::RunCommand(run + "--diary - > /dev/full"), 1);
  EXPECT_EQ(test::RunCommand(run + "--diary /dev/full"), 1);
  EXPECT_EQ(test::RunCommand(run + "--diary /dev/null"), 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  const std::string fifo = dir.file("pipe.csv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(test::RunCommand("(timeout 20 cat '" + fifo + "' > '" + dir.file("got.csv") + "' 2>/dev/null &) ; " + run +
                             "--diary '" + fifo + "'"),
            0);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  SV_TRY_VERIFY(test::ReadAll(dir.file("got.csv")).size() > 1095 * 60, 5000);

  test::DamageALeafOf(file, "diary");
  ASSERT_EQ(test::RunCommand("(" + run + "--diary - 2>" + dir.file("err.txt") + ")", &out), 1);
  const auto err = test::ReadAll(dir.file("err.txt"));
  EXPECT_NE(std::string(err.begin(), err.end()).find("damaged"), std::string::npos);
  EXPECT_GT(std::count(out.begin(), out.end(), '\n'), 1000);  // what still reads is there
  EXPECT_NE(out.find(std::string(60, 'n') + "1094"), std::string::npos);

  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(test::RunCommand(run + "--diary -"), 1);  // at once, not after the timeout's 124
  EXPECT_EQ(test::RunCommand(run + "--listening-log -"), 1);
}

// `--report FILE.pdf` writes the doctor's report without a window: a year of entries whose notes
// hold markup of every kind, each shown as typed, no picture or file loaded.
TEST(Application, TheReportWithoutAWindowShowsNotesAsTyped) {
  test::TempDir dir;
  const std::string file = ListeningLogFile(dir.file("sonaveil"));
  const std::vector<std::string> hostile = {"<br>nach dem Umbruch",  "<img src=\"/etc/passwd\">",
                                            "*kursiv* und **fett**", "&amp; &lt;b&gt;",
                                            "![x](/dev/zero)",       "| a | b |",
                                            "# keine Überschrift",   "`code` <script>x</script>"};
  const int64_t now = std::time(nullptr);
  {
    auto opened = Diary::open(file);
    ASSERT_TRUE(opened.diary);
    for (int d = 0; d < 1095; ++d) {
      DiaryEntry e{0,
                   now - (1094 - d) * 86400,
                   d % 11,
                   5,
                   std::nullopt,
                   hostile[static_cast<std::size_t>(d) % hostile.size()] + " #" + std::to_string(d)};
      ASSERT_TRUE(opened.diary->add(e));
    }
  }
  const std::string pdf = dir.file("bericht.pdf");
  std::string out;
  ASSERT_EQ(test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + dir.path() +
                                 " XDG_CONFIG_HOME=" + dir.file("cfg") + " timeout 120 " + test::BinDir() +
                                 "/sonaveil --report '" + pdf + "' --days 1100",
                             &out),
            0)
      << out;
  std::string text;
  ASSERT_EQ(test::RunCommand("pdftotext -enc UTF-8 '" + pdf + "' -", &text), 0);
  for (int d = 0; d < 1095; d += 37) {
    const std::string note = hostile[static_cast<std::size_t>(d) % hostile.size()] + " #" + std::to_string(d);
    EXPECT_NE(text.find(note), std::string::npos) << note;
  }
}

// `--report` of a diary with a damaged page: the report says in the PDF that entries could not
// be read, and the exit status is 1, as `--diary` has it; a whole diary says nothing of the kind.
TEST(Application, TheReportSaysWhenEntriesCouldNotBeRead) {
  test::TempDir dir;
  const std::string file = ListeningLogFile(dir.file("sonaveil"));
  {
    auto opened = Diary::open(file);
    ASSERT_TRUE(opened.diary);
    for (int d = 0; d < 1095; ++d) {
      DiaryEntry e{0, std::time(nullptr) - (1094 - d) * 3600, 4, 6, std::nullopt, std::string(60, 'n')};
      ASSERT_TRUE(opened.diary->add(e));
    }
  }
  const std::string pdf = dir.file("bericht.pdf");
  const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + dir.path() +
                          " XDG_CONFIG_HOME=" + dir.file("cfg") + " timeout 120 " + test::BinDir() +
                          "/sonaveil --report '" + pdf + "' 2>/dev/null";
  auto said = [&pdf] {
    std::string text;
    EXPECT_EQ(test::RunCommand("pdftotext -enc UTF-8 '" + pdf + "' -", &text), 0);
    return text.find("nicht gelesen werden") != std::string::npos ||
           text.find("could not be read") != std::string::npos;
  };
  ASSERT_EQ(test::RunCommand(run), 0);
  EXPECT_FALSE(said());
  test::DamageALeafOf(file, "diary");
  ASSERT_EQ(test::RunCommand(run), 1);
  EXPECT_TRUE(said());
}

// `--list-programmes` names the programmes of the data folder; `--programme` with an unknown name
// says so and ends with status 2, both without a display.
TEST(Application, ProgrammesFromTheCommandLine) {
  test::TempDir dir;
  const ProgrammeShelf shelf(ProgrammeFolder(dir.file("sonaveil")));
  ASSERT_TRUE(shelf.save(test::MakeProgramme("Ruhe am Tag", 0, 0)));
  const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_DATA_HOME=" + dir.path() + " " +
                          test::BinDir() + "/sonaveil ";
  std::string out;
  ASSERT_EQ(test::RunCommand(run + "--list-programmes", &out), 0);
  EXPECT_EQ(out, "Ruhe am Tag\n");
  EXPECT_EQ(test::RunCommand(run + "--programme 'Kein solches' 2>&1", &out), 2);
  EXPECT_NE(out.find("no programme named \"Kein solches\""), std::string::npos) << out;
}

// A programme started in the window: its setting is the session's, and it plays for its length
// with its fade-out inside it (the stop timer begins the fade a minute before the end).
TEST(Application, AProgrammeStartsWithItsSettingLengthAndFade) {
  test::FakeWindow w;
  w.form->startProgramme(test::MakeProgramme("Einschlafen", 2, 60, [](TEinstellung& e) {
    e.TinnFreqL = 5123.0f;
    e.TinnFreqVolL = 0.125f;
  }));
  EXPECT_EQ(w.form->session().einstellung.TinnFreqL, 5123.0f);
  EXPECT_EQ(w.form->session().einstellung.TinnFreqVolL, 0.125f);
  w.device.confirmOpen();
  SV_TRY_VERIFY(w.form->playback()->state() == PlayState::Playing, 5000);
  EXPECT_EQ(w.form->playback()->timedLength(), 120000);
  EXPECT_NEAR(w.form->playback()->timeLeft(), 120000, 1000);
}

}  // namespace
}  // namespace sv
