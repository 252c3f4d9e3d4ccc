// The window without a mouse: key events go to the focused widget as the keyboard sends
// them, and what a screen reader would hear is read through Qt's accessibility.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <map>

#include "core/UserConfig.h"
#include "engine/ControlTable.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AccessibilityEvents.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/documents/PrintoutWindow.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Keyboard.h"
#include "ui/kit/LabelButton.h"

namespace sv {
namespace {

// A switch's two pictures are one control: named by its place, not its colour.
QString normalised(QString name) {
  static const QRegularExpression picture(QStringLiteral("^(Image.+)(Grun|Grau)([LR])$"));
  return name.replace(picture, QStringLiteral("\\1\\3"));
}

struct Window : test::FakeWindow {
  explicit Window(const std::function<void(TEinstellung&)>& setting = {}, bool library = false)
      : FakeWindow(setting, library) {
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
  }
  TEinstellung& e() { return form->session().einstellung; }
  QWidget* focus() { return QApplication::focusWidget(); }
  QString focusName() { return focus() ? focus()->objectName() : QString(); }
  // A key as the keyboard sends it: to the widget with the focus.
  void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* to = focus() ? focus() : form.get();
    QTest::keyClick(to, k, mods);
  }
  // Tab until the focus is on `name`; false after a round through the page without it.
  bool tabTo(const QString& name) {
    for (int i = 0; i < 60; ++i) {
      if (focusName() == name) return true;
      key(Qt::Key_Tab);
    }
    return false;
  }
  // The page's Tab stops from its tab round to the tab again.
  QStringList tabOrder(int page) {
    form->PageControl1()->setCurrentIndex(page);
    form->PageControl1()->tab(page)->setFocus(Qt::TabFocusReason);
    QStringList names;
    for (int i = 0; i < 120; ++i) {
      key(Qt::Key_Tab);
      if (focus() == form->PageControl1()->tab(page)) break;
      names << normalised(focusName());
    }
    return names;
  }
};

// Each page's Tab stops, from its tab round to the tab again: top to bottom, left to right
// within a row (so the left ear before the right), each group of controls read whole; a
// switch's two pictures count as one stop.
TEST(Keyboard, TabVisitsEveryOperableControlOfEachPageOnceInReadingOrder) {
  auto noiseRows = [](int page) {
    QStringList rows;
    for (const NoiseRow& n : NoiseRows())
      if (n.page == page) {
        const QString stem = QString::fromLatin1(n.stem);
        rows << "ScrollBar" + stem + "L"
             << "Image" + stem + "L"
             << "Image" + stem + "R"
             << "ScrollBar" + stem + "R";
      }
    return rows;
  };
  const std::map<int, QStringList> expected = {
      {0, QStringList{"LabelQUORVELDE", "ComboBoxGroesse", "KnopfSeite1Sprache", "LabelStartKnopf",
                      "LabelBedienungKnopf", "LabelEinfuhrungKnopf", "LabelGelesenKnopf", "LabelAktuellesTiProfilKnopf",
                      "KnopfTagebuch", "KnopfVerlauf", "KnopfKurs", "KnopfEinrichten"}},
      {1, QStringList{"LabelStartmenuTinnProfil", "LabelStartmenuMaskNatur", "LabelStartmenuUmprogMusik",
                      "LabelStartmenuPruefSpielLad", "LabelStartmenuSpeichUeberspiel"}},
      {2, QStringList{"LabelTFUeberschriftLinkesOhr", "CheckBoxLplusRSeite3", "CheckBoxTonAnLinks",
                      "KnopfTinnitusFindenLinks", "KnopfTinnitusMessenLinks", "ImageSliderTinnFreqLinks",
                      "ImageSliderTinnFreqVolumeLinks", "ImageSliderTinnVibratoFreqLinks",
                      "ImageSliderTinnVibratoVolLinks", "ImageSliderTinnTremoloFreqLinks",
                      "ImageSliderTinnTremoloVolLinks", "LabelTFLinksZurueckKnopf", "LabelTFLinksRechtesOhrKnopf",
                      "LabelTFLinksWeiterKnopf"}},
      {3, QStringList{"CheckBoxLplusRSeite4", "CheckBoxTonAnRechts", "KnopfTinnitusFindenRechts",
                      "KnopfTinnitusMessenRechts", "ImageSliderTinnFreqRechts", "ImageSliderTinnFreqVolumeRechts",
                      "ImageSliderTinnVibratoFreqRechts", "ImageSliderTinnVibratoVolRechts",
                      "ImageSliderTinnTremoloFreqRechts", "ImageSliderTinnTremoloVolRechts",
                      "LabelTFRechtsZurueckKnopf", "LabelTFRechtsZusGerKnopf", "LabelTFRechtsWeiterKnopf"}},
      {4, QStringList{"LabelTFUeberschriftLinkesOhrGerausche", "CheckBoxLplusRSeite5"}
              << noiseRows(4)
              << QStringList{"LabelTFGerauscheZurueckKnopf", "LabelTFGerauscheZurueckZumAnfangKnopf",
                             "LabelTFGerauscheWeiterKnopf"}},
      {5, QStringList{"LabelTFUeberschriftLinkesOhrGerausche2", "CheckBoxLplusRSeite6"}
              << noiseRows(5)
              << QStringList{"LabelTFGerausche2ZurueckKnopf", "LabelTFGerausche2ZurueckZumAnfangKnopf",
                             "LabelTFGerausche2WeiterKnopf"}},
      {6,
       QStringList{"CheckBoxLplusRSeite7", "CheckBoxImmerNeu",
                   // the tiles, row by row
                   "LabelDerWaldErwacht", "LabelSommerstimmung", "LabelVictoriaParkHongkong", "LabelAnDerFelsenkueste",
                   "LabelRegenImSommerwald", "LabelOzeanbrandung", "LabelDelphineUnterWasser", "LabelWindImWald",
                   "LabelSanfteWellenAmAbend", "LabelAbendInDenBaeumen", "LabelBuckelwal", "LabelWasserfall",
                   "LabelWaldbach", "LabelAmSee", "LabelDerWaldGehtSchlafen",
                   // each ear's switch, then its knob
                   "ImageNaturklangL", "ImageSliderNaturklangVolLinks", "ImageNaturklangR",
                   "ImageSliderNaturklangVolRechts", "LabelNaturklangZurueckKnopf",
                   "LabelNaturklangZurueckZumAnfangKnopf", "LabelNaturklangWeiterKnopf"}},
      {7, QStringList{"LabelMusikSilberklang", "LabelMusikShanti", "LabelMusikBlauesFliessen", "LabelMusikMondklang",
                      "LabelMusikMagischeFloete", "SpeedButtonDateiOeffnen", "ImageMusikL", "ImageSliderMusikVol",
                      "LabelMusikZurueckKnopf", "LabelMusikZurueckZumAnfangKnopf", "LabelMusikWeiterKnopf"}},
      {8, QStringList{"KnopfSeite2Min15", "KnopfSeite2Min30", "KnopfSeite2Min60", "KnopfSeite2MinEndlos",
                      "KnopfSeite2Stop", "CheckBoxShutDownPC", "ComboBoxAusklingen",
                      // the programmes beside the playback group, then the export group
                      "ListBoxProgramme", "KnopfProgrammStarten", "KnopfProgrammLoeschen", "KnopfProgrammSpeichern",
                      "KnopfStandardprogramme", "KnopfProgrammImportieren", "KnopfProgrammExportieren",
                      "CheckBoxBeimAnmelden", "ComboBoxAnmeldeProgramm", "RichEditSpielzeit",
                      "SpeedButtonDateiErzeugen", "BitBtnStopExport", "BitBtnAnhoeren", "BitBtn_Stop",
                      "KnopfPegelKalibrieren", "ComboBoxHoerschutz", "CheckBoxKerbfilter", "ComboBoxKerbBreite",
                      "KnopfKerbeTinnitusFindenLinks", "KnopfKerbeTinnitusFindenRechts", "KnopfSeite2Tagebuch",
                      "LabelPlayExportZurueckKnopf", "LabelPlayExportWeiterKnopf", "KnopfSeite2Einstellung"}},
      {9, QStringList{"StringGridEinstellungenTinn", "BitBtnGrundeinstellungSpeichern", "StringGridEinstellungenGer1",
                      "BitBtnGrundeinstellungLaden", "KnopfSeite2EinstellungNeu", "StringGridEinstellungenNatur",
                      "StringGridEinstellungenMusik", "BitBtnEinstellungSpeichernDialog",
                      "BitBtnEinstellungLadenDialog", "BitBtnEinstellungenDrucken", "BitBtnEinstellungenPegelMinus",
                      "ImageSliderEinstellungen", "BitBtnEinstellungenPegelPlus", "LabelEinstellungenZurueckKnopf",
                      "LabelEinstellungenZurueckZumAnfangKnopf"}},
  };
  // Some switches green, some grey: the stop is the picture in front either way.
  Window w([](TEinstellung& e) {
    e.GeraeuschEin[3][1] = 1;
    e.GeraeuschVol[3][1] = 0.2f;
  });
  for (const auto& [page, names] : expected) {
    EXPECT_EQ(w.tabOrder(page), names) << "page " << page;
    // Shift+Tab goes the same way back.
    QStringList back;
    for (int i = 0; i < names.size(); ++i) {
      w.key(Qt::Key_Backtab, Qt::ShiftModifier);
      back.prepend(normalised(w.focusName()));
    }
    EXPECT_EQ(back, names) << "page " << page << " backwards";
  }
}

// A focused knob moves with the keys exactly as a drag to that place moves it: the record,
// the label, the linked ear.
TEST(Keyboard, KnobKeysActAsADragToTheirPlace) {
  Window w;
  w.form->PageControl1()->setCurrentIndex(2);
  ASSERT_TRUE(w.tabTo("ImageSliderTinnFreqLinks"));
  auto& knob = test::Child<Knob>(*w.form, "ImageSliderTinnFreqLinks");
  // The profile scale: x = (left - 87) * 21800 / 683 + 200, f = 200 * 1.0002156496047974^(x - 200).
  auto hz = [](int left) {
    const long double x = (left - 87.0L) * 21800 / 683 + 200;
    return static_cast<double>(200 * std::pow(1.0002156496047974L, x - 200));
  };
  const struct {
    Qt::Key key;
    int left;
  } steps[] = {{Qt::Key_Home, 87},    {Qt::Key_Right, 88},     {Qt::Key_Up, 89},      {Qt::Key_Left, 88},
               {Qt::Key_Down, 87},    {Qt::Key_Down, 87},      {Qt::Key_PageUp, 155}, {Qt::Key_End, 770},
               {Qt::Key_PageUp, 770}, {Qt::Key_PageDown, 702}, {Qt::Key_Right, 703}};
  for (const auto& step : steps) {
    w.key(step.key);
    EXPECT_EQ(knob.left(), step.left) << step.key;
    EXPECT_NEAR(w.e().TinnFreqL, hz(step.left), hz(step.left) * 1e-6) << step.key;
    EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelTinnFreqL").text(),
              QString::asprintf("Frequenz %.0f Hz", hz(step.left)));
  }
  EXPECT_EQ(w.focusName(), "ImageSliderTinnFreqLinks");
  // With "L + R" (Space on the box) the right ear follows, as with a drag.
  w.form->PageControl1()->tab(2)->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(w.tabTo("CheckBoxLplusRSeite3"));
  w.key(Qt::Key_Space);
  ASSERT_TRUE(w.tabTo("ImageSliderTinnFreqLinks"));
  w.key(Qt::Key_Home);
  EXPECT_EQ(w.e().TinnFreqL, 200.0f);
  EXPECT_EQ(w.e().TinnFreqR, 200.0f);
  // Alt + Right stays the fine adjustment of the page and is used up there.
  w.key(Qt::Key_Right, Qt::AltModifier);
  EXPECT_FLOAT_EQ(w.e().TinnFreqL, 200.0f * 1.0025f);
  EXPECT_EQ(w.focusName(), "ImageSliderTinnFreqLinks");
  EXPECT_EQ(w.form->PageControl1()->currentIndex(), 2);
}

// A level knob turns its source's switch on as a drag does.
TEST(Keyboard, NatureKnobFromZeroSwitchesItsEarOn) {
  Window w([](TEinstellung& e) {
    e.NaturklangVolL = 0.0f;
    e.NaturklangEinL = 0;
  });
  w.form->PageControl1()->setCurrentIndex(6);
  ASSERT_TRUE(w.tabTo("ImageSliderNaturklangVolLinks"));
  w.key(Qt::Key_End);
  EXPECT_EQ(w.e().NaturklangVolL, 1.0f);
  EXPECT_EQ(w.e().NaturklangEinL, 1);
  EXPECT_TRUE(test::Child<SwitchPicture>(*w.form, "ImageNaturklangGrunL").inFront());
}

// Space and Enter are clicks on the painted controls and the buttons; a switch keeps the
// focus as its picture changes.
TEST(Keyboard, SpaceAndEnterClickTilesSwitchesLabelButtonsAndButtons) {
  Window w(
      [](TEinstellung& e) {
        e.NaturklangNr = 9;
        e.NaturklangEinR = 1;
        e.NaturklangVolR = 0.25f;
      },
      true);
  SV_TRY_VERIFY(test::LoadersDone(*w.form), 5000);
  w.form->PageControl1()->setCurrentIndex(6);
  ASSERT_TRUE(w.tabTo("LabelWaldbach"));
  w.key(Qt::Key_Space);
  EXPECT_EQ(w.e().NaturklangNr, 11);
  SV_TRY_VERIFY(test::LoadersDone(*w.form), 5000);
  auto& tile = test::Child<ButtonLabel>(*w.form, "LabelWaldbach");
  EXPECT_TRUE(tile.chosen());
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(&tile)->state().checked);
  EXPECT_FALSE(test::Child<ButtonLabel>(*w.form, "LabelWasserfall").chosen());

  ASSERT_TRUE(w.tabTo("ImageNaturklangGrunR"));
  w.key(Qt::Key_Space);
  EXPECT_EQ(w.e().NaturklangEinR, 0);
  EXPECT_EQ(w.focusName(), "ImageNaturklangGrauR");  // the picture now in front
  w.key(Qt::Key_Return);
  EXPECT_EQ(w.e().NaturklangEinR, 1);
  EXPECT_EQ(w.focusName(), "ImageNaturklangGrunR");

  ASSERT_TRUE(w.tabTo("LabelNaturklangWeiterKnopf"));
  w.key(Qt::Key_Enter);
  EXPECT_EQ(w.form->PageControl1()->currentIndex(), 7);

  w.form->PageControl1()->setCurrentIndex(0);
  w.form->PageControl1()->tab(0)->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(w.tabTo("KnopfSeite1Sprache"));
  w.key(Qt::Key_Return);  // Enter on a tool button: pressed and released as Space does
  SV_TRY_EQ(w.e().Sprache, 2, 2000);
  SV_TRY_VERIFY(!test::Child<QToolButton>(*w.form, "KnopfSeite1Sprache").isDown(), 2000);
  w.key(Qt::Key_Space);
  EXPECT_EQ(w.e().Sprache, 1);
}

// Ctrl+Tab and its kin change the page as the tabs do: through the gate, round the ends.
TEST(Keyboard, PageKeysChangeThePageAsItsTabDoesGateIncluded) {
  Window closed([](TEinstellung& e) { e.EinfuehrungGelesen = 0; }, true);
  SV_TRY_VERIFY(test::LoadersDone(*closed.form), 5000);
  closed.form->PageControl1()->tab(0)->setFocus(Qt::TabFocusReason);
  closed.key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(closed.form->PageControl1()->currentIndex(), 0);
  ASSERT_EQ(closed.messages.texts.size(), 1u);
  EXPECT_EQ(closed.messages.texts[0], closed.form->meldungstexte().MeldungEinfuehrung);
  closed.form.reset();

  Window w({}, true);
  SV_TRY_VERIFY(test::LoadersDone(*w.form), 5000);
  w.form->PageControl1()->tab(0)->setFocus(Qt::TabFocusReason);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int page;
  } steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 1},
      {Qt::Key_PageDown, Qt::ControlModifier, 2},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
      {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {Qt::Key_PageUp, Qt::ControlModifier, 9},  // round the start
      {Qt::Key_PageDown, Qt::ControlModifier, 0},
      {Qt::Key_Right, Qt::NoModifier, 1},  // on the focused tab, as in a tab bar
      {Qt::Key_Left, Qt::NoModifier, 0},
  };
  for (const auto& step : steps) {
    w.key(step.key, step.mods);
    EXPECT_EQ(w.form->PageControl1()->currentIndex(), step.page) << step.key;
    EXPECT_EQ(w.focus(), w.form->PageControl1()->tab(step.page)) << "the shown page's tab has the focus";
  }
  // A page change by the keys is a page change by the user: endless playback starts.
  EXPECT_EQ(w.device.opens, 1);
  EXPECT_TRUE(w.messages.texts.empty());
}

// The ring shows around the focused control while the keys are used and leaves the mouse
// user's window as it was.
TEST(Keyboard, FocusRingFollowsTheKeysAndHidesForTheMouse) {
  Window w;
  FocusRing* ring = w.form->focusRing();
  ASSERT_NE(ring, nullptr);
  w.form->PageControl1()->setCurrentIndex(2);
  EXPECT_FALSE(ring->isVisible());
  w.form->PageControl1()->tab(2)->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(w.tabTo("ImageSliderTinnFreqLinks"));
  auto& knob = test::Child<Knob>(*w.form, "ImageSliderTinnFreqLinks");
  auto around = [&] { return QRect(knob.mapTo(w.form.get(), QPoint(0, 0)), knob.size()).adjusted(-4, -4, 4, 4); };
  EXPECT_TRUE(ring->isVisible());
  EXPECT_EQ(ring->geometry(), around());
  w.key(Qt::Key_End);
  EXPECT_EQ(ring->geometry(), around());  // it follows the moving knob
  QTest::mouseClick(&test::Child<QWidget>(*w.form, "ImageTinnitusProfilBlau"), Qt::LeftButton);
  EXPECT_FALSE(ring->isVisible());
  w.key(Qt::Key_Tab);
  EXPECT_TRUE(ring->isVisible());
}

// The window's size: chosen from the keyboard, kept in the user's preferences file, said
// in the status line; the setting record does not change.
TEST(Keyboard, SizeChoiceIsKeptInThePreferencesFile) {
  test::TempDir prefs;
  Window w;
  w.form.reset();
  w.deps.userConfigFile = prefs.file("sonaveil/sonaveil.conf");
  w.form = std::make_unique<TForm1>(w.deps);
  w.form->show();
  QApplication::setActiveWindow(w.form.get());
  const auto before = w.e().toBytes();
  auto& box = test::Child<QComboBox>(*w.form, "ComboBoxGroesse");
  EXPECT_EQ(box.currentText(), "100 %");
  // On the tests' 1920x1200 screen, less frame and title bar: 150 % makes 1316x1068 of the
  // window's 877x712, which fits; 200 % makes 1754x1424, which does not.
  QStringList offered;
  for (int i = 0; i < box.count(); ++i) offered << box.itemText(i);
  EXPECT_EQ(offered, (QStringList{"100 %", "125 %", "150 %"}));
  w.form->PageControl1()->tab(0)->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(w.tabTo("ComboBoxGroesse"));
  w.key(Qt::Key_Down);
  w.key(Qt::Key_Down);
  EXPECT_EQ(box.currentText(), "150 %");
  EXPECT_EQ(ReadWindowSize(w.deps.userConfigFile), 150);
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelStatus").text(),
            QString::fromUtf8("Die neue Größe gilt ab dem nächsten Start."));
  EXPECT_EQ(w.e().toBytes(), before);
  w.restart();
  EXPECT_EQ(test::Child<QComboBox>(*w.form, "ComboBoxGroesse").currentText(), "150 %");
}

// What a screen reader says of each push button, slider and check box: a name in either
// language, short (the hint stays the description).
TEST(Accessibility, EveryButtonSliderAndSwitchHasAShortNameInBothLanguages) {
  Window w;
  for (const int sprache : {1, 2}) {
    w.e().Sprache = sprache;
    w.form->SpracheAnwenden();
    int checked = 0;
    for (QWidget* widget : w.form->findChildren<QWidget*>()) {
      if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
      ASSERT_NE(a, nullptr);
      const QAccessible::Role role = a->role();
      if (role != QAccessible::Button && role != QAccessible::Slider && role != QAccessible::CheckBox &&
          role != QAccessible::ScrollBar)
        continue;
      ++checked;
      const QString name = a->text(QAccessible::Name);
      EXPECT_FALSE(name.isEmpty()) << widget->objectName().toStdString() << " in language " << sprache;
      EXPECT_LE(name.size(), 48) << widget->objectName().toStdString() << ": " << name.toStdString();
    }
    EXPECT_GT(checked, 150);
  }
  auto name = [&](const char* control) {
    return QAccessible::queryAccessibleInterface(&test::Child<QWidget>(*w.form, control))->text(QAccessible::Name);
  };
  EXPECT_EQ(name("ImageSliderTinnFreqRechts"), "Frequency, right ear");
  EXPECT_EQ(name("BitBtnEinstellungSpeichernDialog"), "Archive the setting");
  EXPECT_EQ(name("ImageSliderEinstellungen"), "Level of the chosen row");
  w.e().Sprache = 1;
  w.form->SpracheAnwenden();
  EXPECT_EQ(name("ImageSliderTinnFreqRechts"), "Frequenz, rechtes Ohr");
  EXPECT_EQ(name("BitBtnEinstellungLadenDialog"), "Archiv laden");
  EXPECT_EQ(name("ImageSliderEinstellungen"), QString::fromUtf8("Pegel der gewählten Zeile"));
}

// A push button with words on it is announced by those words (a user who hears or says what she
// sees finds it): its name begins with its caption's words, an abbreviation spelt out ("Min." as
// "Minuten"), in both languages; "Starter programmes…" was announced as "Restore starter programmes".
TEST(Accessibility, AButtonIsAnnouncedByTheWordsOnIt) {
  Window w;
  const auto words = [](const QString& text) {
    QStringList out;
    for (const QString& word :
         text.toCaseFolded().split(QRegularExpression(QStringLiteral("[^\\w]+")), Qt::SkipEmptyParts))
      out << word;
    return out;
  };
  for (const int sprache : {1, 2}) {
    w.e().Sprache = sprache;
    w.form->SpracheAnwenden();
    int checked = 0;
    for (QPushButton* button : w.form->findChildren<QPushButton*>()) {
      const QStringList caption = words(QString(button->text()).remove(QLatin1Char('&')));
      if (caption.isEmpty()) continue;  // a symbol ("<<") is named by what it does
      ++checked;
      const QString name = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
      const QStringList said = words(name);
      bool begins = said.size() >= caption.size();
      for (qsizetype i = 0; begins && i < caption.size(); ++i) begins = said[i].startsWith(caption[i]);
      EXPECT_TRUE(begins) << button->objectName().toStdString() << ": \"" << name.toStdString() << "\" for \""
                          << button->text().toStdString() << "\" in language " << sprache;
    }
    EXPECT_GT(checked, 30);
  }
}

// Values as numbers and as the labels show them; the left ear's mirrored bars read as
// levels; a key's change is sent as a value change.
TEST(Accessibility, KnobsAndLevelBarsSayTheirValuesAndTheirChanges) {
  Window w([](TEinstellung& e) {
    e.TinnFreqL = 4000.0f;
    e.TinnFreqVolL = 0.5f;
    e.GeraeuschEin[3][0] = e.GeraeuschEin[3][1] = 1;
    e.GeraeuschVol[3][0] = e.GeraeuschVol[3][1] = 1.0f;
  });
  auto iface = [&](const char* control) {
    return QAccessible::queryAccessibleInterface(&test::Child<QWidget>(*w.form, control));
  };
  QAccessibleInterface* freq = iface("ImageSliderTinnFreqLinks");
  EXPECT_EQ(freq->valueInterface()->currentValue().toDouble(), 4000.0);
  EXPECT_EQ(freq->text(QAccessible::Value), "4000 Hz");
  QAccessibleInterface* level = iface("ImageSliderTinnFreqVolumeLinks");
  EXPECT_EQ(level->valueInterface()->currentValue().toDouble(), 0.5);
  EXPECT_EQ(level->text(QAccessible::Value), "-6.0 dB (0.50), laut");  // 20 log10(0.5) = -6.02
  for (const char* bar : {"ScrollBarRosaL", "ScrollBarRosaR"}) {
    QAccessibleInterface* a = iface(bar);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    EXPECT_EQ(a->valueInterface()->currentValue().toDouble(), 1.0) << bar;  // full level
    EXPECT_EQ(a->valueInterface()->maximumValue().toDouble(), 1.0) << bar;
    EXPECT_EQ(a->text(QAccessible::Value), "0.0 dB (1.00), laut") << bar;
  }
  EXPECT_EQ(test::Child<QScrollBar>(*w.form, "ScrollBarRosaL").value(), 0);  // mirrored: full at the left end

  test::AccessibilityRecorder events;
  w.form->PageControl1()->setCurrentIndex(2);
  w.form->PageControl1()->tab(2)->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(w.tabTo("ImageSliderTinnFreqVolumeLinks"));
  events.clear();
  w.key(Qt::Key_Left);
  EXPECT_EQ(events.count(QAccessible::ValueChanged, "ImageSliderTinnFreqVolumeLinks"), 1);
  EXPECT_NEAR(level->valueInterface()->currentValue().toDouble(), 0.5 - 1.0 / 683, 2e-3);
  // The switches' state and the focus go out too.
  w.form->PageControl1()->setCurrentIndex(4);
  w.form->PageControl1()->tab(4)->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(w.tabTo("ImageRosaGrunR"));
  events.clear();
  w.key(Qt::Key_Space);
  EXPECT_EQ(events.count(QAccessible::StateChanged, "ImageRosaGrauR"), 1);
  EXPECT_GE(events.count(QAccessible::Focus, "ImageRosaGrauR"), 1);
  EXPECT_FALSE(iface("ImageRosaGrauR")->state().checked);
}

// What happens is said in the status line and sent to assistive technology.
TEST(Accessibility, PlaybackExportAndLoadsAreAnnounced) {
  Window w([](TEinstellung& e) { e.TinnFreqVolL = 0.3f; }, true);  // a tone to hear
  w.deps.exportFileChooser = [&] { return std::optional<std::string>(w.dir.file("out")); };
  test::AccessibilityRecorder events;
  w.restart();
  w.form->show();
  SV_TRY_VERIFY(test::LoadersDone(*w.form), 5000);
  auto said = [&] { return events.announcements(); };
  auto contains = [&](const char* text) {
    const auto all = said();
    return std::find(all.begin(), all.end(), QString::fromUtf8(text)) != all.end();
  };
  EXPECT_TRUE(contains("Naturklang geladen."));
  EXPECT_TRUE(contains("Musik geladen."));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&test::Child<QLabel>(*w.form, "LabelStatus"))->role(),
            QAccessible::StatusBar);
  events.clear();
  test::Click<QPushButton>(*w.form, "KnopfSeite2Min15");
  w.device.confirmOpen();
  EXPECT_TRUE(contains("Wiedergabe läuft."));
  test::Click<QPushButton>(*w.form, "KnopfSeite2Stop");
  EXPECT_TRUE(w.device.playUntil([&] { return contains("Wiedergabe beendet."); }));
  events.clear();
  w.form->session().einstellung.Sprache = 2;
  w.form->SpracheAnwenden();
  test::Child<QLineEdit>(*w.form, "RichEditSpielzeit").setText("0,02");
  test::Click<QPushButton>(*w.form, "SpeedButtonDateiErzeugen");
  SV_TRY_EQ(w.form->playback()->exporter().ExportRunning(), 0, 10000);
  EXPECT_TRUE(contains("Export finished."));
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelStatus").text(), "Export finished.");
}

// Escape closes the printout window.
TEST(Keyboard, EscapeClosesThePrintout) {
  Window w;
  w.form->PageControl1()->setCurrentIndex(9);
  test::Click<QPushButton>(*w.form, "BitBtnEinstellungenDrucken");
  TEinstellungenForm* printout = w.form->printoutWindow();
  ASSERT_TRUE(printout->isVisible());
  QTest::keyClick(&test::Child<QWidget>(*printout, "Editor"), Qt::Key_Escape);
  EXPECT_FALSE(printout->isVisible());
}

}  // namespace
}  // namespace sv
