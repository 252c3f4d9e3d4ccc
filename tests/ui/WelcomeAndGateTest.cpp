// The welcome page, the start menu and the introduction gate, as a first-time user meets them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/Format.h"
#include "core/SettingFiles.h"
#include "tests/playback/PlaybackFakes.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/Navigation.h"
#include "ui/documents/DocumentViewer.h"
#include "ui/documents/Help.h"
#include "ui/kit/LabelButton.h"

namespace sv {
namespace {

constexpr const char* kGateDe =
    "Programm startet erst, wenn Sie ein mal die Einführung geöffnet und gelesen haben und danach bestätigen, daß "
    "Sie die Einführung gelesen haben";

// A first start: no Setup.dat, a fake sound device and a fake desktop opener.
struct FirstStart {
  test::TempDir dir;
  test::CapturedMeldungen messages;
  test::FakeDevice device;
  std::vector<std::string> opened;
  bool openerWorks = true;
  std::unique_ptr<TForm1> form;
  FirstStart() {
    TForm1Deps deps;
    deps.programFolder = dir.path();
    deps.meldungen = &messages;
    deps.device = &device;
    deps.opener = [this](const std::string& url) {
      opened.push_back(url);
      return openerWorks;
    };
    form = std::make_unique<TForm1>(deps);
    device.after = [this] { form->playback()->takeNews(); };
    form->show();
    // No sound library here: what the loaders report is not this test's matter.
    EXPECT_TRUE(QTest::qWaitFor([this] { return test::LoadersDone(*form); }, 5000));
    messages.texts.clear();
  }
  void press(const char* label) { test::Child<ButtonLabel>(*form, label).click(); }
  void tab(const char* caption) {
    test::Press(test::FindAccessible(*form, QAccessible::PageTab, QString::fromUtf8(caption)));
  }
  int page() { return form->PageControl1()->currentIndex(); }
};

TEST(IntroductionGate, ClosedUntilTheIntroductionWasOpenedThenPageChangesStartPlayback) {
  FirstStart s;
  EXPECT_EQ(s.form->session().einstellung.EinfuehrungGelesen, 0);
  s.tab("Ti. li.");
  EXPECT_EQ(s.page(), 0);
  s.press("LabelStartKnopf");
  EXPECT_EQ(s.page(), 0);
  s.press("LabelGelesenKnopf");  // confirming alone never opens the gate
  s.press("LabelStartKnopf");
  EXPECT_EQ(s.messages.texts, std::vector<std::string>(3, kGateDe));
  EXPECT_EQ(s.device.opens, 0);
  // "Einführung" with the document missing: its message, and the gate opens all the same.
  s.messages.texts.clear();
  s.press("LabelEinfuhrungKnopf");
  EXPECT_EQ(s.messages.texts,
            std::vector<std::string>{"Browser oder Datei 'Sonaveil_Intro_de.pdf' konnte nicht gefunden werden !"});
  EXPECT_EQ(s.form->session().einstellung.EinfuehrungGelesen, 1);
  // Buttons pass the gate but never start playback; a tab change does.
  s.press("LabelStartKnopf");
  EXPECT_EQ(s.page(), 1);
  EXPECT_EQ(s.device.opens, 0);
  s.tab("Einstellungen");  // the overview never starts playback
  EXPECT_EQ(s.device.opens, 0);
  s.tab("Ti. re.");
  EXPECT_EQ(s.page(), 3);
  EXPECT_EQ(s.device.opens, 1);
  // The gate stays open for the next run.
  const std::string folder = s.dir.path();
  s.form.reset();
  TEinstellung next;
  SetupDatLesen(folder, next);
  EXPECT_EQ(next.EinfuehrungGelesen, 1);
}

TEST(WelcomePage, DocumentsByLanguageAndTheMessagesWhenTheyCannotBeOpened) {
  FirstStart s;
  for (const char* f : {"Sonaveil_Manual_de.pdf", "Sonaveil_Manual_en.pdf", "Sonaveil_Intro_en.pdf"})
    test::WriteAll(s.dir.file(f), {'%', 'P', 'D', 'F'});
  s.press("LabelBedienungKnopf");
  ASSERT_EQ(s.opened.size(), 1u);
  EXPECT_EQ(s.opened[0], "file://" + s.dir.file("Sonaveil_Manual_de.pdf"));
  s.form->session().einstellung.Sprache = 7;  // anything but 1 is English
  s.press("LabelEinfuhrungKnopf");
  EXPECT_EQ(s.opened.back(), "file://" + s.dir.file("Sonaveil_Intro_en.pdf"));
  EXPECT_TRUE(s.messages.texts.empty());
  s.openerWorks = false;
  s.press("LabelBedienungKnopf");
  test::Child<ButtonLabel>(*s.form, "LabelQUORVELDE").click();
  EXPECT_EQ(s.opened.back(), "mailto:kontakt@sonaveil.example.org");
  EXPECT_EQ(s.messages.texts, (std::vector<std::string>{"Browser or file 'Sonaveil_Manual_en.pdf' could not be found !",
                                                        "Email-Client could not be found !"}));
}

TEST(StartMenu, HoverTakesTheStartColourAndAPressIsAPageChange) {
  FirstStart s;
  s.form->session().einstellung.EinfuehrungGelesen = 1;
  s.form->PageControl1()->setCurrentIndex(1);
  auto& entry = test::Child<ButtonLabel>(*s.form, "LabelStartmenuMaskNatur");
  QTest::mouseMove(&entry, QPoint(5, 5));
  EXPECT_EQ(entry.palette().color(QPalette::WindowText), QColor(22, 132, 35));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&entry, &leave);
  EXPECT_EQ(entry.palette().color(QPalette::WindowText), QColor(Qt::black));
  QTest::mousePress(&entry, Qt::RightButton);
  EXPECT_EQ(s.page(), 6);
  EXPECT_EQ(s.device.opens, 1);  // a page change by the user: endless playback
}

TEST(LabelButtons, AHundredPressesLeaveEveryButtonWhereItWas) {
  FirstStart s;
  s.form->session().einstellung.EinfuehrungGelesen = 1;
  const auto labels = s.form->findChildren<ButtonLabel*>();
  int buttons = 0;
  for (ButtonLabel* label : labels) {
    const QString name = label->objectName();
    if (!name.endsWith("Knopf")) continue;
    auto* picture = s.form->findChild<QLabel*>(name == "LabelEinfuhrungKnopf" ? QString("ImageEinfuehrungKnopf")
                                                                              : "Image" + name.mid(5));
    ASSERT_NE(picture, nullptr) << name.toStdString();
    const QRect l = label->geometry(), p = picture->geometry();
    EXPECT_EQ(l, p) << name.toStdString() << ": the label covers its picture";
    for (int i = 0; i < 100; ++i) {
      QTest::mousePress(label, i % 2 ? Qt::RightButton : Qt::LeftButton);
      QTest::mouseRelease(label, i % 2 ? Qt::RightButton : Qt::LeftButton, {}, QPoint(-40, -40));
    }
    EXPECT_EQ(label->geometry(), l) << name.toStdString();
    EXPECT_EQ(picture->geometry(), p) << name.toStdString();
    ++buttons;
  }
  EXPECT_EQ(buttons, 27);  // five on the welcome page, 22 navigation buttons
}

TEST(Navigation, EveryRowSitsAtItsPlaceAndLeadsToItsPageWithoutPlayback) {
  FirstStart s;
  s.form->session().einstellung.EinfuehrungGelesen = 1;
  int rows = 0;
  for (const NavButton& n : NavigationTable()) {
    s.form->PageControl1()->setCurrentIndex(n.page);
    const QString name = QStringLiteral("Label") + n.stem;
    auto& label = test::Child<ButtonLabel>(*s.form, name);
    auto& picture = test::Child<QLabel>(*s.form, QStringLiteral("Image") + n.stem);
    EXPECT_EQ(picture.geometry(), QRect(n.x, n.y, n.w, n.h)) << n.stem;
    EXPECT_EQ(label.parentWidget(), s.form->PageControl1()->page(n.page)) << n.stem;
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(s.page(), n.target) << n.stem;
    ++rows;
  }
  EXPECT_EQ(rows, 22);
  // The left ear's three headings lead to the right ear's tone page.
  const struct {
    int page;
    const char* heading;
  } headings[] = {{2, "LabelTFUeberschriftLinkesOhr"},
                  {4, "LabelTFUeberschriftLinkesOhrGerausche"},
                  {5, "LabelTFUeberschriftLinkesOhrGerausche2"}};
  for (const auto& h : headings) {
    s.form->PageControl1()->setCurrentIndex(h.page);
    QTest::mouseClick(&test::Child<ButtonLabel>(*s.form, h.heading), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(s.page(), 3) << h.heading;
  }
  EXPECT_EQ(s.device.opens, 0);  // buttons never start playback
  EXPECT_TRUE(s.messages.texts.empty());
}

// A page change by the user starts endless playback when the output is paused, and leaves
// it alone while it plays.
TEST(Navigation, ATabChangeResumesAPausedOutputAndLeavesAPlayingOneAlone) {
  FirstStart s;
  s.form->session().einstellung.EinfuehrungGelesen = 1;
  s.tab("Ti. li.");
  ASSERT_EQ(s.device.opens, 1);
  s.device.confirmOpen();
  const StreamView& out = s.form->playback()->stream();
  SV_TRY_EQ(out.OutOpen, 1, 5000);
  EXPECT_TRUE(s.device.playUntil([&] { return s.form->playback()->fadeFactor() == 1.0f; }));
  s.tab("Ti. re.");  // playing: nothing restarts, the level stays
  EXPECT_EQ(s.form->playback()->fadeFactor(), 1.0f);
  EXPECT_EQ(s.device.restarts, 0);
  s.form->playback()->KnopfSeite2StopClick();  // fades out, then pauses
  EXPECT_TRUE(s.device.playUntil([&] { return out.OutPaused == 1; }));
  s.tab("Start");
  EXPECT_EQ(out.OutPaused, 0);
  EXPECT_EQ(s.device.restarts, 1);
  EXPECT_EQ(s.device.opens, 1);
  EXPECT_TRUE(s.device.playUntil([&] { return s.form->playback()->fadeFactor() == 1.0f; }));  // faded in again
}

// Every start-menu entry leads to its page; with the gate closed, to the message instead.
TEST(StartMenu, EveryEntryLeadsToItsPageAndTheGateHoldsThemAll) {
  const struct {
    const char* entry;
    int page;
  } entries[] = {{"LabelStartmenuTinnProfil", 2},
                 {"LabelStartmenuMaskNatur", 6},
                 {"LabelStartmenuUmprogMusik", 7},
                 {"LabelStartmenuPruefSpielLad", 8},
                 {"LabelStartmenuSpeichUeberspiel", 9}};
  for (const bool open : {true, false}) {
    FirstStart s;
    s.form->session().einstellung.EinfuehrungGelesen = open ? 1 : 0;
    for (const auto& e : entries) {
      s.form->PageControl1()->setCurrentIndex(1);
      QTest::mousePress(&test::Child<ButtonLabel>(*s.form, e.entry), Qt::LeftButton);
      EXPECT_EQ(s.page(), open ? e.page : 0) << e.entry;
    }
    EXPECT_EQ(s.messages.texts, open ? std::vector<std::string>{} : std::vector<std::string>(5, kGateDe));
  }
}

// Where the screen has room the window opens at its content's size; the user may make it larger
// (the pages stay at the top left, the status line goes along the bottom edge) and smaller again.
TEST(Window, OpensAtItsContentsSizeAndMayBeResized) {
  FirstStart s;
  const QSize size(877, 712);
  EXPECT_EQ(s.form->size(), size);
  s.form->show();
  EXPECT_EQ(s.form->size(), size);
  s.form->resize(1200, 900);
  EXPECT_EQ(s.form->size(), QSize(1200, 900));
  const QWidget& line = test::Child<QWidget>(*s.form, "StatusLine");
  EXPECT_EQ(line.geometry(), QRect(0, 872, 1200, 28));
  EXPECT_EQ(test::Child<QWidget>(*s.form, "PageControl1").mapTo(s.form.get(), QPoint(0, 0)), QPoint(0, 0));
  EXPECT_FALSE(test::Child<QWidget>(*s.form, "ScrollBarFensterHoch").isVisible());
  s.form->resize(size);
  EXPECT_EQ(line.geometry(), QRect(0, 684, 877, 28));
  // Shown again (from the tray), it keeps the size it was given.
  s.form->resize(1000, 750);
  s.form->hide();
  s.form->show();
  EXPECT_EQ(s.form->size(), QSize(1000, 750));
}

// F1 opens the manual of the language in force at the chapter of the page in view, as the
// index beside the manual tells it; without an index, or for a page it lacks, at its start.
TEST(Help, F1OpensTheManualAtThePagesChapter) {
  FirstStart s;
  for (const char* f : {"Sonaveil_Manual_de.pdf", "Sonaveil_Manual_en.pdf"})
    test::WriteAll(s.dir.file(f), {'%', 'P', 'D', 'F'});
  const std::string index = "page0 1\npage2 4\ngarbage\npage8 11\n";
  test::WriteAll(s.dir.file("Sonaveil_Manual_de.chapters"), std::vector<uint8_t>(index.begin(), index.end()));
  s.form->session().einstellung.EinfuehrungGelesen = 1;
  struct {
    int page;
    int sprache;
    std::string url;
  } cases[] = {
      {2, 1, "file://" + s.dir.file("Sonaveil_Manual_de.pdf") + "#page=4"},
      {8, 1, "file://" + s.dir.file("Sonaveil_Manual_de.pdf") + "#page=11"},
      {5, 1, "file://" + s.dir.file("Sonaveil_Manual_de.pdf")},  // not in the index: the start
      {2, 2, "file://" + s.dir.file("Sonaveil_Manual_en.pdf")},  // no English index here
  };
  for (const auto& c : cases) {
    s.form->session().einstellung.Sprache = c.sprache;
    s.form->PageControl1()->setCurrentIndex(c.page);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : s.form.get();
    QTest::keyClick(focus, Qt::Key_F1);
    ASSERT_FALSE(s.opened.empty());
    EXPECT_EQ(s.opened.back(), c.url) << c.page;
    s.opened.clear();
  }
  EXPECT_TRUE(s.messages.texts.empty());
}

// Without a PDF viewer the program shows its documents itself: the manual's pages with its
// chapters named by the window's pages, F1 at the page's chapter, the introduction (which
// opens the gate); no message.
TEST(Help, WithoutAPdfViewerTheDocumentsOpenInsideTheProgram) {
  FirstStart s;
  s.openerWorks = false;
  for (const char* f : {"Sonaveil_Manual_de.pdf", "Sonaveil_Manual_de.chapters", "Sonaveil_Intro_de.pdf"})
    std::filesystem::copy_file(test::BinDir() + "/" + f, s.dir.file(f));
  s.press("LabelBedienungKnopf");
  auto* viewer = s.form->findChild<DocumentViewer*>("DocumentViewer");
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_GT(viewer->pageCount(), 10);
  auto& chapters = test::Child<QListWidget>(*viewer, "ListDocumentChapters");
  ASSERT_GE(chapters.count(), 9);
  EXPECT_EQ(chapters.item(1)->text(), s.form->PageControl1()->tab(1)->text());
  const QString index = QString::fromStdString(s.dir.file("Sonaveil_Manual_de.chapters"));
  s.form->session().einstellung.EinfuehrungGelesen = 1;
  s.form->PageControl1()->setCurrentIndex(8);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s.form.get(), Qt::Key_F1);
  SV_TRY_EQ(viewer->currentPage(), ChapterPage(index, 8), 3000);
  EXPECT_GT(viewer->currentPage(), 1);
  EXPECT_EQ(chapters.currentItem()->text(), s.form->PageControl1()->tab(8)->text());
  // "Ti. li." and "Ti. re." begin on one page: F1 on each marks its own.
  for (const int tonePage : {2, 3}) {
    s.form->PageControl1()->setCurrentIndex(tonePage);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s.form.get(), Qt::Key_F1);
    SV_TRY_EQ(viewer->currentPage(), ChapterPage(index, tonePage), 3000);
    EXPECT_EQ(chapters.currentItem()->text(), s.form->PageControl1()->tab(tonePage)->text()) << tonePage;
  }
  s.form->PageControl1()->setCurrentIndex(8);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s.form.get(), Qt::Key_F1);
  SV_TRY_EQ(viewer->currentPage(), ChapterPage(index, 8), 3000);
  const int chapter = viewer->currentPage();
  QTest::keyClick(viewer, Qt::Key_PageDown);
  EXPECT_EQ(viewer->currentPage(), chapter + 1);
  test::Click<QPushButton>(*viewer, "KnopfDocumentZurueck");
  EXPECT_EQ(viewer->currentPage(), chapter);
  EXPECT_EQ(test::Child<QLabel>(*viewer, "LabelDocumentSeite").text(),
            QString::fromUtf8("Seite %1 von %2").arg(chapter).arg(viewer->pageCount()));
  EXPECT_FALSE(test::Child<QLabel>(*viewer, "LabelDocumentPage").pixmap().isNull());
  s.form->session().einstellung.EinfuehrungGelesen = 0;
  s.form->PageControl1()->setCurrentIndex(0);
  s.press("LabelEinfuhrungKnopf");
  EXPECT_TRUE(viewer->windowTitle().contains("Intro")) << viewer->windowTitle().toStdString();
  EXPECT_EQ(s.form->session().einstellung.EinfuehrungGelesen, 1);
  EXPECT_TRUE(s.messages.texts.empty()) << s.messages.texts.front();
}

// The build makes the four documents beside the program, and the welcome page finds them.
TEST(Documents, MadeBesideTheProgramAndOpenedByLanguage) {
  for (const char* f :
       {"Sonaveil_Manual_de.pdf", "Sonaveil_Manual_en.pdf", "Sonaveil_Intro_de.pdf", "Sonaveil_Intro_en.pdf"}) {
    const auto bytes = test::ReadAll(test::BinDir() + "/" + f);
    ASSERT_GT(bytes.size(), 10000u) << f;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-") << f;
  }
}

// A PDF's text as poppler reads it: lines joined by spaces (a caption may break at its " - "),
// the fi and fl ligatures of the PDF's font as letters.
std::string PdfText(const std::string& pdf) {
  std::string text;
  EXPECT_EQ(test::RunCommand("pdftotext -raw -enc UTF-8 '" + pdf + "' -", &text), 0) << pdf;
  for (const auto& [ligature, letters] : {std::pair{"\xEF\xAC\x81", "fi"}, std::pair{"\xEF\xAC\x82", "fl"}})
    for (std::size_t at; (at = text.find(ligature)) != std::string::npos;) text.replace(at, 3, letters);
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\f' || c == '\t') c = ' ';
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// The manuals as the build made them, read back by poppler: every chapter, every page's
// tab caption in the manual's language, a picture for each page of the window, the printout
// and the guided match, and an F1 index for all ten pages.
TEST(Documents, ManualsShowEveryPageAndNameEveryChapterAndCaption) {
  FirstStart s;
  struct Manual {
    int sprache;
    const char* stem;
    std::vector<std::string> chapters;
  } manuals[] = {
      {1,
       "Sonaveil_Manual_de",
       {"Der Anfang", "Ihre ersten zehn Minuten", "Das Startmenü", "Den Tinnitus abstimmen",
        "Schritt für Schritt mit den Schiebern", "Die geführte Abstimmung", "Klänge wählen", "Geräusche", "Naturklänge",
        "Musik", "Hören", "Wie laut", "Wie lange", "Auf dem Telefon", "Kerbfilter", "Die Seite „Einstellungen“",
        "Tastatur", "Wenn etwas nicht geht", "Wo Ihre Einstellung liegt"}},
      {2,
       "Sonaveil_Manual_en",
       {"Getting started", "Your first ten minutes", "The start menu", "Matching your tinnitus",
        "Step by step with the sliders", "The guided match", "Choosing sounds", "Noises", "Sounds of nature", "Music",
        "Listening", "How loud", "How long", "On your phone", "Notched sound", "The settings page", "Keyboard",
        "When something goes wrong", "Where your setting is kept"}},
  };
  for (const auto& m : manuals) {
    const std::string pdf = test::BinDir() + "/" + m.stem + ".pdf";
    std::string images;
    const std::string text = PdfText(pdf);
    for (const auto& chapter : m.chapters)
      EXPECT_NE(text.find(chapter), std::string::npos) << m.stem << ": " << chapter;
    s.form->session().einstellung.Sprache = m.sprache;
    s.form->SpracheAnwenden();
    for (int page = 0; page < s.form->PageControl1()->count(); ++page) {
      const std::string caption = s.form->PageControl1()->tabText(page).toStdString();
      EXPECT_NE(text.find(caption), std::string::npos) << m.stem << ": the caption " << caption;
    }
    EXPECT_NE(text.find("80 dB(A)"), std::string::npos) << m.stem;  // the safe-listening limit
    ASSERT_EQ(test::RunCommand("pdfimages -list '" + pdf + "'", &images), 0);
    int pictures = 0;
    for (std::size_t at = 0; (at = images.find(" image ", at)) != std::string::npos; ++at) ++pictures;
    EXPECT_GE(pictures, 13) << m.stem << ": ten pages, the printout and two steps of the match";
    const auto index = test::ReadAll(test::BinDir() + "/" + m.stem + ".chapters");
    const std::string lines(index.begin(), index.end());
    for (int page = 0; page < 10; ++page)
      EXPECT_NE(lines.find("page" + std::to_string(page) + " "), std::string::npos) << m.stem << " page " << page;
  }
}

// The introductions name the guided match and the bedtime programmes; the manuals' figure for an
// MP3 of a noise mix with the notch on is what the encoder makes of one: a minute of two noises on
// each ear (other ones on each), both tones matched, the notch on, rendered from the library.
TEST(Documents, TheIntroductionsNameTheMatchAndTheProgrammesAndTheManualsMp3FigureHolds) {
  for (const auto& [stem, names] :
       {std::pair<const char*, std::vector<std::string>>{"Sonaveil_Intro_en", {"Find my tinnitus", "Falling asleep"}},
        {"Sonaveil_Intro_de", {"Tinnitus finden", "Einschlafen"}}}) {
    const std::string text = PdfText(test::BinDir() + "/" + stem + ".pdf");
    for (const std::string& name : names) EXPECT_NE(text.find(name), std::string::npos) << stem << ": " << name;
  }
  const std::string library = test::BinDir() + "/sv.dll";
  if (!std::filesystem::exists(library)) GTEST_SKIP() << "no sound library";
  test::TempDir dir;
  TEinstellung e;
  EinstellungVorgaben(e);
  e.EinfuehrungGelesen = 1;
  for (int i : {0, 3, 5, 10}) e.GeraeuschEin[i] = {1, 0}, e.GeraeuschVol[i] = {0.3f, 0.0f};
  for (int i : {2, 4, 9, 11}) e.GeraeuschEin[i] = {0, 1}, e.GeraeuschVol[i] = {0.0f, 0.3f};
  e.TinnFreqL = 5800;
  e.TinnFreqR = 6300;
  e.TinnFreqVolL = e.TinnFreqVolR = 0.05f;
  e.KerbModus = 1;
  test::CapturedMeldungen m;
  ASSERT_TRUE(ArchivSchreiben(dir.file("mix.sv"), e, m));
  ASSERT_EQ(test::RunCommand(test::BinDir() + "/sonaveil-render --library '" + library + "' --setting '" +
                             dir.file("mix.sv") + "' --duration 1 -o '" + dir.file("mix.mp3") + "'"),
            0);
  const double perMinute = static_cast<double>(std::filesystem::file_size(dir.file("mix.mp3"))) / 1e6;
  const std::string figure = FormatC("%.1f", perMinute);
  std::string comma = figure;
  comma.replace(comma.find('.'), 1, ",");
  for (const auto& [stem, said] : {std::pair{"Sonaveil_Manual_en", "(" + figure + " MB a minute)"},
                                   std::pair{"Sonaveil_Manual_de", "(" + comma + " MB je Minute)"}}) {
    EXPECT_NE(PdfText(test::BinDir() + "/" + stem + ".pdf").find(said), std::string::npos)
        << stem << " should say " << said;
  }
}

}  // namespace
}  // namespace sv
