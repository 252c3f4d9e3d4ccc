// The windows on the desktops users have. On a 1366x768 laptop's screen: ctest runs this with such a screen, at the
// window size 100 % and at 125 % (QT_SCALE_FACTOR 1.25, where the screen holds 1093x614 of the window's pixels,
// rounded). Each window opens within the screen, less a frame and a title bar; the main window's lower controls come
// into view when the focus reaches them, the progress window's buttons are in it; the size choice offers only 100 %.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "tests/support/TestLibrary.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/diary/DiaryCorner.h"
#include "ui/diary/DiaryDialog.h"
#include "ui/diary/ProgressWindow.h"
#include "ui/match/MatchDialog.h"

namespace sv {
namespace {

// The laptop's screen in the window's pixels: 1366x768 shrunk by the scale factor.
QSize Room() {
  const double factor =
      qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
  return QSize(static_cast<int>(std::lround(1366 / factor)), static_cast<int>(std::lround(768 / factor)));
}

void ExpectFits(const QWidget& window, const char* what) {
  ASSERT_TRUE(window.isVisible()) << what;
  EXPECT_EQ(window.screen()->geometry().size(), Room()) << "the test's screen";
  EXPECT_LE(window.width() + 16, Room().width()) << what;
  EXPECT_LE(window.height() + 48, Room().height()) << what;
}

TEST(LaptopScreen, EveryWindowOpensWithinTheScreenAndItsLowerControlsCanBeReached) {
  test::FakeWindow w;
  w.form->show();
  w.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
  ExpectFits(*w.form, "the main window");
  // The diary's button at the foot of the welcome page: given the focus, it is scrolled into view.
  auto& diary = test::Child<QPushButton>(*w.form, "KnopfTagebuch");
  diary.setFocus(Qt::TabFocusReason);
  const QRect shown(diary.mapTo(w.form.get(), QPoint(0, 0)), diary.size());
  EXPECT_TRUE(w.form->rect().contains(shown)) << shown.y() << " of " << w.form->height();

  auto& size = test::Child<QComboBox>(*w.form, "ComboBoxGroesse");
  ASSERT_EQ(size.count(), 1);
  EXPECT_EQ(size.itemText(0), QStringLiteral("100 %"));

  test::Press(test::FindAccessible(*w.form, QAccessible::Button, QString::fromUtf8("Tagebuch…")));
  SV_TRY_VERIFY(w.form->diary()->dialog() && w.form->diary()->dialog()->isVisible(), 2000);
  ExpectFits(*w.form->diary()->dialog(), "the diary");
  w.form->diary()->dialog()->close();

  test::Press(test::FindAccessible(*w.form, QAccessible::Button, QString::fromUtf8("Verlauf…")));
  SV_TRY_VERIFY(w.form->diary()->progressWindow() && w.form->diary()->progressWindow()->isVisible(), 2000);
  ExpectFits(*w.form->diary()->progressWindow(), "the progress window");
  ProgressWindow& progress = *w.form->diary()->progressWindow();
  for (const char* name : {"KnopfBerichtErstellen", "KnopfTagebuchLoeschen", "KnopfVerlaufSchliessen"}) {
    const auto& button = test::Child<QWidget>(progress, name);
    EXPECT_TRUE(progress.rect().contains(QRect(button.mapTo(&progress, QPoint(0, 0)), button.size()))) << name;
  }
  w.form->diary()->progressWindow()->close();

  w.form->PageControl1()->setCurrentIndex(2);
  test::Press(test::FindAccessible(*w.form, QAccessible::Button, QString::fromUtf8("Tinnitus finden…")));
  SV_TRY_VERIFY(w.form->matchDialog()->isVisible(), 2000);
  ExpectFits(*w.form->matchDialog(), "the match");
  w.form->matchDialog()->close();
}

// The status line is in view whatever the pages do (it was the foot of what scrolls, under the
// screen's edge at 125 %): at the program's start, with the focus at the foot of the welcome page
// (which scrolls the pages), and when the window is made larger, up to the screen (it was fixed;
// maximising did nothing). It lies along the window's bottom edge, as wide as the window.
TEST(LaptopScreen, TheStatusLineIsInViewWhateverThePagesDoAndTheWindowMayGrowToTheScreen) {
  test::FakeWindow w;
  w.form.reset();
  w.form = TForm1::Start(w.deps);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
  SV_TRY_VERIFY(w.form->built(), 2000);
  ExpectFits(*w.form, "the main window");
  auto& text = test::Child<QLabel>(*w.form, "LabelStatus");
  w.form->context().announce(text::kStatusEingetragen);
  const auto expectInView = [&](const char* when) {
    const QRect r(text.mapTo(w.form.get(), QPoint(0, 0)), text.size());
    EXPECT_TRUE(w.form->rect().contains(r)) << when << ": at " << r.y() << " of " << w.form->height();
    EXPECT_EQ(w.form->childAt(r.center()), &text) << when << ": covered";
    const QWidget& line = test::Child<QWidget>(*w.form, "StatusLine");
    EXPECT_EQ(line.mapTo(w.form.get(), QPoint(0, line.height())).y(), w.form->height()) << when;
    EXPECT_EQ(line.width(), w.form->width()) << when;
  };
  expectInView("opened");
  test::Child<QPushButton>(*w.form, "KnopfTagebuch").setFocus(Qt::TabFocusReason);
  expectInView("the focus at the welcome page's foot");
  w.form->PageControl1()->setCurrentIndex(8);
  test::Child<QPushButton>(*w.form, "KnopfSeite2Stop").setFocus(Qt::TabFocusReason);
  expectInView("the focus at the play page's foot");

  const QSize room = w.form->screen()->availableGeometry().size();
  EXPECT_GE(w.form->maximumWidth(), room.width());
  EXPECT_GE(w.form->maximumHeight(), room.height());
  const QSize larger = (w.form->size() + QSize(40, 40)).boundedTo(room);
  w.form->resize(larger);
  EXPECT_EQ(w.form->size(), larger);
  expectInView("made larger");
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {  // Xvfb has no window manager to maximise
    const QSize before = w.form->size();
    w.form->showMaximized();
    SV_TRY_VERIFY(w.form->size() != before, 2000);
    EXPECT_GE(w.form->width(), before.width());
    EXPECT_GT(w.form->height(), before.height());
    expectInView("maximised");
  }
}

// A desktop's larger font (GTK's 11 points here) wraps the survey's questions onto a third line;
// the diary is then as tall as they need, none cut off at its foot. On the X server (LaptopScreen.X11)
// the dialog's size hint counted two lines and cut the third off; offscreen it never did.
TEST(LaptopScreen, TheDiarysQuestionsAreShownWholeInALargerDesktopFont) {
  const QFont before = QApplication::font();
  QApplication::setFont(QFont(QStringLiteral("Cantarell"), 11));
  {
    test::FakeWindow w;
    w.form->show();
    w.form->diary()->dialog()->present(true);
    QTest::qWait(50);
    for (int i = 1; i <= 4; ++i) {
      const auto& question =
          test::Child<QLabel>(*w.form->diary()->dialog(), ("LabelFrage" + std::to_string(i)).c_str());
      EXPECT_GE(question.height(), question.heightForWidth(question.width())) << question.text().toStdString();
    }
  }
  QApplication::setFont(before);
}

// On a dark desktop (DarkDesktop.X11 runs this binary under GTK's Adwaita:dark) the window keeps
// its own light look: the welcome page's ground is white as on a light desktop (it was dark grey),
// and every text of the palette stands at 4.5:1 at least against its ground.
TEST(DarkDesktop, TheWindowKeepsItsLightLookAndItsTextsReadable) {
  const QPalette p = QApplication::palette();
  const struct {
    QPalette::ColorRole text, ground;
  } pairs[] = {{QPalette::WindowText, QPalette::Window},
               {QPalette::Text, QPalette::Base},
               {QPalette::ButtonText, QPalette::Button},
               {QPalette::HighlightedText, QPalette::Highlight},
               {QPalette::ToolTipText, QPalette::ToolTipBase}};
  for (const auto& pair : pairs)
    EXPECT_GE(test::Contrast(p.color(pair.text), p.color(pair.ground)), 4.5) << pair.text << " on " << pair.ground;
  test::FakeWindow w;
  w.form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
  EXPECT_EQ(w.form->grab().toImage().pixelColor(400, 150), QColor(Qt::white));
}

// On a desktop whose platform theme brings its own file dialog (GTK's here): with the notch on,
// the export's save dialog is one that says, while MP3 is chosen, that MP3 fills the notch in.
TEST(DarkDesktop, TheExportDialogSaysMp3FillsTheNotchIn) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteProgramFolder(dir, [](TEinstellung& e) { e.KerbModus = 1; }));
  test::CapturedMeldungen messages;
  TForm1Deps deps;
  deps.programFolder = dir.path();
  deps.meldungen = &messages;
  TForm1 form(deps);  // no chooser: the program's own dialog
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&form] { return test::LoadersDone(form); }, 5000));
  bool found = false, said = false;
  QTimer::singleShot(500, [&] {
    auto* dialog = form.findChild<QFileDialog*>("SaveDialogExport");
    if (!dialog) return;
    found = true;
    dialog->selectNameFilter(QStringLiteral("MP3 (*.mp3)"));
    dialog->selectFile(QStringLiteral("mix"));
    QTest::qWait(200);
    auto* line = dialog->findChild<QLabel*>("LabelExportKerbHinweis");
    said = dialog->isVisible() && line && line->isVisible();
    dialog->reject();
  });
  test::Click<QPushButton>(form, "SpeedButtonDateiErzeugen");
  ASSERT_TRUE(found) << "the save dialog was not found";
  EXPECT_TRUE(said) << "no word of the notch while MP3 is chosen";
}

}  // namespace
}  // namespace sv
