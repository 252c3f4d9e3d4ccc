// The window's structure: the text table against the controls, both languages, and what
// assistive technology sees.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <map>
#include <set>

#include "engine/ControlTable.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/TextTable.h"
#include "ui/documents/PrintoutWindow.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Style.h"
#include "ui/setup/SetupAssistant.h"

namespace sv {
namespace {

using Window = test::FakeWindow;

// Every caption and hint the table can write, as the window shows it now.
std::map<std::string, QString> shownTexts(TForm1& form) {
  // Keys join the control's name and the kind of text, so a caption and a hint of one control do
  // not collide. Two maps taken in different languages have the same keys and can be compared as a
  // whole.
  std::map<std::string, QString> out;
  // The table only says where to look; the texts come from the live controls. A named control that
  // is missing makes Child() throw with its name, which fails the calling test.
  for (const InterfaceText& t : InterfaceTexts()) {
    QString text;
    // This key stands for hints and captions; the branches for the other kinds replace it. A hint
    // of CheckBoxShutDownPC becomes "CheckBoxShutDownPC/hint".
    std::string key = std::string(t.control) + (t.property == TextProperty::Hint ? "/hint" : "/caption");
    if (t.property == TextProperty::DialogTitle) {
      // Titles are asked from DialogTitle() by name and not from a child widget, so this branch
      // comes before the ones that call Child().
      text = DialogTitle(&form, t.control);
      key = std::string(t.control) + "/title";
    } else if (t.property == TextProperty::Name) {
      text = test::Child<QWidget>(form, t.control).accessibleName();
      key = std::string(t.control) + "/name";
    } else if (t.property == TextProperty::Item) {
      text = test::Child<QComboBox>(form, t.control).itemText(t.row);
      key = std::string(t.control) + "/item" + std::to_string(t.row);
    } else if (t.property == TextProperty::Format) {
      // Row 0 reads the dynamic property "format", row 2 reads "format2". The key carries the
      // number in both cases, so row 0 is filed under "/format0".
      text = test::Child<QWidget>(form, t.control)
                 .property(t.row ? "format" + QByteArray::number(t.row) : QByteArray("format"))
                 .toString();
      key = std::string(t.control) + "/format" + std::to_string(t.row);
    } else if (t.property == TextProperty::Cell) {
      auto& grid = test::Child<QTableWidget>(form, t.control);
      // item() returns null for a cell that was never given an item, so each cell the table lists
      // must be filled before this runs.
      text = grid.item(t.row, t.column)->text();
      key = std::string(t.control) + "/" + std::to_string(t.row) + "," + std::to_string(t.column);
    } else if (auto& w = test::Child<QWidget>(form, t.control); t.property == TextProperty::Hint) {
      // Tool tip and accessible description are joined with a bar because one hint has to reach
      // both. A hint "Open" set in both places reads "Open|Open"; set in the tool tip alone it
      // reads "Open|" and the comparison fails.
      text = w.toolTip() + "|" + w.accessibleDescription();
    } else if (auto* l = qobject_cast<QLabel*>(&w)) {
      text = l->text();
    } else if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
      // Push buttons and check boxes both derive from QAbstractButton, so this one branch reads
      // the captions of either.
      text = b->text();
    } else if (auto* g = qobject_cast<QGroupBox*>(&w)) {
      text = g->title();
    } else if (w.isWindow()) {
      // Dialogs and the main window carry their caption in the title bar. The test has to precede
      // the last branch, which takes what is left for a page.
      text = w.windowTitle();
    } else {
      // A caption on a widget of no other kind is read as that of a page: the page is looked up in
      // the page control and the text comes from its tab.
      text = form.PageControl1()->tabText(form.PageControl1()->indexOf(&w));
    }
    // Where the table has two rows for the same control and property, both read the same place in
    // the window, so the second assignment changes nothing.
    out[key] = text;
  }
  // The map is a snapshot of copied strings; a later language switch does not alter it.
  return out;
}

// The table's size as the interface texts list it: 144 controls, 236 assignments (112
// captions, 87 hints, 34 grid cells, 3 dialog titles), 167 distinct German/English pairs
// (the two cricket groups are told apart).
TEST(WindowTexts, TableHasTheListedSize) {
  // Sets are used because one control usually has several rows, such as a caption and a hint, and
  // is to count once.
  std::set<std::string> controls;
  // A pair is distinct when either language differs, so two groups with equal German and different
  // English texts count as two.
  std::set<std::pair<std::string, std::string>> pairs;
  std::map<TextProperty, int> kinds;
  // Our own rows (the notch, the guided match, the tone switches, the window size, the time left) come on top of
  // the listed table.
  const std::set<std::string> ours = {"GroupBoxKerbfilter",
                                      "CheckBoxKerbfilter",
                                      "LabelKerbBreite",
                                      "ComboBoxKerbBreite",
                                      "LabelKerbfilterOrt",
                                      "KnopfTinnitusFindenLinks",
                                      "KnopfTinnitusFindenRechts",
                                      "CheckBoxTonAnLinks",
                                      "CheckBoxTonAnRechts",
                                      "LabelGroesse",
                                      "ComboBoxGroesse",
                                      "LabelRestzeit",
                                      "LabelKerbfilterHinweis",
                                      "KnopfKerbeTinnitusFindenLinks",
                                      "KnopfKerbeTinnitusFindenRechts",
                                      "ProgressBarMatchPegel",
                                      "LabelHoerpegel",
                                      "ProgressBarHoerpegelL",
                                      "ProgressBarHoerpegelR",
                                      "GroupBoxHoerpegel",
                                      "KnopfSeite2Laenger",
                                      "LabelAusklingen",
                                      "ComboBoxAusklingen",
                                      "LabelHoerdosis",
                                      "KnopfPegelKalibrieren",
                                      "DialogPegelKalibrieren",
                                      "LabelKalibrierenAnleitung",
                                      "LabelKalibrierenGemessen",
                                      "SpinBoxKalibrierenGemessen",
                                      "KnopfKalibrierenUebernehmen",
                                      "KnopfKalibrierenAbbrechen",
                                      "KnopfDocumentZurueck",
                                      "KnopfDocumentWeiter",
                                      "LabelDocumentSeite",
                                      "ListDocumentChapters",
                                      "GroupBoxProgramme",
                                      "ListBoxProgramme",
                                      "KnopfProgrammStarten",
                                      "KnopfProgrammSpeichern",
                                      "KnopfProgrammLoeschen",
                                      "KnopfProgrammImportieren",
                                      "KnopfProgrammExportieren",
                                      "KnopfStandardprogramme",
                                      "CheckBoxBeimAnmelden",
                                      "ComboBoxAnmeldeProgramm",
                                      "DialogProgrammSpeichern",
                                      "LabelProgrammName",
                                      "LabelProgrammLaenge",
                                      "LabelProgrammAusklingen",
                                      "SpinBoxProgrammLaenge",
                                      "KnopfProgrammSpeichernOk",
                                      "KnopfProgrammSpeichernAbbrechen",
                                      "SaveDialogProgramm",
                                      "OpenDialogProgramm",
                                      "KnopfTagebuch",
                                      "KnopfVerlauf",
                                      "KnopfSeite2Tagebuch",
                                      "DialogTagebuch",
                                      "LabelLautheit",
                                      "SliderLautheit",
                                      "LabelLautheit0",
                                      "LabelLautheit10",
                                      "LabelBelastung",
                                      "SliderBelastung",
                                      "LabelBelastung0",
                                      "LabelBelastung10",
                                      "GroupBoxFragebogen",
                                      "LabelFragebogenEinleitung",
                                      "LabelFrage1",
                                      "LabelFrage2",
                                      "LabelFrage3",
                                      "LabelFrage4",
                                      "ComboBoxFrage1",
                                      "ComboBoxFrage2",
                                      "ComboBoxFrage3",
                                      "ComboBoxFrage4",
                                      "LabelNotiz",
                                      "KnopfEintragen",
                                      "KnopfNichtJetzt",
                                      "KnopfTagebuchVerlauf",
                                      "DialogVerlauf",
                                      "LabelZeitraum",
                                      "LabelSeitBeginn",
                                      "ComboBoxZeitraum",
                                      "DiagrammVerlauf",
                                      "TabelleVerlauf",
                                      "TabelleEintraege",
                                      "KnopfEintragBearbeiten",
                                      "KnopfEintragLoeschen",
                                      "KnopfBerichtErstellen",
                                      "KnopfTagebuchLoeschen",
                                      "KnopfVerlaufSchliessen",
                                      "ProgressBarArbeit",
                                      "KnopfArbeitAbbrechen",
                                      "ComboBoxHoerschutz",
                                      "CheckBoxProgrammLeiseWeiter",
                                      "CheckBoxImmerNeu",
                                      "LabelBerichtName",
                                      "EditBerichtName",
                                      "KnopfKurs",
                                      "DialogKurs",
                                      "ListeKursWochen",
                                      "TextKursLektion",
                                      "LabelKursUebung",
                                      "ComboBoxKursUebung",
                                      "KnopfUebungStarten",
                                      "KnopfNaechsteWoche",
                                      "GroupBoxErinnerungen",
                                      "CheckBoxErinnerungen",
                                      "CheckBoxErinnerung1",
                                      "CheckBoxErinnerung2",
                                      "CheckBoxErinnerung3",
                                      "ZeitErinnerung1",
                                      "ZeitErinnerung2",
                                      "ZeitErinnerung3",
                                      "CheckBoxErinnerungNachts",
                                      "CheckBoxErinnerungAnmelden",
                                      "KnopfKursHeft",
                                      "KnopfKursSchliessen",
                                      "DialogUebung",
                                      "LabelAtemzuege",
                                      "SpinAtemzuege",
                                      "LabelUebungMinuten",
                                      "CheckBoxLeiserKlang",
                                      "RingAtem",
                                      "EditPlan",
                                      "KnopfUebungLos",
                                      "KnopfUebungBeenden",
                                      "KnopfPlanSpeichern",
                                      "KnopfUebungSchliessen",
                                      "TabelleKursWochen"};
  // Counted so that the listed size can be had by subtraction: all rows less these must give 236.
  // A new row of our own has to match one of the conditions below, or the totals no longer hold.
  std::size_t ourRows = 0;
  for (const InterfaceText& t : InterfaceTexts()) {
    const std::string name = t.control;
    // Short names for screen readers, formats, the overview knob's hint and the music open
    // button's English hint and the export button's English caption are ours too.
    const bool ourName = t.property == TextProperty::Name || t.property == TextProperty::Format ||
                         ((name == "ImageSliderEinstellungen" || name == "SpeedButtonDateiOeffnen") &&
                          t.property == TextProperty::Hint) ||
                         (name == "SpeedButtonDateiErzeugen" && t.property == TextProperty::Caption);
    // The first start's assistant, its button on the welcome page and the tabs' full meanings.
    const bool setup =
        name.find("Setup") != std::string::npos || name == "KnopfEinrichten" || name.starts_with("TabPageControl");
    // The decision is made for a row and not for a control. The hint of SpeedButtonDateiOeffnen is
    // skipped here, while a row of another listed kind for the same button is still counted below.
    if (ours.count(name) || ourName || setup || name.starts_with("ButtonMatch") || name.starts_with("LabelMatch") ||
        name.starts_with("CheckBoxMatch") || name.starts_with("ButtonMessung") || name.starts_with("ComboBoxMessung") ||
        name.starts_with("KnopfTinnitusMessen")) {
      ++ourRows;
      continue;
    }
    // Reached by listed rows only; the three containers are filled together, so the figures below
    // describe the same rows.
    controls.insert(t.control);
    pairs.insert({t.deutsch, t.english});
    ++kinds[t.property];
  }
  // The four kinds checked below add up to this figure, 112 + 87 + 34 + 3 = 236, so together the
  // checks leave no room for a listed row of another kind, such as a combo box item.
  EXPECT_EQ(InterfaceTexts().size() - ourRows, 236u);
  EXPECT_EQ(controls.size(), 144u);
  // Smaller than the 236 rows because several controls share a text in both languages.
  EXPECT_EQ(pairs.size(), 167u);
  EXPECT_EQ(kinds[TextProperty::Caption], 112);
  EXPECT_EQ(kinds[TextProperty::Hint], 87);
  EXPECT_EQ(kinds[TextProperty::Cell], 34);
  EXPECT_EQ(kinds[TextProperty::DialogTitle], 3);
}

// Drives the switch the way assistive technology does, through the accessible button, and compares
// complete snapshots from before and after the round trip.
TEST(WindowTexts, LanguageButtonSwitchesEverythingAndBack) {
  Window w;
  w.form->show();
  // Taken before the first press; it is the reference for the way back.
  const auto german = shownTexts(*w.form);
  // The button is named after the language it leads to. In the German window it is "English", and
  // after the press it has to be found as "Deutsch", which is why it is looked up again further
  // down.
  QAccessibleInterface* button = test::FindAccessible(*w.form, QAccessible::Button, "English");
  test::Press(button);
  // The press must also store the choice in the setting: 2 is English, 1 is German.
  EXPECT_EQ(w.form->session().einstellung.Sprache, 2);
  const auto english = shownTexts(*w.form);
  EXPECT_EQ(english.at("KnopfSeite2EinstellungNeu/hint"), "Resets the setting|Resets the setting");  // the later pair
  // Cell keys hold row, then column, so "0,0" is the grid's top left cell.
  EXPECT_EQ(english.at("StringGridEinstellungenTinn/0,0"), "Tinnitus frequency");
  // Dialog titles are read through DialogTitle() here as well, to pin the literal wording and not
  // just the equality of two snapshots.
  EXPECT_EQ(DialogTitle(w.form.get(), "OpenDialogEinstellung"), "Open");
  test::Press(test::FindAccessible(*w.form, QAccessible::Button, "Deutsch"));
  EXPECT_EQ(w.form->session().einstellung.Sprache, 1);
  // Comparing whole maps finds a text that the way back left in English, whichever control it
  // belongs to.
  EXPECT_EQ(shownTexts(*w.form), german);
  EXPECT_EQ(DialogTitle(w.form.get(), "OpenDialogEinstellung"), QString::fromUtf8("Öffnen"));
}

// The program's start shows the welcome page before the other pages exist; once it has been
// painted they follow, and the window is then the one a start all at once makes: the same
// texts in the setting's language, every knob and bar where the setting puts it.
TEST(WindowStart, TheOtherPagesFollowTheWelcomePageAndMatchAWindowBuiltAtOnce) {
  // Applied to both windows below, so that a difference between them can only come from the way
  // they were built. The values must differ from the defaults, or equal positions would say
  // nothing about the setting having been applied.
  const auto setting = [](TEinstellung& e) {
    e.Sprache = 2;
    e.TinnFreqL = 6000.0f;
    e.TremoloStaerkeR = 0.4f;
    e.GeraeuschVol[3][1] = 0.7f;
  };
  // A knob shows its value by where it stands, so its left edge is compared; the other setting
  // controls are read as scroll bars, by value.
  const auto positions = [](TForm1& form) {
    std::map<std::string, int> out;
    for (const SettingControl& c : SettingControls()) {
      if (c.kind == ControlKind::Knob)
        out[c.objectName] = test::Child<Knob>(form, c.objectName).left();
      else
        out[c.objectName] = test::Child<QScrollBar>(form, c.objectName).value();
    }
    return out;
  };
  // Where each named control is, as "name: x,y w×h", when it shows with its page (a hidden
  // control lays itself out when shown).
  const auto layout = [](TForm1& form) {
    // A multiset keeps entries that occur twice, and its sorted order is what std::set_difference
    // needs further down.
    std::multiset<std::string> out;
    for (QWidget* w : form.findChildren<QWidget*>()) {
      // Unnamed widgets could not be told apart in a failure message. Windows are left out because
      // their geometry is a place on the screen and not one in a layout.
      if (w->objectName().isEmpty() || w->isWindow()) continue;
      // Climbs until the parent is the page host, which leaves `page` at the page that holds the
      // control. For a control outside the pages the climb ends at a widget without a parent.
      QWidget* page = w;
      while (page->parentWidget() && page->parentWidget() != form.PageControl1()->pageHost())
        page = page->parentWidget();
      // Visibility is judged against the control's own page, so the controls of pages that are not
      // in front are compared by geometry too. A control outside the pages is judged against the
      // form.
      if (!w->isVisibleTo(page->parentWidget() ? page : &form)) {
        out.insert(w->objectName().toStdString() + ": hidden");
      } else {
        const QRect g = w->geometry();
        out.insert(QStringLiteral("%1: %2,%3 %4x%5")
                       .arg(w->objectName())
                       .arg(g.x())
                       .arg(g.y())
                       .arg(g.width())
                       .arg(g.height())
                       .toStdString());
      }
    }
    return out;
  };
  // The named controls the Tab key reaches, in the order it reaches them.
  const auto tabOrder = [](TForm1& form) {
    std::vector<std::string> out;
    // The focus chain is a ring, so the walk ends when it is back at the form. Visibility is not
    // asked, so controls on pages that are not in front are listed as well.
    for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain())
      if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()) out.push_back(w->objectName().toStdString());
    return out;
  };
  Window atOnce(setting);
  // Both windows are shown before they are compared, since geometry and tab order are read from
  // laid out windows.
  atOnce.form->show();
  Window stepwise(setting);
  // The flag is set before restart() and the reference to the form is taken after it, so `form` is
  // the window that starts with the welcome page.
  stepwise.deps.welcomeFirst = true;
  stepwise.restart();
  TForm1& form = *stepwise.form;
  // An assertion, since the checks of the early state mean nothing if the other pages already
  // exist.
  ASSERT_FALSE(form.built());
  // One page but a full row of tabs: index 9 on the next line is the last of ten, and its page is
  // not there yet.
  EXPECT_EQ(form.PageControl1()->count(), 1);
  EXPECT_EQ(form.PageControl1()->tab(9)->text(), "Settings");                       // every tab is there, in English
  EXPECT_EQ(test::Child<QLabel>(form, "LabelBedienungKnopf").text(), "Operation");  // already in English
  form.show();
  // The remaining pages follow the first painting, which happens in the event loop; the macro
  // keeps that loop running while it waits. Comparing right after show() would meet the half-built
  // window.
  QTRY_VERIFY(form.built());
  EXPECT_EQ(form.PageControl1()->count(), 10);
  // Text, position, tab order and layout are compared separately, so a failure tells which part of
  // the later building went astray.
  EXPECT_EQ(shownTexts(form), shownTexts(*atOnce.form));
  EXPECT_EQ(positions(form), positions(*atOnce.form));
  EXPECT_EQ(tabOrder(form), tabOrder(*atOnce.form));
  // A lower bound, because two empty lists would also be equal.
  EXPECT_GT(tabOrder(form).size(), 200u);  // the tabs and the controls of all ten pages
  {
    const auto a = layout(form), b = layout(*atOnce.form);
    // The difference is taken in both directions so that a failure prints just the controls that
    // differ and not two complete layouts.
    std::vector<std::string> onlyStepwise, onlyAtOnce;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyStepwise));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyAtOnce));
    // The same entry cannot be left over on both sides: if one layout has it twice and the other
    // once, only the first keeps a remainder. The two lists are therefore equal only when both are
    // empty.
    EXPECT_EQ(onlyStepwise, onlyAtOnce);
  }
  // The temporary window lives until the end of this statement, long enough for its positions to
  // be read. If the setting moved nothing, the comparison of positions above would prove nothing.
  EXPECT_NE(positions(form), positions(*Window().form));  // the setting moved some of them
  // Closed before the other pages came, the program still ends the normal way.
  stepwise.form.reset();
  // Built with welcomeFirst still on and destroyed without being shown, so no painting has started
  // the other pages. The old form is released first; otherwise both would exist while the new one
  // is being made.
  stepwise.form = std::make_unique<TForm1>(stepwise.deps);
  stepwise.form.reset();
  stepwise.deps.welcomeFirst = false;
  stepwise.restart();
  // A normal start after the early close still finds the stored setting. 6000 is exact in a float,
  // so plain equality will do.
  EXPECT_EQ(stepwise.form->session().einstellung.TinnFreqL, 6000.0f);
}

// Checks the table itself first, then the table against the window by way of the list that
// ApplyTexts() returns.
TEST(WindowTexts, EveryEntryNamesAControlAndHasBothLanguages) {
  Window w;
  for (const InterfaceText& t : InterfaceTexts()) {
    // Converted to std::string so that the characters are compared and not two pointers.
    EXPECT_NE(std::string(t.deutsch), "") << t.control;
    EXPECT_NE(std::string(t.english), "") << t.control;
  }
  // The list names the controls that were not found; empty means that each row met its control.
  EXPECT_EQ(ApplyTexts(w.form.get(), 1), QStringList{});
  // A control the table names but the window lacks is reported.
  delete w.form->findChild<QWidget*>("LabelLaenge");
  // Deleting a widget takes it out of its parent's children, so the lookup finds nothing. The
  // result must be exactly this name: the rest of the table is still applied without complaint.
  EXPECT_EQ(ApplyTexts(w.form.get(), 1), QStringList{"LabelLaenge"});
}

// One loop over the table: every entry is what its control shows, in both languages; where
// the table writes a control twice (the "Neu" button), the later entry stands.
TEST(WindowTexts, EveryEntryIsShownByItsControlInBothLanguages) {
  Window w;
  // English comes first because the window starts in German: a text that is never written would
  // still be German and show up in the first round.
  for (const int sprache : {2, 1}) {
    w.form->session().einstellung.Sprache = sprache;
    // Setting the field alone is followed by this call, which brings the texts of the controls
    // into line with it.
    w.form->SpracheAnwenden();
    std::map<std::string, QString> expected;
    for (const InterfaceText& t : InterfaceTexts()) {
      // The table holds its texts as UTF-8, which matters for umlauts.
      const QString text = QString::fromUtf8(sprache == 2 ? t.english : t.deutsch);
      // Keys must be spelled just as shownTexts() spells them. A kind added there needs its line
      // here too, or its expected text is filed as a caption.
      std::string key = std::string(t.control) + "/caption";
      if (t.property == TextProperty::Hint) key = std::string(t.control) + "/hint";
      if (t.property == TextProperty::DialogTitle) key = std::string(t.control) + "/title";
      if (t.property == TextProperty::Cell)
        key = std::string(t.control) + "/" + std::to_string(t.row) + "," + std::to_string(t.column);
      if (t.property == TextProperty::Item) key = std::string(t.control) + "/item" + std::to_string(t.row);
      if (t.property == TextProperty::Format) key = std::string(t.control) + "/format" + std::to_string(t.row);
      if (t.property == TextProperty::Name) key = std::string(t.control) + "/name";
      // A hint is expected twice around the bar, as shownTexts() reads tool tip and description.
      // Plain assignment lets a later row replace an earlier one, which is the rule the window
      // follows as well.
      expected[key] = t.property == TextProperty::Hint ? text + "|" + text : text;
    }
    // Read once per language, after all texts have been applied; at() below throws on a key the
    // window did not yield and so fails the test.
    const auto shown = shownTexts(*w.form);
    for (const auto& [key, text] : expected)
      EXPECT_EQ(shown.at(key).toStdString(), text.toStdString()) << key << " in language " << sprache;
  }
}

// The printout window's menus, in the language of the setting it shows.
TEST(WindowTexts, PrintoutMenusInBothLanguages) {
  Window w;
  // The ampersand marks the access key and is part of the compared text, so "&Save" and "Sa&ve"
  // would be different captions.
  const struct {
    const char* item;
    const char* deutsch;
    const char* english;
  } items[] = {
      {"File1", "&Datei", "&File"},
      {"Close1", "&Schliessen", "&Close"},
      {"Save1", "&Speichern", "&Save"},
      {"Saveas1", "Speichern &als...", "Save &as..."},
      {"Print1", "&Drucken", "&Print"},
      {"Printersetup1", "Drucker Einstellungen...", "Printer settings..."},
      {"Edit1", "&Editieren", "&Edit"},
      {"Cut1", "Aus&schneiden", "C&ut"},
      {"Copy1", "&Kopieren", "&Copy"},
      {"Paste1", "&Einfügen", "&Paste"},
      {"Delete1", "Lösch&en", "&Delete"},
      {"Selectall1", "Alles &Auswählen", "&Select all"},
      {"Character1", "&Format Zeichen", "&Format Charakters"},
      {"Left1", "&Links Zentriert", "&Left centered"},
      {"Right1", "&Rechts Zentriert", "&Right centered"},
      {"Center1", "&Zentriert", "&Centered"},
      {"Wordwrap1", "&Zeilen Umbruch", "&Wordwrap"},
      {"Font1", "&Schriftart...", "&Font"},
  };
  // The same printout window serves both rounds, so the second one also shows that German captions
  // are replaced and not merely set at first.
  TEinstellungenForm& printout = *w.form->printoutWindow();
  for (const int sprache : {1, 2}) {
    // The language is handed over as an argument; the session's own setting stays as it is.
    printout.present("x", sprache);
    for (const auto& i : items) {
      QString shown;
      // A name may belong to a submenu, whose caption is its title, or to a single action, whose
      // caption is its text. If it is neither, Child() throws and names the entry.
      if (auto* menu = printout.findChild<QMenu*>(i.item))
        shown = menu->title();
      else
        shown = test::Child<QAction>(printout, i.item).text();
      EXPECT_EQ(shown.toStdString(), sprache == 2 ? i.english : i.deutsch) << i.item;
    }
    printout.close();
  }
}

// Every caption fits its control in both languages (measured with the control's own font).
TEST(WindowTexts, EveryCaptionFitsItsControl) {
  Window w;
  // The window has to be shown, since sizes are compared with what the layouts really assign.
  w.form->show();
  for (const int sprache : {1, 2}) {
    w.form->session().einstellung.Sprache = sprache;
    w.form->SpracheAnwenden();
    for (const InterfaceText& t : InterfaceTexts()) {
      // Hints, cells, items and the other kinds have no fixed room of their own to be measured
      // against here.
      if (t.property != TextProperty::Caption) continue;
      auto& c = test::Child<QWidget>(*w.form, t.control);
      // The control's page in front, so its layout has given it its real size.
      PageControl& pages = *w.form->PageControl1();
      // A control outside the pages matches none of them, and the page in front stays.
      for (int i = 0; i < pages.count(); ++i)
        if (pages.page(i)->isAncestorOf(&c)) pages.setCurrentIndex(i);
      if (c.window() != w.form.get()) c.window()->show();  // a dialog of the window, laid out
      // The first start's assistant over the window, at the step of the control.
      // (It hides the pages beneath while it is shown.)
      if (SetupAssistant* setup = w.form->setupAssistant(); setup->isAncestorOf(&c)) {
        // Opened only when it is not up yet, because neighbouring rows often belong to the same
        // assistant.
        if (!setup->isVisible()) w.form->openSetup();
        auto& steps = test::Child<QStackedWidget>(*setup, "StackSetup");
        for (int i = 0; i < steps.count(); ++i)
          if (steps.widget(i)->isAncestorOf(&c)) steps.setCurrentIndex(i);
      } else if (setup->isVisible()) {
        // Without this the pages would stay hidden beneath the assistant, and the next control on
        // one of them would be measured without a current layout.
        setup->end();
      }
      // A change of page or text only queues a layout request. This delivers the queued ones now,
      // for all receivers, without running the rest of the event loop; otherwise the sizes below
      // could be those of the previous step.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      // Style sheet fonts take effect when a widget is polished, so this must come before the font
      // is read.
      c.ensurePolished();
      const QFontMetrics fm(c.font());
      const std::string what = std::string(t.control) + " in language " + std::to_string(sprache);
      if (auto* l = qobject_cast<QLabel*>(&c)) {
        if (l->wordWrap()) {
          // The height needed at the present width may not exceed the larger of actual height and
          // minimum hint: 48 needed, 40 high and a hint of 32 fails, as 48 > 40. Words are
          // measured as well, because wrapping happens between them and a long one would be cut
          // off at the side.
          EXPECT_LE(l->heightForWidth(l->width()), std::max(l->height(), l->minimumSizeHint().height())) << what;
          // No single word wider than the label.
          for (const QString& word : l->text().split(' ', Qt::SkipEmptyParts))
            EXPECT_LE(fm.horizontalAdvance(word), l->contentsRect().width()) << what;
        } else {
          // Without wrapping the text needs its full width on one line; the size hint includes the
          // label's margins.
          EXPECT_LE(l->sizeHint().width(), l->width()) << what << ": " << l->text().toStdString();
        }
      } else if (auto* g = qobject_cast<QGroupBox*>(&c)) {
        // A title needs 20 pixels more than its text: one 100 pixels wide asks for a box of at
        // least 120.
        EXPECT_LE(fm.horizontalAdvance(g->title()) + 20, g->width()) << what;
      } else if (auto* b = qobject_cast<QCheckBox*>(&c)) {
        // A check box is a QAbstractButton too, so this branch has to come first. Its size hint
        // includes the tick box beside the text, which the measuring of a push button leaves out.
        EXPECT_LE(b->sizeHint().width(), b->width()) << what;
      } else if (auto* b = qobject_cast<QAbstractButton*>(&c); b && !b->text().isEmpty()) {
        // Push buttons may wrap their caption onto two lines.
        const QRect room = b->rect().adjusted(4, 2, -4, -2);
        // The text is laid out inside the button less its margins: a button of 100 by 40 leaves 92
        // by 36. The returned rectangle may be larger than the room given, and that is what the
        // two checks look for.
        const QRect need = fm.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, b->text());
        // Width can fail in spite of wrapping, when a single word is wider than the room.
        EXPECT_LE(need.width(), room.width()) << what << ": " << b->text().toStdString();
        EXPECT_LE(need.height(), room.height()) << what << ": " << b->text().toStdString();
      }
    }
  }
}

// Qt's own dialogs (file, print, font, page set-up, questions) speak the window's language.
TEST(WindowTexts, QtsOwnDialogTextsFollowTheLanguage) {
  Window w;
  w.form->session().einstellung.Sprache = 1;
  w.form->SpracheAnwenden();
  // Only a difference from the source text is asked for here, so the exact German wording of Qt's
  // catalogue does not matter.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
  w.form->session().einstellung.Sprache = 2;
  w.form->SpracheAnwenden();
  // translate() returns the source text when no installed translator answers, so after the switch
  // German must no longer be the one to answer.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

// What an English window's playback page shows and says holds no German: every caption, label,
// list entry, tool tip and accessible name and description, the starters, the listening level
// and the dose line included, at once (a picture taken right after the switch, as the manual's
// are, showed "links –" and "Hördosis"; German shows in its umlauts and a few words of its own).
TEST(WindowTexts, ThePlaybackPageInEnglishHoldsNoGerman) {
  Window w;
  // No SpracheAnwenden() follows, unlike in the other tests: the change of the setting has to be
  // enough for the page to be English when it is read.
  w.form->session().setting.setLanguage(Language::English);
  w.form->show();
  w.form->PageControl1()->setCurrentIndex(8);
  QWidget* page = w.form->PageControl1()->page(8);
  // An assertion, because the page is dereferenced below.
  ASSERT_NE(page, nullptr);
  // The pattern matches anywhere in a text: "Hördosis" by its umlaut, "links –" by the whole word.
  // "blinks" does not match, since the word must begin at a boundary.
  const QRegularExpression german(test::kGermanWords);
  const auto texts = test::ShownTexts(*page);
  // Keeps the loop from passing on a page that yielded next to nothing. Empty strings count
  // towards the hundred, as they are collected too.
  EXPECT_GT(texts.size(), 100u);
  for (const auto& [where, text] : texts)
    EXPECT_FALSE(german.match(text).hasMatch()) << where.toStdString() << ": " << text.toStdString();
}

// Sets the language in the session and not by the button, checks a few literal texts in each
// language and then the complete way back.
TEST(WindowTexts, SwitchingToEnglishAndBackRestoresEveryGermanText) {
  Window w;
  const auto german = shownTexts(*w.form);
  // Literal samples are needed beside the snapshots: a wrong text that comes back unchanged would
  // satisfy the comparison alone.
  EXPECT_EQ(german.at("PageControlPlayExport/caption"), "Wiedergabe + Export");
  EXPECT_EQ(german.at("CheckBoxShutDownPC/hint"),
            "Herunterfahren des PCs nach Ablauf der Timer-Zeit|Herunterfahren des PCs nach Ablauf der Timer-Zeit");
  w.form->session().einstellung.Sprache = 2;
  w.form->SpracheAnwenden();
  const auto english = shownTexts(*w.form);
  EXPECT_EQ(english.at("GroupBoxExport/caption"), "File-export and audit");
  EXPECT_EQ(english.at("PageControlTinnitusFrequenzLinks/caption"), "Ti. le.");
  EXPECT_EQ(english.at("StringGridEinstellungenGer1/8,0"), "Fridge:");
  // The program's messages are not among the control texts in the snapshot, so one of them is
  // checked by itself.
  EXPECT_EQ(w.form->meldungstexte().MeldungErstExport, "Please export a wav-file first");
  w.form->session().einstellung.Sprache = 1;
  w.form->SpracheAnwenden();
  EXPECT_EQ(shownTexts(*w.form), german);
  // Any other stored value is German and becomes 1.
  w.form->session().einstellung.Sprache = 7;
  w.form->SpracheAnwenden();
  EXPECT_EQ(w.form->session().einstellung.Sprache, 1);
  // The window is already German when the 7 comes in, so this shows that the texts stay as they
  // were.
  EXPECT_EQ(shownTexts(*w.form), german);
}

// Reads the window through the accessibility interfaces alone, and checks after a press that the
// page control and the reported state agree.
TEST(WindowAccessibility, TenPageTabsAndThePlaybackPageAsAScreenReaderSeesIt) {
  Window w;
  w.form->show();
  QAccessibleInterface* tabs =
      test::FindAccessible(QAccessible::queryAccessibleInterface(w.form.get()), QAccessible::PageTabList, QString());
  // The overload that starts from an interface returns null when nothing matches and does not
  // throw, hence this check.
  ASSERT_NE(tabs, nullptr);
  // The loop below reaches for ten children by index, so a wrong count has to stop the test here.
  ASSERT_EQ(tabs->childCount(), 10);
  const char* captions[] = {"Willkommen",
                            "Start",
                            "Ti. li.",
                            "Ti. re.",
                            "Geräusche - Tinnitus Profil",
                            "weitere Geräusche - Tinnitus Profil",
                            "Maskieren mit Naturklängen",
                            "Umprogrammieren mit Musik",
                            "Wiedergabe + Export",
                            "Einstellungen"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(tabs->child(i)->role(), QAccessible::PageTab);
    EXPECT_EQ(tabs->child(i)->text(QAccessible::Name), QString::fromUtf8(captions[i]));
    // The window opens on the welcome page, so the first tab and no other may report itself as
    // selected.
    EXPECT_EQ(tabs->child(i)->state().selected, i == 0);
  }
  // Pressing a tab shows its page, as a click does.
  test::Press(tabs->child(8));
  EXPECT_EQ(w.form->PageControl1()->currentIndex(), 8);
  // The state is fetched again after the press; the one read in the loop was a copy from before
  // it.
  EXPECT_TRUE(tabs->child(8)->state().selected);

  // Page 8's controls with their roles, names and descriptions (the hints).
  struct Expected {
    QAccessible::Role role;
    const char* name;
    const char* description;
  };
  // An empty description means that it is not checked: for "Länge /min:" it is enough that an
  // editable field of that name exists.
  const Expected controls[] = {
      {QAccessible::Button, "15 min.", "Wiedergabe mit aktueller Einstellung für 15 Minuten"},
      {QAccessible::Button, "endl.", "Endlose Wiedergabe mit aktueller Einstellung"},
      {QAccessible::CheckBox, "Schalte PC nach Timerende ab.", "Herunterfahren des PCs nach Ablauf der Timer-Zeit"},
      {QAccessible::EditableText, "Länge /min:", ""},
      {QAccessible::Button, "zurück", "Seite Geräusche aufrufen"},
      {QAccessible::Button, "weiter", "Die nächste Seite aufrufen..."},
  };
  for (const Expected& c : controls) {
    // The search starts at page 8, so a "weiter" button on another page cannot be taken for this
    // one. Finding the control is a check in itself, as this overload throws when role and name do
    // not match.
    QAccessibleInterface* iface =
        test::FindAccessible(*w.form->PageControl1()->page(8), c.role, QString::fromUtf8(c.name));
    if (c.description[0]) {
      EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(c.description)) << c.name;
    }
  }
}

// The button here is made of a label and a picture. The test presses it through the label's
// interface and checks both its effect and that neither part has moved.
TEST(WindowAccessibility, LabelButtonPressActsAndLeavesTheButtonInPlace) {
  Window w;
  w.form->show();
  w.form->PageControl1()->setCurrentIndex(8);
  auto& label = test::Child<QLabel>(*w.form, "LabelPlayExportWeiterKnopf");
  auto& picture = test::Child<QLabel>(*w.form, "ImagePlayExportWeiterKnopf");
  // Taken before the press, as copies, so that a shift during the press which is not undone shows
  // up afterwards.
  const QRect labelAt = label.geometry(), pictureAt = picture.geometry();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&label);
  ASSERT_NE(iface, nullptr);
  // Qt reports an ordinary label as static text; this one must present itself as a button, or
  // assistive technology would not offer to press it.
  EXPECT_EQ(iface->role(), QAccessible::Button);
  EXPECT_EQ(iface->text(QAccessible::Name), "weiter");
  test::Press(iface);
  // From page 8 the press leads to page 9.
  EXPECT_EQ(w.form->PageControl1()->currentIndex(), 9);
  // Geometry is relative to the parent and is kept when the page is no longer in front, so it can
  // still be compared after the change of page.
  EXPECT_EQ(label.geometry(), labelAt);
  EXPECT_EQ(picture.geometry(), pictureAt);
}

// A dark desktop (its palette the application's, as a dark scheme makes it) leaves the window
// light and whole: every kind of control has a light ground and dark text on it, at a contrast
// of 4.5:1 at the least.
TEST(WindowLook, ADarkDesktopLeavesTheWindowLightAndReadable) {
  // The palette belongs to the whole application, so the old one is kept for the tests that run
  // after this one.
  const QPalette before = QApplication::palette();
  QPalette dark;
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
    dark.setColor(role, QColor(40, 40, 40));
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(role, QColor(230, 230, 230));
  QApplication::setPalette(dark);
  // Called with the dark palette already in place and before the window is built, so the window
  // meets the desktop as it would at a start.
  style::KeepLightLook();
  test::FakeWindow w;
  w.form->show();
  w.form->PageControl1()->setCurrentIndex(8);
  // The program paints its panels, tiles and pages light: the palette's grounds must be light too
  // and its texts dark on them (buttons take their colours from the window's style sheet).
  for (const char* name : {"Form1", "ListBoxProgramme", "CheckBoxBeimAnmelden", "ComboBoxAusklingen"}) {
    // The form is asked directly because Child() searches below it and would not find the form
    // itself. Comparing with a std::string compares the characters.
    const QPalette& p =
        name == std::string("Form1") ? w.form->palette() : test::Child<QWidget>(*w.form, name).palette();
    for (auto [text, ground] : {std::pair{QPalette::WindowText, QPalette::Window},
                                {QPalette::Text, QPalette::Base},
                                {QPalette::ButtonText, QPalette::Button}}) {
      // Contrast alone would not do: the dark palette's 230 on 40 has about 11.8:1 and would pass.
      // Its ground has a lightness of 40 / 255, about 0.16, and fails here.
      EXPECT_GT(p.color(ground).lightnessF(), 0.75) << name << " " << ground;
      EXPECT_GE(test::Contrast(p.color(text), p.color(ground)), 4.5) << name << " " << text;
    }
  }
  // The checks above are expectations, which do not leave the test when they fail, so the palette
  // is put back after a failed one too.
  QApplication::setPalette(before);
}

}  // namespace
}  // namespace sv
