// The first start's assistant as a newcomer meets it: a fresh folder and configuration, the keys
// sent to whatever has the focus, a listener whose pitch the test knows answering the match, and
// what the sound server plays.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "core/SettingFiles.h"
#include "core/UserConfig.h"
#include "tests/playback/PlaybackFakes.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Capture.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/course/CourseCorner.h"
#include "ui/course/CourseWindow.h"
#include "ui/kit/PageControl.h"
#include "ui/match/MatchDialog.h"
#include "ui/setup/SetupAssistant.h"

namespace sv {
namespace {

// A first start: no Setup.dat, no user database, an empty configuration; the real sound output
// unless `fakeOutput`.
struct Newcomer {
  test::TempDir dir;
  test::CapturedMeldungen messages;
  test::FakeDevice device;
  std::vector<std::string> opened;
  TForm1Deps deps;
  std::unique_ptr<TForm1> form;
  explicit Newcomer(bool fakeOutput) {
    EXPECT_EQ(test::WriteTestLibrary(dir.file("sv.dll")), "");
    deps.programFolder = dir.path();
    deps.meldungen = &messages;
    if (fakeOutput) deps.device = &device;
    deps.userConfigFile = test::QuietHeadphones(dir.file("config/sonaveil.conf"));  // the guard stays idle
    deps.userDataFolder = dir.file("data");
    deps.autostartFile = dir.file("config/autostart/sonaveil.desktop");
    deps.opener = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    deps.setup = TForm1Deps::Setup::FirstStart;
    start();
  }
  void start() {
    form = std::make_unique<TForm1>(deps);
    if (deps.device == &device) device.after = [this] { form->playback()->takeNews(); };
    form->show();
    QApplication::setActiveWindow(form.get());
  }
  void restart() {
    form.reset();
    start();
  }
  SetupAssistant& setup() { return *form->setupAssistant(); }
};

void Key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "nothing has the keyboard focus";
  QTest::keyClick(focus, k, mods);
}

// Tab until the control of that name has the focus; false when it never comes.
bool TabTo(const char* name) {
  for (int i = 0; i < 40; ++i) {
    if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String(name)) return true;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  return false;
}

// Focus on it by Tab, then Enter (buttons) or Space (check boxes, radio buttons).
void Press(const char* name, Qt::Key key = Qt::Key_Return) {
  ASSERT_TRUE(TabTo(name)) << name;
  Key(key);
}

// Answers the match by keys as a listener with this pitch: 1 or 2 for the nearer tone, the
// loudness raised by the space bar on "Lauter", then "Übernehmen".
void AnswerByKeys(MatchDialog& d, double pitch) {
  PitchMatch& m = *d.match();
  for (int guard = 0; guard < 80 && m.step() != MatchStep::Result; ++guard) {
    if (m.step() == MatchStep::Loudness) {
      for (int i = 0; i < 30; ++i) QTest::keyClick(&test::Child<QWidget>(d, "ButtonMatchLauter"), Qt::Key_Space);
      QTest::keyClick(&test::Child<QWidget>(d, "ButtonMatchWeiter"), Qt::Key_Space);
      continue;
    }
    const MatchQuestion q = m.question();
    const bool a = std::fabs(std::log2(q.a / pitch)) < std::fabs(std::log2(q.b / pitch));
    QTest::keyClick(QApplication::focusWidget(), a ? Qt::Key_1 : Qt::Key_2);
  }
  ASSERT_EQ(m.step(), MatchStep::Result);
  QTest::keyClick(&test::Child<QWidget>(d, "ButtonMatchUebernehmen"), Qt::Key_Space);
}

constexpr double kPitch = 5800.0;
constexpr double kTwelfth = 1.0 / 12.0;

TEST(SetupAssistant, ByKeysAloneFromTheFirstStartToACalmByDayWithANotchAtTheMatchedPitch) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  Newcomer n(false);
  ASSERT_TRUE(n.setup().isVisible());
  EXPECT_TRUE(n.setup().isAncestorOf(QApplication::focusWidget()));
  // 1: German (the arrows choose within the languages), the size left.
  ASSERT_TRUE(TabTo(n.form->session().einstellung.Sprache == 2 ? "RadioSetupEnglish" : "RadioSetupDeutsch"));
  Key(Qt::Key_Up);
  EXPECT_EQ(n.form->session().einstellung.Sprache, 1);
  Press("KnopfSetupWeiter");
  ASSERT_EQ(n.setup().step(), 1);
  // 2: the test sound plays while asked for, on the sound server.
  Press("KnopfSetupProbeklang", Qt::Key_Space);
  SV_TRY_EQ(n.form->playback()->stream().OutOpen, 1, 5000);
  Press("KnopfSetupProbeklang", Qt::Key_Space);
  Press("KnopfSetupWeiter");
  ASSERT_EQ(n.setup().step(), 2);
  // 3: the left ear (arrows within the ears' group), matched; "Weiter" waits for the confirmation.
  ASSERT_TRUE(TabTo("RadioSetupBeide"));
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  ASSERT_TRUE(test::Child<QRadioButton>(n.setup(), "RadioSetupLinks").isChecked());
  EXPECT_FALSE(test::Child<QWidget>(n.setup(), "KnopfSetupWeiter").isEnabled());
  Press("KnopfSetupAbgleich");
  MatchDialog& match = *n.form->matchDialog();
  SV_TRY_VERIFY(match.isVisible(), 3000);
  AnswerByKeys(match, kPitch);
  SV_TRY_VERIFY(!match.isVisible(), 3000);
  // The window manager gives the window back its activation; the focus is where the match was asked for.
  QApplication::setActiveWindow(n.form.get());
  SV_TRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "KnopfSetupAbgleich", 2000);
  ASSERT_TRUE(n.setup().matched(Ear::Left));
  EXPECT_FALSE(n.setup().matched(Ear::Right));
  const double found = n.form->session().einstellung.TinnFreqL;
  EXPECT_LT(std::fabs(std::log2(found / kPitch)), kTwelfth) << found;
  EXPECT_TRUE(test::Child<QLabel>(n.setup(), "LabelSetupAbgleich").text().startsWith("Abgeglichen: links"));
  EXPECT_EQ(n.form->session().einstellung.EinfuehrungGelesen, 0);
  Press("CheckSetupGelesen", Qt::Key_Space);
  Press("KnopfSetupWeiter");
  ASSERT_EQ(n.setup().step(), 3);
  EXPECT_EQ(n.form->session().einstellung.EinfuehrungGelesen, 1);  // the gate is passed
  // 4: "Ruhe am Tag" with the notch, started with its fade-in.
  ASSERT_TRUE(TabTo("RadioSetupEinschlafen"));
  Key(Qt::Key_Down);
  ASSERT_TRUE(test::Child<QRadioButton>(n.setup(), "RadioSetupRuhe").isChecked());
  Press("CheckSetupKerbe", Qt::Key_Space);
  Press("KnopfSetupWeiter");
  ASSERT_EQ(n.setup().step(), 4);
  const TEinstellung& playing = n.form->session().einstellung;
  SV_TRY_EQ(playing.KerbModus, 1, 5000);  // taken in the silence before the programme
  SV_TRY_VERIFY(n.form->playback()->state() == PlayState::Playing, 5000);
  EXPECT_EQ(playing.GeraeuschEin[3][0], 1);  // pink noise
  EXPECT_LT(std::fabs(std::log2(playing.TinnFreqL / kPitch)), kTwelfth);
  // What the sound server plays: the notched noise, its stop band around the matched pitch.
  test::MonitorRecording rec(n.dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  SV_TRY_EQ(n.form->playback()->fadeFactor(), 1.0f, 10000);
  const long start = n.form->playback()->refillStats().count;
  SV_TRY_VERIFY(n.form->playback()->refillStats().count >= start + 20, 15000);
  // 5: "Fertig" leaves the sound playing and the pages there.
  Press("KnopfSetupFertig");
  EXPECT_FALSE(n.setup().isVisible());
  EXPECT_TRUE(n.form->playback()->state() == PlayState::Playing);
  const auto left = rec.stopLeft();
  ASSERT_GT(left.size(), 20000u);
  // The notch's depth at the matched pitch: power there against an octave below and above,
  // pink noise's slope taken out (power times frequency).
  auto power = [&left](double f) {
    const double w = 2 * M_PI * f / 44100.0;
    double s1 = 0, s2 = 0;
    const std::size_t from = left.size() / 4;
    for (std::size_t i = from; i < left.size(); ++i) {
      const double s = left[i] + 2 * std::cos(w) * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    return (s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) * f;
  };
  // Averaged over a few neighbouring frequencies, so one bin's noise does not decide.
  auto band = [&power](double f) {
    double sum = 0;
    for (int k = -3; k <= 3; ++k) sum += power(f * std::pow(2.0, k / 96.0));
    return sum;
  };
  EXPECT_LT(band(found), 0.1 * band(found / 2)) << "no notch at the matched pitch";
  EXPECT_LT(band(found), 0.1 * band(found * 1.6));
  // Quit: Setup.dat holds the match (the user's own setting, the starter's lent one returned).
  n.form.reset();
  TEinstellung saved;
  SetupDatLesen(n.dir.path(), saved);
  EXPECT_LT(std::fabs(std::log2(saved.TinnFreqL / kPitch)), kTwelfth) << saved.TinnFreqL;
  EXPECT_EQ(saved.EinfuehrungGelesen, 1);
  EXPECT_EQ(ReadConfigNumber(n.deps.userConfigFile, kSetupOfferedKey), 1);
}

// "Später" at each step: the assistant goes, the window works (past the confirmation its pages
// open, before it the gate holds), and the next start does not open it again.
TEST(SetupAssistant, LaterAtEachStepLeavesAWorkingWindowAndTheNextStartDoesNotOpenIt) {
  for (int at = 0; at < SetupAssistant::kSteps; ++at) {
    SCOPED_TRACE(at);
    Newcomer n(true);
    ASSERT_TRUE(n.setup().isVisible());
    for (int i = 0; i < at; ++i) {
      if (n.setup().step() == 2) {
        Press("KnopfSetupUeberspringen");
        Press("CheckSetupGelesen", Qt::Key_Space);
      }
      Press("KnopfSetupWeiter");
    }
    ASSERT_EQ(n.setup().step(), at);
    // A screen reader finds the assistant, not the pages beneath it.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(n.form.get());
    EXPECT_EQ(test::FindAccessible(root, QAccessible::PageTab, "Start"), nullptr);
    EXPECT_NE(
        test::FindAccessible(root, QAccessible::Button, n.setup().findChild<QPushButton*>("KnopfSetupSpaeter")->text()),
        nullptr);
    if (at == 1) {
      Key(Qt::Key_Escape);  // Escape is "Später"
    } else {
      Press("KnopfSetupSpaeter");
    }
    EXPECT_FALSE(n.setup().isVisible());
    EXPECT_NE(test::FindAccessible(root, QAccessible::PageTab, "Start"), nullptr);
    // The window's own keys work again: Ctrl+Tab changes the page past the gate.
    n.form->PageControl1()->tab(0)->setFocus();
    n.messages.texts.clear();
    Key(Qt::Key_Tab, Qt::ControlModifier);
    const bool open = at >= 3;
    EXPECT_EQ(n.form->PageControl1()->currentIndex(), open ? 1 : 0);
    EXPECT_EQ(n.messages.texts.size(), open ? 0u : 1u);
    n.restart();
    EXPECT_FALSE(n.setup().isVisible());
    // "Einrichten…" on the welcome page opens it at its first step.
    n.form->PageControl1()->setCurrentIndex(0);
    test::Click<QAbstractButton>(*n.form, "KnopfEinrichten");
    ASSERT_TRUE(n.setup().isVisible());
    EXPECT_EQ(n.setup().step(), 0);
  }
}

// The English path, every step: no German in any text, name or description, and the welcome
// page's abbreviated tabs say in full what they hold.
TEST(SetupAssistant, TheEnglishPathHoldsNoGerman) {
  Newcomer n(true);
  Press("RadioSetupEnglish", Qt::Key_Space);
  ASSERT_EQ(n.form->session().einstellung.Sprache, 2);
  const QRegularExpression german(test::kGermanWords);
  for (int step = 0; step < SetupAssistant::kSteps; ++step) {
    ASSERT_EQ(n.setup().step(), step);
    if (step == 2) Press("KnopfSetupUeberspringen");
    const auto texts = test::ShownTexts(n.setup());
    EXPECT_GT(texts.size(), 10u);
    for (const auto& [where, text] : texts) {
      if (where == "RadioSetupDeutsch") continue;  // the language's own name
      EXPECT_FALSE(german.match(text).hasMatch()) << where.toStdString() << ": " << text.toStdString();
    }
    if (step == 2) Press("CheckSetupGelesen", Qt::Key_Space);
    if (step < 4) Press("KnopfSetupWeiter");
  }
  PageControl& pages = *n.form->PageControl1();
  EXPECT_EQ(pages.tab(2)->text(), "Ti. le.");
  EXPECT_EQ(pages.tab(2)->toolTip(), "Tinnitus profile, left ear");
  EXPECT_EQ(pages.tab(3)->accessibleDescription(), "Tinnitus profile, right ear");
  n.form->session().setting.setLanguage(Language::German);
  EXPECT_EQ(pages.tab(2)->text(), "Ti. li.");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(pages.tab(2))->text(QAccessible::Description),
            QString::fromUtf8("Tinnitusprofil, linkes Ohr"));
}

// "Üben": "Fertig" opens the course's window; nothing was started to play.
TEST(SetupAssistant, PractiseOpensTheCourseAtDone) {
  Newcomer n(true);
  for (int step = 0; step < 4; ++step) {
    if (step == 2) {
      Press("KnopfSetupUeberspringen");
      Press("CheckSetupGelesen", Qt::Key_Space);
    }
    if (step == 3) {
      ASSERT_TRUE(TabTo("RadioSetupEinschlafen"));
      Key(Qt::Key_Down);
      Key(Qt::Key_Down);
      ASSERT_TRUE(test::Child<QRadioButton>(n.setup(), "RadioSetupUeben").isChecked());
    }
    Press("KnopfSetupWeiter");
  }
  EXPECT_FALSE(test::Child<QWidget>(n.setup(), "CheckSetupKerbe").isEnabled());  // no match, no notch
  EXPECT_TRUE(n.form->playback()->state() == PlayState::Stopped);
  Press("KnopfSetupFertig");
  EXPECT_FALSE(n.setup().isVisible());
  ASSERT_NE(n.form->course()->window(), nullptr);
  SV_TRY_VERIFY(n.form->course()->window()->isVisible(), 2000);
}

// The program's own start (the welcome page painted first, the other pages after it): the
// assistant opens over them once they are there, the pages hidden beneath it.
TEST(SetupAssistant, TheProgramsStartOpensItOnceThePagesAreBuilt) {
  Newcomer n(true);
  n.form.reset();
  std::filesystem::remove(n.deps.userConfigFile);
  std::filesystem::remove(n.dir.file("Setup.dat"));
  std::filesystem::remove_all(n.deps.userDataFolder);
  n.form = TForm1::Start(n.deps);
  SV_TRY_VERIFY(n.form->built(), 5000);
  SV_TRY_VERIFY(n.setup().isVisible(), 2000);
  EXPECT_FALSE(n.form->PageControl1()->isVisible());
  QTest::qWait(100);  // whatever the start still has queued
  EXPECT_TRUE(n.setup().isVisible());
}

}  // namespace
}  // namespace sv
