// The course as a user meets it: "Kurs…" on the welcome page, the weeks and their lessons, an
// exercise done and one stopped (found by `sonaveil --course-log -` with its minutes), and the
// breathing exercise as the sound server plays it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <cmath>
#include <filesystem>

#include "core/UserConfig.h"
#include "engine/EarLevel.h"
#include "engine/ExerciseSound.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Capture.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/BackgroundPlay.h"
#include "ui/MainWindow.h"
#include "ui/TrayIcon.h"
#include "ui/course/CourseCorner.h"
#include "ui/course/CourseWindow.h"
#include "ui/course/ExerciseDialog.h"

namespace sv {
namespace {

constexpr int64_t kT0 = 1767261600;  // 2026-01-01 10:00 UTC

// The course's texts beside the program, as the build puts them.
void CopyTexts(const test::TempDir& dir) {
  std::filesystem::copy(test::BinDir() + "/course", dir.file("course"),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// The window over a folder with pink noise playing in the mix, its data in an XDG data home of
// its own, and the course's clocks in the test's hand.
struct CourseWindowRig : test::FakeWindow {
  int64_t unixNow = kT0;
  double seconds = 0;
  CourseWindowRig()
      : FakeWindow([](TEinstellung& e) {
          e.GeraeuschEin[3] = {1, 1};
          e.GeraeuschVol[3] = {0.3f, 0.3f};
        }) {
    CopyTexts(dir);
    deps.userDataFolder = dir.file("xdg/sonaveil");
    restart();
    form->show();
    form->course()->setClock([this] { return unixNow; }, [this] { return seconds; });
  }
  CourseWindow& window() { return *form->course()->window(); }
  ExerciseDialog& dialog() { return *form->course()->exercise(); }
  // Time passes for the exercise, a second at a time.
  void pass(int secondsToPass) {
    for (int i = 0; i < secondsToPass && dialog().running(); ++i) {
      seconds += 1;
      unixNow += 1;
      dialog().tick();
    }
  }
};

TEST(CourseWindow, ShowsTheWeeksAndAnExerciseDoneIsInTheCourseLogWithItsMinutes) {
  CourseWindowRig w;
  test::Click<QPushButton>(*w.form, "KnopfKurs");
  ASSERT_TRUE(w.window().isVisible());
  QListWidget& weeks = *w.window().weekList();
  ASSERT_EQ(weeks.count(), 9);
  EXPECT_EQ(weeks.currentRow(), 1);
  EXPECT_TRUE(weeks.item(1)->text().startsWith(QString::fromUtf8("Woche 1: "))) << weeks.item(1)->text();
  EXPECT_TRUE(weeks.item(1)->text().contains(QString::fromUtf8("diese Woche")));
  EXPECT_FALSE(weeks.item(2)->flags() & Qt::ItemIsEnabled);  // week 2 is not begun
  EXPECT_TRUE(w.window().lesson()->toPlainText().contains(QString::fromUtf8("Kurz gesagt")));
  EXPECT_TRUE(weeks.item(1)->text().contains(QString::fromUtf8("gelesen")));
  // The honest words.
  weeks.setCurrentRow(0);
  EXPECT_TRUE(w.window().lesson()->toPlainText().contains(QString::fromUtf8("Selbsthilfe")));
  // On to week 2 before its seven days: its exercise is offered.
  w.unixNow += 2 * 86400;
  test::Click<QPushButton>(w.window(), "KnopfNaechsteWoche");
  EXPECT_TRUE(weeks.item(2)->flags() & Qt::ItemIsEnabled);
  EXPECT_EQ(weeks.currentRow(), 2);
  auto& exercise = test::Child<QComboBox>(w.window(), "ComboBoxKursUebung");
  ASSERT_EQ(exercise.count(), 1);
  EXPECT_EQ(exercise.currentText(), QString::fromUtf8("Woche 2 – Tiefe Entspannung"));
  test::Click<QPushButton>(w.window(), "KnopfUebungStarten");
  ASSERT_TRUE(w.dialog().isVisible());
  test::Click<QPushButton>(w.dialog(), "KnopfUebungLos");
  ASSERT_TRUE(w.dialog().running());
  w.device.confirmOpen();
  EXPECT_EQ(w.form->playback()->state(), PlayState::Matching);  // its own sound, not the mix
  const QString first = w.dialog().stepLabel()->text();
  EXPECT_FALSE(first.isEmpty());
  w.pass(50);
  EXPECT_NE(w.dialog().stepLabel()->text(), first);  // the next step, 45 s on
  w.pass(800);
  EXPECT_FALSE(w.dialog().running());
  EXPECT_EQ(test::Child<QLabel>(w.dialog(), "LabelUebungStatus").text(), QString::fromUtf8("Die Übung ist zu Ende."));
  EXPECT_EQ(w.form->playback()->state(), PlayState::FadingOut);
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
  // Once more, stopped after 90 seconds.
  test::Click<QPushButton>(w.dialog(), "KnopfUebungLos");
  w.device.confirmOpen();
  w.pass(90);
  test::Click<QPushButton>(w.dialog(), "KnopfUebungBeenden");
  EXPECT_FALSE(w.dialog().running());
  w.dialog().reject();
  const course::Texts texts = course::LoadTexts(w.dir.file("course"), Language::German);
  const course::ExerciseText* deep = texts.exercises.find(course::Kind::Deep);
  ASSERT_NE(deep, nullptr);
  const QString done = QString::fromUtf8("Übungen: 2 (%1 Min.)").arg((deep->totalSeconds() + 90 + 30) / 60);
  EXPECT_TRUE(weeks.item(2)->text().contains(done)) << weeks.item(2)->text();
  std::string csv;
  ASSERT_EQ(
      test::RunCommand("XDG_DATA_HOME=" + w.dir.file("xdg") + " " + test::BinDir() + "/sonaveil --course-log -", &csv),
      0)
      << csv;
  char minutes[16];
  std::snprintf(minutes, sizeof minutes, "%.1f", deep->totalSeconds() / 60.0);
  EXPECT_NE(csv.find(std::string(",deep,2,") + minutes + ",completed\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",deep,2,1.5,stopped\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",lesson,1,,read\n"), std::string::npos) << csv;
}

// The tray's menu offers today's exercise of the week begun (none in the first week, which
// reads), and its row opens the exercise.
TEST(CourseWindow, TheTraysMenuOffersTodaysExercise) {
  CourseWindowRig w;
  QMenu& menu = *w.form->background()->tray()->menu();
  auto row = [&menu]() -> QAction* {
    Q_EMIT menu.aboutToShow();
    for (QAction* a : menu.actions())
      if (a->text().startsWith(QString::fromUtf8("Übung von heute"))) return a;
    return nullptr;
  };
  ASSERT_NE(row(), nullptr);
  EXPECT_FALSE(row()->isVisible());
  for (int week = 1; week <= 3; ++week) w.form->course()->log().beginWeek(week, w.unixNow - (4 - week) * 86400);
  QAction* exercise = row();
  ASSERT_NE(exercise, nullptr);
  EXPECT_TRUE(exercise->isVisible());
  EXPECT_EQ(exercise->text(), QString::fromUtf8("Übung von heute: Atmen (5 Min.)"));
  exercise->trigger();
  SV_TRY_VERIFY(w.dialog().isVisible(), 2000);
  EXPECT_EQ(w.dialog().kind(), course::Kind::Breathing);
  w.dialog().reject();
}

// The breathing exercise on the sound server: its surf swells and ebbs at the pace chosen (the
// period of its 100 ms envelope), and held by the ear's guard: on headphones of 120 dB(A) at full
// scale the surf at the mix's full level would reach 92.5 dB(A) in the loudest second of a breath
// (82.5 at the default 110), and no second of what is heard comes above the limit of 85.
class CourseSound : public ::testing::TestWithParam<int> {};

TEST_P(CourseSound, TheBreathingSwellsAndEbbsAtThePaceChosenUnderTheEarsLimit) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  const int perMinute = GetParam();
  const double period = 60.0 / perMinute;
  test::TempDir dir;
  test::CapturedMeldungen messages;
  messages.answer = false;  // "Leiser bleiben" when the limit is reached
  ASSERT_TRUE(test::WriteProgramFolder(dir, [](TEinstellung& e) {
    e.GeraeuschEin[3] = {1, 1};
    e.GeraeuschVol[3] = {1.0f, 1.0f};  // the exercise at its full level
  }));
  CopyTexts(dir);
  TForm1Deps deps;
  deps.programFolder = dir.path();
  deps.meldungen = &messages;
  deps.userDataFolder = dir.file("data");
  deps.userConfigFile = dir.file("sonaveil.conf");
  constexpr int kLoudHeadphonesDbA = 120;
  ASSERT_TRUE(WriteConfigNumber(deps.userConfigFile, kCalibrationKey, kLoudHeadphonesDbA));
  auto form = std::make_unique<TForm1>(deps);
  form->show();
  SV_TRY_VERIFY(test::LoadersDone(*form), 5000);
  test::MonitorRecording rec(dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  form->course()->startExercise(course::Kind::Breathing);
  ExerciseDialog& d = *form->course()->exercise();
  test::Child<QSpinBox>(d, "SpinAtemzuege").setValue(perMinute);
  test::Click<QPushButton>(d, "KnopfUebungLos");
  SV_TRY_EQ(form->playback()->fadeFactor(), 1.0f, 5000);
  // 3.4 breaths and the blocks still queued.
  const long rendered = form->playback()->refillStats().count;
  const long blocks = static_cast<long>(std::ceil((3.4 * period + 1.0) * 44100 / kBlockFrames));
  SV_TRY_VERIFY(form->playback()->refillStats().count >= rendered + blocks, static_cast<int>(6 * period * 1000));
  d.stop();
  const std::vector<int16_t> left = rec.stopLeft();
  form.reset();
  // From a second after the sound began (its fade-in) on.
  std::size_t start = 0;
  while (start < left.size() && std::abs(left[start]) < 30) ++start;
  start += 44100;
  ASSERT_GT(left.size(), start + static_cast<std::size_t>(3.2 * period * 44100));
  std::vector<float> x(left.begin() + static_cast<long>(start),
                       left.begin() + static_cast<long>(start + static_cast<std::size_t>(3.2 * period * 44100)));
  EXPECT_NEAR(test::EnvelopePeriod(x, 1, 0.4 * period), period, 0.05 * period);
  // Each second's A-weighted level at the ear, with those headphones at the sink's full volume.
  AWeighting a;
  double loudest = -200;
  for (std::size_t s = 0; s + 44100 <= x.size(); s += 44100) {
    double sum = 0;
    for (std::size_t n = s; n < s + 44100; ++n) {
      const double v = a.process(x[n] / 32768.0);
      sum += v * v;
    }
    loudest = std::max(loudest, 10 * std::log10(sum / 44100) + kLoudHeadphonesDbA);
  }
  EXPECT_LE(loudest, kDefaultLimitDbA + 0.5);
  EXPECT_GT(loudest, kDefaultLimitDbA - 3.0) << "the guard holds it near the limit, not far under";
  EXPECT_EQ(messages.questions.size(), 1u) << "asked once whether to go louder";
}

INSTANTIATE_TEST_SUITE_P(Paces, CourseSound, ::testing::Values(6, 8));

}  // namespace
}  // namespace sv
