// The diary in the window: the check-in, the progress window and the report, driven as a
// keyboard and screen-reader user does.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QAccessible>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTest>
#include <chrono>
#include <ctime>
#include <set>

#include "core/Format.h"
#include "core/UserConfig.h"
#include "tests/support/DamagedDatabase.h"
#include "tests/support/Programmes.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/diary/DiaryCorner.h"
#include "ui/diary/DiaryDialog.h"
#include "ui/diary/DiaryReport.h"
#include "ui/diary/ProgressChart.h"
#include "ui/diary/ProgressWindow.h"
#include "ui/match/MatchDialog.h"

namespace sv {
namespace {

struct DiaryWindow : test::FakeWindow {
  std::optional<std::string> reportFile;
  explicit DiaryWindow(const std::function<void(Diary&)>& fixture = {}) {
    form.reset();
    deps.reportFileChooser = [this] { return reportFile; };
    if (fixture) {
      auto opened = Diary::open(ListeningLogFile(deps.userDataFolder));
      EXPECT_TRUE(opened.diary);
      if (opened.diary) fixture(*opened.diary);
    }
    form = std::make_unique<TForm1>(deps);
    form->show();
  }
  DiaryDialog& dialog() { return *form->diary()->dialog(); }
  ProgressWindow& progress() { return *form->diary()->progressWindow(); }
  std::vector<DiaryEntry> entries() { return form->diary()->diary()->entries(); }
  QAccessibleInterface* in(QWidget& where, QAccessible::Role role, const char* name) {
    QAccessibleInterface* found = test::FindAccessible(where, role, QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  void checkIn() {
    test::Press(in(*form, QAccessible::Button, "Tagebuch…"));
    SV_TRY_VERIFY(dialog().isVisible(), 2000);
  }
};

// Entries made through accessibility (the sliders' values, the weekly answers by keyboard, the
// note) land in the database as a row each; the survey is asked once a week and counts only when
// all four are answered; editing and deleting ask first, deleting the diary asks twice.
TEST(DiaryWindow, EntriesThroughAccessibilityAreKeptAndEditingAsks) {
  DiaryWindow w;
  w.checkIn();
  ASSERT_TRUE(w.dialog().surveyShown());  // none answered yet
  // A click on the scale sets the value where it lands (here 3 of 10, then 8), not a step.
  auto* loudness = w.dialog().findChild<QSlider*>(QStringLiteral("SliderLautheit"));
  ASSERT_NE(loudness, nullptr);
  for (const int at : {3, 8}) {
    QStyleOptionSlider o;
    o.initFrom(loudness);
    o.minimum = 0, o.maximum = kRatingMax, o.orientation = Qt::Horizontal, o.sliderPosition = at;
    const QRect handle = loudness->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, loudness);
    QTest::mouseClick(loudness, Qt::LeftButton, {}, handle.center());
    EXPECT_EQ(loudness->value(), at);
  }
  w.in(w.dialog(), QAccessible::Slider, "Lautheit:")->valueInterface()->setCurrentValue(7);
  w.in(w.dialog(), QAccessible::Slider, "Belastung:")->valueInterface()->setCurrentValue(4);
  for (int i = 0; i < kSurveyItems; ++i) {
    w.dialog().item(i)->setFocus();
    QTest::keyClick(w.dialog().item(i), Qt::Key_Home);
    for (int down = 0; down <= i; ++down) QTest::keyClick(w.dialog().item(i), Qt::Key_Down);  // answers 0, 1, 2, 3
  }
  w.dialog().note()->setFocus();
  QTest::keyClicks(w.dialog().note(), QStringLiteral("Nach dem Abendprogramm ruhiger"));
  test::Press(w.in(w.dialog(), QAccessible::Button, "Eintragen"));
  SV_TRY_VERIFY(!w.dialog().isVisible(), 2000);
  auto entries = w.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].loudness, 7);
  EXPECT_EQ(entries[0].annoyance, 4);
  EXPECT_EQ(entries[0].surveySum(), 0 + 1 + 2 + 3);
  EXPECT_EQ(entries[0].note, "Nach dem Abendprogramm ruhiger");

  // The same day again: no survey this week, a second row.
  w.checkIn();
  EXPECT_FALSE(w.dialog().surveyShown());
  w.in(w.dialog(), QAccessible::Slider, "Lautheit:")->valueInterface()->setCurrentValue(5);
  test::Press(w.in(w.dialog(), QAccessible::Button, "Eintragen"));
  SV_TRY_EQ(w.entries().size(), 2u, 2000);
  std::string error;
  const auto read = ReadDiary(ListeningLogFile(w.deps.userDataFolder), error);
  ASSERT_TRUE(read) << error;
  const std::string csv = DiaryCsv(*read);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);  // the header and two rows

  // A survey half answered is refused with a word, not half kept.
  w.dialog().present(true);
  w.dialog().item(0)->setCurrentIndex(2);
  test::Press(w.in(w.dialog(), QAccessible::Button, "Eintragen"));
  SV_TRY_EQ(w.messages.texts.empty() ? std::string() : w.messages.texts.back(),
            std::string("Bitte beantworten Sie alle vier Fragen – oder keine."), 2000);
  EXPECT_TRUE(w.dialog().isVisible());
  test::Press(w.in(w.dialog(), QAccessible::Button, "Nicht jetzt"));
  SV_TRY_VERIFY(!w.dialog().isVisible(), 2000);
  EXPECT_EQ(w.entries().size(), 2u);

  // Editing the newest entry asks; "no" keeps it as it was.
  test::Press(w.in(*w.form, QAccessible::Button, "Verlauf…"));
  SV_TRY_VERIFY(w.progress().isVisible(), 2000);
  ASSERT_EQ(w.progress().entries()->rowCount(), 2);
  w.progress().entries()->setCurrentCell(0, 0);  // newest first
  test::Press(w.in(w.progress(), QAccessible::Button, "Bearbeiten…"));
  SV_TRY_VERIFY(w.dialog().isVisible(), 2000);
  EXPECT_EQ(w.dialog().loudness()->value(), 5);
  w.dialog().loudness()->setValue(9);
  w.messages.answer = false;
  test::Press(w.in(w.dialog(), QAccessible::Button, "Eintragen"));
  SV_TRY_EQ(w.messages.questions.size(), 1u, 2000);
  EXPECT_EQ(w.messages.questions[0].rfind("Den Eintrag vom ", 0), 0u);
  EXPECT_EQ(w.entries()[1].loudness, 5);
  w.messages.answer = true;
  test::Press(w.in(w.dialog(), QAccessible::Button, "Eintragen"));
  SV_TRY_EQ(w.entries()[1].loudness, 9, 2000);

  w.progress().entries()->setCurrentCell(1, 0);  // the older one
  test::Press(w.in(w.progress(), QAccessible::Button, "Eintrag löschen"));
  SV_TRY_EQ(w.entries().size(), 1u, 2000);
  EXPECT_EQ(w.entries()[0].loudness, 9);
  EXPECT_EQ(w.messages.questions.size(), 3u);

  w.messages.answer = true;
  test::Press(w.in(w.progress(), QAccessible::Button, "Tagebuch löschen"));
  SV_TRY_VERIFY(w.entries().empty(), 2000);
  EXPECT_EQ(w.messages.questions.size(), 5u);  // asked twice
  EXPECT_EQ(w.messages.questions.back(), "Wirklich? Gelöschte Einträge lassen sich nicht zurückholen.");
}

// While the database cannot be written (here another program holds its write lock, as a full
// disk would refuse), an edit keeps the dialog open with what was typed and says why, and a
// deletion says it deleted nothing; once the lock is gone the same press saves.
TEST(DiaryWindow, AFailedWriteKeepsTheTypedEntryAndSaysWhy) {
  DiaryWindow w([](Diary& d) {
    DiaryEntry e{0, LocalNoon(LocalDay(std::time(nullptr)) - 1), 5, 5, std::nullopt, "gestern"};
    ASSERT_TRUE(d.add(e));
  });
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(ListeningLogFile(w.deps.userDataFolder).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  w.messages.answer = true;
  test::Press(w.in(*w.form, QAccessible::Button, "Verlauf…"));
  SV_TRY_VERIFY(w.progress().isVisible(), 2000);
  w.progress().entries()->setCurrentCell(0, 0);
  test::Press(w.in(w.progress(), QAccessible::Button, "Bearbeiten…"));
  SV_TRY_VERIFY(w.dialog().isVisible(), 2000);
  w.dialog().note()->setFocus();
  QTest::keyClick(w.dialog().note(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(w.dialog().note(), QStringLiteral(" und heute"));
  const std::size_t before = w.messages.texts.size();
  test::Press(w.in(w.dialog(), QAccessible::Button, "Eintragen"));
  SV_TRY_VERIFY(w.messages.texts.size() > before, 15000);
  EXPECT_NE(w.messages.texts.back().find("gesperrt"), std::string::npos) << w.messages.texts.back();
  EXPECT_TRUE(w.dialog().isVisible());
  EXPECT_EQ(w.dialog().note()->toPlainText(), QStringLiteral("gestern und heute"));
  EXPECT_EQ(w.entries()[0].note, "gestern");

  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  test::Press(w.in(w.dialog(), QAccessible::Button, "Eintragen"));
  SV_TRY_EQ(w.entries()[0].note, std::string("gestern und heute"), 15000);
  SV_TRY_VERIFY(!w.dialog().isVisible(), 2000);
}

// Another program holding the database's lock when the window starts (one that keeps writers
// out, one that keeps readers out too): the window waits for neither, shows the diary, says it
// cannot be written just now, and takes the database once the lock is gone.
TEST(DiaryWindow, AStartWaitsOnNoOtherProgramsLock) {
  for (const bool exclusive : {false, true}) {
    SCOPED_TRACE(exclusive ? "exclusive" : "write lock");
    DiaryWindow w([](Diary& d) {
      for (int i = 0; i < 30; ++i) {
        DiaryEntry e{0, std::time(nullptr) - (30 - i) * kDaySeconds, 4, 6, std::nullopt, "Tag"};
        ASSERT_TRUE(d.add(e));
      }
    });
    w.form.reset();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(ListeningLogFile(w.deps.userDataFolder).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM matches; COMMIT; "
                                       "BEGIN IMMEDIATE;"
                                     : "BEGIN IMMEDIATE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::size_t before = w.messages.texts.size();
    const auto started = std::chrono::steady_clock::now();
    w.form = std::make_unique<TForm1>(w.deps);
    w.form->show();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));  // the lock's wait was 5 or 10 s
    EXPECT_EQ(w.entries().size(), 30u);
    const auto told = [&] {
      return std::any_of(w.messages.texts.begin() + static_cast<std::ptrdiff_t>(before), w.messages.texts.end(),
                         [](const std::string& t) { return t.find("gesperrt") != std::string::npos; });
    };
    SV_TRY_VERIFY(told(), 2000);
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SV_TRY_VERIFY(w.form->diary()->diary()->database().writable(), 15000);
    EXPECT_EQ(w.entries().size(), 30u);
  }
}

// Ninety days of a fixture: the chart is drawn (not blank, in the series' colours), the table
// beside it holds the fixture's numbers, in both languages; a guided match adds its mark.
TEST(DiaryWindow, TheProgressOfNinetyDaysAsAChartAndATable) {
  const int64_t today = LocalDay(std::time(nullptr));
  DiaryWindow w([&](Diary& d) {
    for (int i = 0; i < 90; ++i) {
      DiaryEntry e{0, LocalNoon(today - 89 + i), 8 - i / 15, 6 - i / 30, std::nullopt, ""};
      if (i % 7 == 0) e.survey = std::array<int, 4>{2, 2, 1, 1};
      ASSERT_TRUE(d.add(e));
    }
  });
  w.form->matchDialog()->take(Ear::Right, 6100.0f, 0.2f, 5900.0f, 6300.0f);
  EXPECT_EQ(w.form->diary()->diary()->matches().size(), 1u);
  for (const int sprache : {1, 2}) {
    SCOPED_TRACE(sprache);
    w.form->session().einstellung.Sprache = sprache;
    w.form->SpracheAnwenden();
    w.form->diary()->progress();
    SV_TRY_VERIFY(w.progress().isVisible(), 2000);
    auto& range = test::Child<QComboBox>(w.progress(), "ComboBoxZeitraum");
    range.setFocus();
    QTest::keyClick(&range, Qt::Key_End);  // "alles": the whole diary
    QTableWidget& days = *w.progress().days();
    ASSERT_EQ(days.rowCount(), 90);
    EXPECT_EQ(days.horizontalHeaderItem(1)->text(),
              sprache == 1 ? QStringLiteral("Lautheit") : QStringLiteral("Loudness"));
    // Newest first: today (i = 89: loudness 8 - 5 = 3), and 89 days ago (8).
    EXPECT_EQ(days.item(0, 1)->text(), QStringLiteral("3.0"));
    EXPECT_EQ(days.item(89, 1)->text(), QStringLiteral("8.0"));
    EXPECT_EQ(days.item(89, 6)->text(), QStringLiteral("6"));  // the survey of day 0
    EXPECT_FALSE(days.item(0, 7)->text().isEmpty());           // today's match
    EXPECT_NE(test::FindAccessible(
                  w.progress(), QAccessible::Table,
                  sprache == 1 ? QStringLiteral("Verlauf als Tabelle") : QStringLiteral("Progress as a table")),
              nullptr);
    const QImage chart = w.progress().chart()->grab().toImage();
    std::set<QRgb> colours;
    int drawn = 0;
    const QRgb background = chart.pixel(chart.width() / 2, chart.height() / 4 + 3);
    for (int y = 0; y < chart.height(); y += 2)
      for (int x = 0; x < chart.width(); x += 2) {
        const QRgb c = chart.pixel(x, y);
        colours.insert(c);
        drawn += c != background ? 1 : 0;
      }
    EXPECT_GT(drawn, chart.width() * chart.height() / 4 / 20);   // more than 5 % of the area drawn
    EXPECT_TRUE(colours.count(QColor(0x1c, 0x5f, 0x9a).rgb()));  // loudness
    EXPECT_TRUE(colours.count(QColor(0xb8, 0x55, 0x10).rgb()));  // annoyance
    chart.save(QString::fromStdString(w.dir.file(sprache == 1 ? "verlauf.png" : "progress.png")));
  }
}

// A diary younger than the range: the progress window begins at its first day (her first week was
// the last few pixels of three months) and says "seit Beginn"; one older than the range shows the
// range whole and says nothing of it.
TEST(DiaryWindow, TheProgressOfAYoungDiaryBeginsAtItsFirstDaySinceTheStart) {
  const int64_t today = LocalDay(std::time(nullptr));
  DiaryWindow w([&](Diary& d) {
    for (int i = 0; i < 5; ++i) {
      DiaryEntry e{0, LocalNoon(today - 4 + i), 5, 4, std::nullopt, ""};
      ASSERT_TRUE(d.add(e));
    }
  });
  w.form->diary()->progress();
  SV_TRY_VERIFY(w.progress().isVisible(), 2000);
  auto& range = test::Child<QComboBox>(w.progress(), "ComboBoxZeitraum");
  const auto& since = test::Child<QLabel>(w.progress(), "LabelSeitBeginn");
  ASSERT_EQ(range.currentIndex(), 1);  // three months
  EXPECT_EQ(w.progress().days()->rowCount(), 5);
  EXPECT_TRUE(since.isVisible());
  EXPECT_EQ(since.text(), QStringLiteral("seit Beginn"));
  EXPECT_EQ(range.accessibleDescription(), QStringLiteral("seit Beginn"));
  const auto choose = [&](int index) {
    range.setCurrentIndex(index);
    Q_EMIT range.activated(index);
  };
  choose(0);  // four weeks
  EXPECT_EQ(w.progress().days()->rowCount(), 5);
  EXPECT_TRUE(since.isVisible());
  choose(2);  // all: nothing to say
  EXPECT_EQ(w.progress().days()->rowCount(), 5);
  EXPECT_FALSE(since.isVisible());
  w.form->session().setting.setLanguage(Language::English);
  choose(0);
  EXPECT_EQ(since.text(), QStringLiteral("since the start"));
  // An entry of two months ago: four weeks are four weeks again.
  DiaryEntry old{0, LocalNoon(today - 60), 6, 5, std::nullopt, ""};
  ASSERT_TRUE(w.form->diary()->diary()->add(old));
  choose(0);
  EXPECT_EQ(w.progress().days()->rowCount(), 28);
  EXPECT_FALSE(since.isVisible());
}

// The report for the doctor: an A4 PDF with the headings, the setting's lines and the entries,
// read back by pdftotext.
TEST(DiaryWindow, TheReportForTheDoctorReadsBack) {
  DiaryWindow w([](Diary& d) {
    DiaryEntry e{0,
                 LocalNoon(LocalDay(std::time(nullptr)) - 1),
                 6,
                 3,
                 std::array<int, 4>{1, 0, 2, 1},
                 "Ohrgeräusch morgens leiser"};
    ASSERT_TRUE(d.add(e));
    ASSERT_TRUE(d.addMatch({e.at, 0, 4012, 3900, 4150}));
  });
  // The save dialog proposes a file of the day, not the folder as the file's name.
  std::tm noon{};
  noon.tm_year = 2026 - 1900, noon.tm_mon = 11, noon.tm_mday = 18, noon.tm_hour = 12, noon.tm_isdst = -1;
  EXPECT_EQ(ReportFileName(std::mktime(&noon), 1), "Sonaveil-Bericht-2026-12-18.pdf");
  EXPECT_EQ(ReportFileName(std::mktime(&noon), 2), "Sonaveil-Report-2026-12-18.pdf");
  // The left ear matched, the right not; pink noise plays on the left, nothing else.
  w.form->session().einstellung.TinnFreqL = 4012.0f;
  w.form->session().setting.setNoiseOn(3, Ear::Left, true);
  w.form->session().setting.setNoiseLevel(3, Ear::Left, 0.3f);
  w.reportFile = w.dir.file("bericht");
  w.form->diary()->progress();
  // The name typed once stands in the report and is kept for the next one.
  auto* name = w.in(w.progress(), QAccessible::EditableText, "Name im Bericht");
  ASSERT_NE(name, nullptr);
  name->editableTextInterface()->insertText(0, QStringLiteral("Anna Muster"));
  QTest::keyClick(&test::Child<QLineEdit>(w.progress(), "EditBerichtName"), Qt::Key_Return);
  EXPECT_EQ(ReadConfigText(w.deps.userConfigFile, "report_name"), "Anna Muster");
  test::Press(w.in(w.progress(), QAccessible::Button, "Bericht erstellen…"));
  SV_TRY_VERIFY(std::filesystem::exists(w.dir.file("bericht.pdf")), 5000);
  if (const char* keep = std::getenv("SONAVEIL_KEEP_REPORT"))
    std::filesystem::copy_file(w.dir.file("bericht.pdf"), keep);
  std::string text, info;
  ASSERT_EQ(test::RunCommand("pdftotext -enc UTF-8 '" + w.dir.file("bericht.pdf") + "' -", &text), 0);
  ASSERT_EQ(test::RunCommand("pdfinfo '" + w.dir.file("bericht.pdf") + "'", &info), 0);
  EXPECT_NE(info.find("A4"), std::string::npos) << info;
  for (const char* expected :
       {"Tinnitus-Tagebuch – Bericht", "Name: Anna Muster", "Verlauf", "Die aktuelle Einstellung", "Tinnitus-Frequenz",
        "Frequenz [Hz]:", "Abgleiche", "4012 Hz", "3900–4150 Hz", "Hördosis", "Einträge", "Ohrgeräusch morgens leiser",
        "nicht abgeglichen", "Rosa Rauschen:"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // The day it was written and the period it covers (three months, the window's choice, to today).
  const std::string today = LocalTimeText(std::time(nullptr), "%Y-%m-%d");
  EXPECT_NE(text.find("Erstellt am " + today), std::string::npos) << text;
  EXPECT_NE(text.find(" bis " + today), std::string::npos) << text;
  // Only what plays: the silent noises and the silent music are left out (the printout has them all).
  for (const char* silent : {"Zikade:", "Kühlschrank:", "Musik"})
    EXPECT_EQ(text.find(silent), std::string::npos) << silent << "\n" << text;
}

// While a programme plays its setting is lent: the report shows the user's own mix and notch (the
// setting the exit writes as hers), not the programme's sound.
TEST(DiaryWindow, TheReportShowsTheUsersOwnSettingWhileAProgrammePlays) {
  DiaryWindow w;
  Setting& own = w.form->session().setting;
  own.setNoiseOn(3, Ear::Left, true);
  own.setNoiseLevel(3, Ear::Left, 0.3f);
  own.setNotch(true);
  w.form->startProgramme(test::MakeProgramme("Einschlafen", 2, 60, [](TEinstellung& e) {
    e.NaturklangNr = 3;
    e.NaturklangEinL = e.NaturklangEinR = 1;
    e.NaturklangVolL = e.NaturklangVolR = 0.3f;
  }));
  ASSERT_EQ(w.form->session().einstellung.NaturklangNr, 3);  // the programme's sound plays
  w.reportFile = w.dir.file("bericht");
  w.form->diary()->progress();
  test::Press(w.in(w.progress(), QAccessible::Button, "Bericht erstellen…"));
  SV_TRY_VERIFY(std::filesystem::exists(w.dir.file("bericht.pdf")), 5000);
  std::string text;
  ASSERT_EQ(test::RunCommand("pdftotext -enc UTF-8 '" + w.dir.file("bericht.pdf") + "' -", &text), 0);
  for (const char* hers : {"Rosa Rauschen:", "-10.5 (0.30)", "Breite:", "1 Oktave"})
    EXPECT_NE(text.find(hers), std::string::npos) << hers << "\n" << text;
  for (const char* programmes : {"Regen im Sommerwald", "Naturklänge"})
    EXPECT_EQ(text.find(programmes), std::string::npos) << programmes << "\n" << text;
}

// A diary whose damaged file could be read only in part: the report written from it says so.
TEST(DiaryWindow, TheReportSaysWhenTheSalvageCouldNotReadEveryEntry) {
  DiaryWindow w([](Diary& d) {
    for (int i = 0; i < 1095; ++i) {
      DiaryEntry e{0, std::time(nullptr) - (1094 - i) * 600, 4, 6, std::nullopt, std::string(60, 'n')};
      ASSERT_TRUE(d.add(e));
    }
  });
  w.form.reset();
  test::DamageALeafOf(ListeningLogFile(w.deps.userDataFolder), "diary");
  w.form = std::make_unique<TForm1>(w.deps);
  w.form->show();
  w.reportFile = w.dir.file("bericht");
  w.form->diary()->progress();
  test::Press(w.in(w.progress(), QAccessible::Button, "Bericht erstellen…"));
  SV_TRY_VERIFY(std::filesystem::exists(w.dir.file("bericht.pdf")), 5000);
  std::string text;
  ASSERT_EQ(test::RunCommand("pdftotext -enc UTF-8 '" + w.dir.file("bericht.pdf") + "' -", &text), 0);
  EXPECT_NE(text.find("konnte nicht gelesen werden"), std::string::npos) << text;
}

// After a session of at least a minute the check-in is offered, once a day and not when the day
// has an entry; a shorter one offers nothing.
TEST(DiaryWindow, TheCheckInIsOfferedAfterASessionOnceADay) {
  DiaryWindow w;
  int64_t clock = LocalNoon(LocalDay(std::time(nullptr)));
  w.form->diary()->setClock([&clock] { return clock; });
  w.form->PageControl1()->setCurrentIndex(8);
  auto session = [&](int seconds) {
    test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
    SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
    if (w.form->playback()->state() != PlayState::Playing) w.device.confirmOpen();
    SV_TRY_VERIFY(w.form->playback()->state() == PlayState::Playing, 2000);
    clock += seconds;
    test::Click<QPushButton>(*w.form, "KnopfSeite2Stop");
    EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
  };
  session(30);
  EXPECT_FALSE(w.dialog().isVisible());  // half a minute is no session to ask about
  session(61);
  SV_TRY_VERIFY(w.dialog().isVisible(), 2000);
  test::Press(w.in(w.dialog(), QAccessible::Button, "Nicht jetzt"));
  SV_TRY_VERIFY(!w.dialog().isVisible(), 2000);
  session(120);
  EXPECT_FALSE(w.dialog().isVisible());  // once a day
  clock += kDaySeconds;
  DiaryEntry e{0, clock, 3, 3, std::nullopt, ""};
  ASSERT_TRUE(w.form->diary()->diary()->add(e));
  session(120);
  EXPECT_FALSE(w.dialog().isVisible());  // the day has its entry
  clock += kDaySeconds;
  session(120);
  EXPECT_TRUE(w.dialog().isVisible());
}

// A session that ends by itself (its time ran out) may end in sleep: the check-in is not offered
// then, but when the window is next shown, or at the next start; a session stopped by hand
// offers it at once as before.
TEST(DiaryWindow, ASessionThatEndsByItselfOffersTheCheckInWhenTheWindowIsNextShown) {
  DiaryWindow w;
  int64_t clock = LocalNoon(LocalDay(std::time(nullptr)));
  w.form->diary()->setClock([&clock] { return clock; });
  w.form->PageControl1()->setCurrentIndex(8);
  auto timedSession = [&] {
    test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
    SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
    if (w.form->playback()->state() != PlayState::Playing) w.device.confirmOpen();
    SV_TRY_VERIFY(w.form->playback()->state() == PlayState::Playing, 2000);
    clock += 900;
    w.form->playback()->StopTimerTimer();  // the 15 minutes are over
    EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
    ASSERT_TRUE(w.form->playback()->finishedByItself());
  };
  timedSession();
  QTest::qWait(50);
  EXPECT_FALSE(w.dialog().isVisible());  // he may be asleep
  w.form->hide();
  w.form->show();  // brought back in the morning
  SV_TRY_VERIFY(w.dialog().isVisible(), 2000);
  test::Press(w.in(w.dialog(), QAccessible::Button, "Nicht jetzt"));
  SV_TRY_VERIFY(!w.dialog().isVisible(), 2000);

  // The next day: the session ends by itself, the program is quit and started again.
  clock += kDaySeconds;
  timedSession();
  QTest::qWait(50);
  EXPECT_FALSE(w.dialog().isVisible());
  w.restart();
  w.form->diary()->setClock([&clock] { return clock; });
  w.form->show();
  SV_TRY_VERIFY(w.dialog().isVisible(), 2000);
}

// A check-in closed with the title bar's close button (or Esc, or "Nicht jetzt") keeps what was
// typed: the next check-in shows it again and enters it (it was thrown away without a question).
TEST(DiaryWindow, ACheckInClosedByItsTitleBarKeepsWhatWasTyped) {
  DiaryWindow w;
  w.checkIn();
  ASSERT_TRUE(w.dialog().surveyShown());
  w.in(w.dialog(), QAccessible::Slider, "Lautheit:")->valueInterface()->setCurrentValue(6);
  w.in(w.dialog(), QAccessible::Slider, "Belastung:")->valueInterface()->setCurrentValue(2);
  w.dialog().item(1)->setCurrentIndex(3);  // answer 2
  w.dialog().note()->setFocus();
  QTest::keyClicks(w.dialog().note(), QStringLiteral("Schlecht geschlafen"));
  w.dialog().close();  // as the title bar's X does
  SV_TRY_VERIFY(!w.dialog().isVisible(), 2000);
  EXPECT_TRUE(w.entries().empty());
  w.checkIn();
  EXPECT_EQ(w.dialog().loudness()->value(), 6);
  EXPECT_EQ(w.dialog().annoyance()->value(), 2);
  EXPECT_EQ(w.dialog().item(0)->currentIndex(), 0);
  EXPECT_EQ(w.dialog().item(1)->currentIndex(), 3);
  EXPECT_EQ(w.dialog().note()->toPlainText(), QStringLiteral("Schlecht geschlafen"));
  QTest::keyClick(&w.dialog(), Qt::Key_Escape);
  SV_TRY_VERIFY(!w.dialog().isVisible(), 2000);
  w.checkIn();
  EXPECT_EQ(w.dialog().note()->toPlainText(), QStringLiteral("Schlecht geschlafen"));
  for (int i : {0, 2, 3}) w.dialog().item(i)->setCurrentIndex(1);
  test::Press(w.in(w.dialog(), QAccessible::Button, "Eintragen"));
  SV_TRY_VERIFY(!w.dialog().isVisible(), 2000);
  ASSERT_EQ(w.entries().size(), 1u);
  EXPECT_EQ(w.entries()[0].loudness, 6);
  EXPECT_EQ(w.entries()[0].annoyance, 2);
  EXPECT_EQ(w.entries()[0].note, "Schlecht geschlafen");
  // Entered, the next check-in begins empty.
  w.checkIn();
  EXPECT_EQ(w.dialog().loudness()->value(), 0);
  EXPECT_EQ(w.dialog().note()->toPlainText(), QString());
}

// The program's own start (as `sonaveil` makes its window: shown before the other pages and the
// diary are built): a check-in that waited for the window since a session ended by itself in the
// night comes at once. A window left minimised overnight offers it when it is restored.
TEST(DiaryWindow, ACheckInThatWaitedComesAtTheProgramsStartAndWhenTheMinimisedWindowIsRestored) {
  test::FakeWindow w;
  w.form.reset();
  ASSERT_TRUE(WriteConfigNumber(w.deps.userConfigFile, "diary_offer_waits", 1));
  w.form = TForm1::Start(w.deps);
  ASSERT_FALSE(w.form->built());  // the welcome page first, as at the program's start
  SV_TRY_VERIFY(w.form->built(), 2000);
  SV_TRY_VERIFY(w.form->diary()->dialog()->isVisible(), 2000);
  test::Press(test::FindAccessible(*w.form->diary()->dialog(), QAccessible::Button, QStringLiteral("Nicht jetzt")));
  SV_TRY_VERIFY(!w.form->diary()->dialog()->isVisible(), 2000);
  EXPECT_EQ(ReadConfigNumber(w.deps.userConfigFile, "diary_offer_waits"), 0);

  // The next night, with the window minimised: the timed session ends by itself.
  int64_t clock = LocalNoon(LocalDay(std::time(nullptr)) + 1);
  w.form->diary()->setClock([&clock] { return clock; });
  w.form->showMinimized();
  w.form->PageControl1()->setCurrentIndex(8);
  test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
  SV_TRY_VERIFY(w.device.listener != nullptr, 2000);
  if (w.form->playback()->state() != PlayState::Playing) w.device.confirmOpen();
  SV_TRY_VERIFY(w.form->playback()->state() == PlayState::Playing, 2000);
  clock += 900;
  w.form->playback()->StopTimerTimer();
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
  QTest::qWait(50);
  EXPECT_FALSE(w.form->diary()->dialog()->isVisible());
  w.form->showNormal();  // in the morning
  SV_TRY_VERIFY(w.form->diary()->dialog()->isVisible(), 2000);
}

}  // namespace
}  // namespace sv
