// The printout window: the overview's grids as a text table, saved as RTF (read back by
// LibreOffice) and printed to a PDF file (read back by pdftotext).
#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <filesystem>
#include <fstream>

#include "tests/support/TestSupport.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/documents/PrintoutWindow.h"
#include "ui/pages/OverviewPage.h"

namespace sv {
namespace {

// The known setting and its printout, line by line (made with Python's ljust and
// "%25s %20s %20s"; the levels are 20·log10 of the fractions).
void knownSetting(TEinstellung& e) {
  // Both ears get different tone values on purpose, so a printout that swapped or copied the
  // columns would not match. Frequencies of the tone come out without decimals, vibrato and
  // tremolo values with two.
  e.TinnFreqL = 4000, e.TinnFreqR = 6300;
  // Worked levels: 20·log10(0.3) = -10.46, shown as -10.5, and 20·log10(0.25) = -12.04, shown as
  // -12.0, each with the fraction behind it in brackets.
  e.TinnFreqVolL = 0.3f, e.TinnFreqVolR = 0.25f;
  e.VibratoStaerkeL = 0, e.VibratoStaerkeR = 0.5f;
  e.VibFreqL = 2, e.VibFreqR = 4.25f;
  e.TremoloStaerkeL = e.TremoloStaerkeR = 0;
  e.TremFreqL = e.TremFreqR = 2;
  // Clears the switches of all twelve noises on both ears, so the expected rows do not depend on
  // which noises the starting record has on.
  for (int k = 0; k < 12; ++k)
    for (int ear = 0; ear < 2; ++ear) e.GeraeuschEin[k][ear] = 0;
  // Index 3 is the fourth noise row, "Rosa Rauschen"; 20·log10(0.2) = -13.98 gives its -14.0. The
  // other eleven rows are expected as dashes.
  e.GeraeuschVol[3][0] = e.GeraeuschVol[3][1] = 0.2f;
  e.GeraeuschEin[3][0] = e.GeraeuschEin[3][1] = 1;
  // Number 9 must print as "Kleiner Wasserfall" (in English "Small Waterfall"), and 20·log10(0.36)
  // = -8.87 as -8.9. The right column says "dto." because one description serves both ears.
  e.NaturklangNr = 9;
  e.NaturklangVolL = e.NaturklangVolR = 0.36f;
  e.MusikNr = 2;
  e.MusikVolL = e.MusikVolR = 0.1f;
}

// An entry's index is also its line number in the editor, counted from 0, and the tests use these
// numbers directly: 6 is the tone header, 36 the nature header, 39 and 47 the two descriptions.
// Inserting or removing a line shifts them all. Each row has five blanks, a label of 25 characters
// and two right-aligned columns of 20 with a blank before each, so L ends at column 51 and R at
// column 72.
const char* const kExpected[] = {
    "",
    "",
    "",
    "",
    "     ___________________________________________________________________",
    "",
    "     Tinnitus-Frequenz                            L                    R",
    "     ___________________________________________________________________",
    "     Frequenz [Hz]:                            4000                 6300",
    "     Pegel [dB] (0..1):                -10.5 (0.30)         -12.0 (0.25)",
    "     Vibratostärke:                            0.00                 0.50",
    "     Vibr.-Frequenz [Hz]:                      2.00                 4.25",
    "     Tremolostärke:                            0.00                 0.00",
    "     Trem.-Frequenz [Hz]:                      2.00                 2.00",
    "",
    "",
    "     ___________________________________________________________________",
    "",
    "     Tinnitus-Geräusch [dB]                       L                    R",
    "     ___________________________________________________________________",
    "     Zikade:                                    ---                  ---",
    "     Grille 1:                                  ---                  ---",
    "     Grille 2:                                  ---                  ---",
    "     Rosa Rauschen:                    -14.0 (0.20)         -14.0 (0.20)",
    "     Braunes Rauschen:                          ---                  ---",
    "     Weisses Rauschen:                          ---                  ---",
    "     LKW:                                       ---                  ---",
    "     Kühlschrank:                               ---                  ---",
    "     Bienenkolonie:                             ---                  ---",
    "     Elektrosirren:                             ---                  ---",
    "     Hohes Zwitschern:                          ---                  ---",
    "     Solarwind:                                 ---                  ---",
    "",
    "",
    "     ___________________________________________________________________",
    "",
    "     Naturklänge                                  L                    R",
    "     ___________________________________________________________________",
    "     Pegel [dB] (0..1):                 -8.9 (0.36)          -8.9 (0.36)",
    "     Beschreibung:               Kleiner Wasserfall                 dto.",
    "",
    "",
    "     ___________________________________________________________________",
    "",
    "     Musik                                        L                    R",
    "     ___________________________________________________________________",
    "     Pegel [dB] (0..1):                -20.0 (0.10)         -20.0 (0.10)",
    "     Beschreibung:                        Mondklang                 dto.",
    "",
    "",
};

// The window with its save, print and font dialogs replaced by prepared answers, so no test waits
// for a person. The dialog functions hold `this`, so an object of this type must stay where it was
// made. Left alone, the save and print dialogs behave as if cancelled.
struct Window : test::FakeWindow {
  std::vector<std::optional<std::string>> saveAnswers;  // what the save dialog answers, in turn
  // Counts the askings, cancelled ones included, and is at the same time the index of the next
  // answer in saveAnswers.
  int saveAsked = 0;
  std::function<bool(QPrinter&)> printAnswer = [](QPrinter&) { return false; };
  std::optional<QFont> fontAnswer;

  // The base class has already built a window before the dialogs below are put into deps, which is
  // why restart() has to follow them.
  Window() : FakeWindow(knownSetting, true) {
    deps.printout.saveFileChooser = [this]() -> std::optional<std::string> {
      const std::size_t n = static_cast<std::size_t>(saveAsked++);
      // Once the answers are used up, the dialog counts as cancelled. A test that cancels first
      // and wants to answer later must therefore push a nullopt for the cancelled asking, or its
      // later answer lands on an index already passed.
      return n < saveAnswers.size() ? saveAnswers[n] : std::nullopt;
    };
    deps.printout.printDialog = [this](QPrinter& p) { return printAnswer(p); };
    deps.printout.fontChooser = [this](const QFont&) { return fontAnswer; };
    restart();  // the window again, with these dialogs
    EXPECT_TRUE(QTest::qWaitFor([this] { return test::LoadersDone(*form); }, 10000));
    // Cleared after the loaders are done, so that what they report at start is not counted;
    // several tests compare the message list as a whole.
    messages.texts.clear();
    form->show();
    form->PageControl1()->setCurrentIndex(9);
  }
  // Looked up through the form at each call and not stored, because restart() replaces the form.
  // The pointer must not be null, which the first test asserts.
  TEinstellungenForm& printout() { return *form->printoutWindow(); }
  // toPlainText puts one '\n' between paragraphs, so line n of this text is paragraph n of the
  // document.
  QString text() { return printout().Editor->toPlainText(); }
  // The print button pressed as assistive technology presses it.
  void pressPrint(const char* name) {
    // The name is the button's text in the current language, so it must change with it:
    // "Einstellung drucken" in German, "Print the setting" in English.
    test::Press(test::FindAccessible(*form, QAccessible::Button, QString::fromUtf8(name)));
  }
  // Looks the action up by its object name, which stays the same when the language changes the
  // menu's texts.
  QAction& item(const char* name) { return test::Child<QAction>(printout(), name); }
};

// The 50 entries get 49 newlines from join and one more at the end, so the printout closes with an
// empty 51st line.
QString expectedText() {
  QStringList lines;
  for (const char* l : kExpected) lines << QString::fromUtf8(l);
  return lines.join('\n') + '\n';
}

// Checks the hidden window, the German text as a whole, the menus' starting state, and then the
// same printout in English.
TEST(Printout, ShowsTheGridsLineByLineInTheSettingsLanguage) {
  Window w;
  ASSERT_NE(w.form->printoutWindow(), nullptr);  // made at start, hidden
  EXPECT_FALSE(w.printout().isVisible());
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  EXPECT_EQ(w.printout().windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(w.text(), expectedText());
  EXPECT_EQ(w.printout().windowTitle(), "Einstellungen");
  // The editor has to carry a name of its own, or a screen reader could not say what the text
  // field is.
  EXPECT_NE(test::FindAccessible(w.printout(), QAccessible::EditableText, "Einstellungen"), nullptr);
  EXPECT_EQ(test::Child<QMenu>(w.printout(), "File1").title(), "&Datei");
  EXPECT_EQ(w.item("Selectall1").text(), "Alles &Auswählen");
  EXPECT_EQ(w.item("Delete1").shortcut(), QKeySequence("Ctrl+D"));
  EXPECT_TRUE(w.item("Left1").isChecked());
  EXPECT_TRUE(w.item("Wordwrap1").isChecked());
  // The editor's font is fixed pitch, so the columns line up.
  EXPECT_TRUE(QFontInfo(w.printout().Editor->document()->defaultFont()).fixedPitch());
  // The window is application modal and blocks input to the main window while open, so it is
  // closed before the main window is used again.
  w.printout().close();

  // In English: the grids' English texts, English captions; each press replaces the text.
  w.form->session().einstellung.Sprache = 2;
  w.form->SpracheAnwenden();
  // The printout takes its lines from the overview's grids. They must be filled again after the
  // language change and before the button is pressed, or the old German texts would be printed.
  w.form->overviewPage()->PageControlEinstellungenShow();
  w.pressPrint("Print the setting");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  const QStringList lines = w.text().split('\n');
  // One more than the table has entries, for the empty line after the last newline. Being an
  // ASSERT, it also protects the fixed indexes below.
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(kExpected)) + 1);
  EXPECT_EQ(lines[6], "     Tinnitus frequency                           L                    R");
  EXPECT_EQ(lines[39], "     Description:                   Small Waterfall                 dto.");
  EXPECT_EQ(lines[47], "     Description:                       Moony Sound                 dto.");
  EXPECT_EQ(w.printout().windowTitle(), "Settings");
  EXPECT_EQ(test::Child<QMenu>(w.printout(), "Character1").title(), "&Format Charakters");
  EXPECT_EQ(w.item("Wordwrap1").text(), "&Wordwrap");
}

// A desktop where the names the table might ask for fall on a proportional face (Ghostscript's
// fonts make "Courier New" fall on one that is not fixed pitch to Qt; here the font substitution
// table does it, so every machine has that desktop): the table is shown in a face fixed in fact,
// its columns line up, and the saved file still names Courier New.
TEST(Printout, TheTableIsInAFaceFixedInFactWhereTheNamedFacesAreNot) {
  // An installed proportional family for the names to fall on.
  QString proportional;
  for (const QString& f : QFontDatabase::families())
    if (!QFontDatabase::isFixedPitch(f) && QFontInfo(QFont(f)).family() == f && !QFontInfo(QFont(f)).fixedPitch() &&
        QFontMetrics(QFont(f)).horizontalAdvance('i') != QFontMetrics(QFont(f)).horizontalAdvance('M')) {
      proportional = f;
      if (f == QStringLiteral("DejaVu Sans")) break;
    }
  ASSERT_FALSE(proportional.isEmpty());
  // Qt's font caches forget what they resolved when an application font comes or goes.
  auto forget = [] {
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
  };
  const QString systemFixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  const QStringList cases[] = {{QStringLiteral("Courier New")}, {QStringLiteral("Courier New"), systemFixed}};
  for (const QStringList& fallen : cases) {
    SCOPED_TRACE(fallen.join(", ").toStdString());
    for (const QString& name : fallen) QFont::insertSubstitution(name, proportional);
    forget();
    {
      Window w;
      w.pressPrint("Einstellung drucken");
      SV_TRY_VERIFY(w.printout().isVisible(), 2000);
      const QFont face = w.printout().Editor->document()->defaultFont();
      EXPECT_TRUE(QFontInfo(face).fixedPitch()) << QFontInfo(face).family().toStdString();
      const QFontMetrics m(face);
      EXPECT_EQ(m.horizontalAdvance(QStringLiteral("iiii")), m.horizontalAdvance(QStringLiteral("MMMM")));
      w.saveAnswers.push_back(w.dir.file("table.rtf"));
      w.printout().Saveas1Click();
      const auto rtf = test::ReadAll(w.dir.file("table.rtf"));
      EXPECT_NE(std::string(rtf.begin(), rtf.end()).find("\\fmodern\\fcharset0 Courier New;"), std::string::npos);
    }
    for (const QString& name : fallen) QFont::removeSubstitutions(name);
    forget();
  }
}

// Follows one file name through Save as, a cancelled dialog, a new printout, Save and a failed
// write. The steps build on each other: the name left by the last case is the one Save uses later.
TEST(Printout, SaveAsNamesTheFileAndSaveKeepsIt) {
  Window w;
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  struct Case {
    std::string chosen, written;
  };
  // ".rtf" is added unless the name already ends in exactly that. The comparison respects case, so
  // "upper.RTF" becomes "upper.RTF.rtf".
  const Case cases[] = {
      {"plain", "plain.rtf"},
      {"ready.rtf", "ready.rtf"},
      {"upper.RTF", "upper.RTF.rtf"},
  };
  for (const Case& c : cases) {
    w.saveAnswers.push_back(w.dir.file(c.chosen));
    w.printout().Saveas1Click();
    EXPECT_TRUE(std::filesystem::exists(w.dir.file(c.written))) << c.written;
    // Dateiname holds the whole path, the caption just the file name.
    EXPECT_EQ(w.printout().Dateiname, w.dir.file(c.written));
    EXPECT_EQ(w.printout().windowTitle().toStdString(), c.written);
  }
  // The file must exist under the extended name alone, not under the chosen one as well.
  EXPECT_FALSE(std::filesystem::exists(w.dir.file("upper.RTF")));
  EXPECT_FALSE(w.printout().Editor->document()->isModified());

  // A cancelled dialog changes nothing; Save writes to the name chosen before without asking,
  // also after a new printout.
  w.saveAnswers.push_back(std::nullopt);
  w.printout().Saveas1Click();
  // Three cases and the cancelled dialog make four. The nullopt pushed for the cancelled one keeps
  // the answer for the failing save further down at the right index.
  EXPECT_EQ(w.saveAsked, 4);
  EXPECT_EQ(w.printout().Dateiname, w.dir.file("upper.RTF.rtf"));
  w.printout().close();
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  // A new printout takes the neutral caption again although Dateiname still holds the earlier
  // file.
  EXPECT_EQ(w.printout().windowTitle(), "Einstellungen");
  // The file exists from the third case; with it removed, finding it again proves that Save wrote
  // it.
  std::filesystem::remove(w.dir.file("upper.RTF.rtf"));
  // Makes the document modified, so that the cleared flag after Save is a result of the save and
  // not the state before it.
  w.printout().Editor->insertPlainText("Notiz");
  EXPECT_TRUE(w.printout().Editor->document()->isModified());
  w.printout().Save1Click();
  EXPECT_EQ(w.saveAsked, 4);
  EXPECT_TRUE(std::filesystem::exists(w.dir.file("upper.RTF.rtf")));
  EXPECT_FALSE(w.printout().Editor->document()->isModified());
  // Nothing was reported up to here, so the single message expected below belongs to the failed
  // write.
  EXPECT_TRUE(w.messages.texts.empty());

  // A file that cannot be written is reported, and the document stays modified.
  w.saveAnswers.push_back(w.dir.file("no/such/folder/x"));
  // Modified before the failing save, since the point is that the flag survives it.
  w.printout().Editor->insertPlainText("!");
  w.printout().Saveas1Click();
  ASSERT_EQ(w.messages.texts.size(), 1u);
  // The message names the path with the suffix already added, and ends in a space.
  EXPECT_EQ(w.messages.texts[0], "Konnte nicht schreiben: " + w.dir.file("no/such/folder/x.rtf") + " ");
  EXPECT_TRUE(w.printout().Editor->document()->isModified());
}

// With no name chosen yet, Save goes the way of Save as. No answer is prepared, so the dialog
// counts as cancelled, and both the empty name and the caption must stay.
TEST(Printout, SaveBeforeSaveAsAsksForTheName) {
  Window w;
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  w.printout().Save1Click();  // the dialog is cancelled
  EXPECT_EQ(w.saveAsked, 1);
  EXPECT_EQ(w.printout().Dateiname, "");
  EXPECT_EQ(w.printout().windowTitle(), "Einstellungen");
}

// Runs LibreOffice headless on `file`, converting to `format`; the converted file's text.
std::string convertWithLibreOffice(const test::TempDir& dir, const std::string& file, const std::string& format,
                                   const std::string& extension) {
  // HOME points into the test's folder, which keeps LibreOffice's profile away from the user's
  // own. The quotes are needed for formats with blanks and brackets such as "txt:Text
  // (encoded):UTF8"; a path containing a single quote would break the command.
  const std::string command = "HOME='" + dir.file("lohome") + "' soffice --headless --convert-to '" + format +
                              "' --outdir '" + dir.file("lo") + "' '" + file + "' >/dev/null 2>&1";
  // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a function that
  // returns a value. After a failure the function goes on and returns an empty string if no file
  // was made.
  EXPECT_EQ(test::RunCommand(command), 0) << command;
  // The converter keeps the stem and changes the extension: druck.rtf with ".txt" is read from
  // lo/druck.txt.
  const std::filesystem::path out =
      std::filesystem::path(dir.file("lo")) / (std::filesystem::path(file).stem().string() + extension);
  std::ifstream in(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Formats three places in the editor, saves, and has LibreOffice convert the file twice: to plain
// text for the characters and blanks, and to flat XML for fonts and alignment.
TEST(Printout, RtfReadsBackInLibreOfficeWithTextAndFormatting) {
  Window w;
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  QTextEdit& editor = *w.printout().Editor;
  // Selects one line from its first to its last character without the paragraph's end, so
  // character formatting does not spill into the next line.
  const auto selectLine = [&](int line) {
    QTextCursor c(editor.document()->findBlockByNumber(line));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
  };
  // The nature header bold, italic, underlined and red, in a 14-point sans face, centred;
  // the music description right-aligned; a line of our own with characters beyond Latin-1.
  selectLine(36);
  w.fontAnswer = QFont("DejaVu Sans", 14);
  // The font dialog's answer is read when the action runs, so fontAnswer has to be set before it.
  w.item("Font1").trigger();
  QTextCharFormat strong;
  strong.setFontWeight(QFont::Bold);
  strong.setFontItalic(true);
  strong.setFontUnderline(true);
  strong.setForeground(QColor(200, 0, 0));
  // Merging changes just the properties set in `strong`, so the face and size chosen a moment ago
  // stay.
  editor.mergeCurrentCharFormat(strong);
  w.item("Center1").trigger();
  EXPECT_TRUE(w.item("Center1").isChecked());
  EXPECT_FALSE(w.item("Left1").isChecked());
  selectLine(47);
  w.item("Right1").trigger();
  // The end is the empty last line of the printout, so the inserted text becomes a line of its own
  // and leaves the table as it was.
  editor.moveCursor(QTextCursor::End);
  // Braces and the backslash are RTF's own control characters and must be escaped; the emoji lies
  // beyond 16 bits and takes two code units in a QString.
  editor.insertPlainText("Größe € ✓ {braces} \\ 😀");
  EXPECT_EQ(editor.document()->findBlockByNumber(36).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);

  w.saveAnswers.push_back(w.dir.file("druck"));
  w.printout().Saveas1Click();
  const std::string rtf = w.dir.file("druck.rtf");
  ASSERT_TRUE(std::filesystem::exists(rtf));

  // The same text, every space in place (LibreOffice writes a byte order mark).
  std::string text = convertWithLibreOffice(w.dir, rtf, "txt:Text (encoded):UTF8", ".txt");
  // The mark is three bytes in UTF-8; left in, it would make the first line differ.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  // Drops the newline after the last line, which would otherwise split off one more, empty line
  // than the editor shows.
  if (text.ends_with('\n')) text.pop_back();
  // LibreOffice reads a space in a proportional face as a sixth-of-an-em space and a space.
  const QStringList
      read = QString::fromStdString(text).replace(QStringLiteral("\u2006 "), QStringLiteral(" ")).split('\n'),
      shown = editor.toPlainText().split('\n');
  // The loop indexes both lists by the length of one, so unequal lengths have to stop the test
  // here.
  ASSERT_EQ(read.size(), shown.size());
  for (qsizetype i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].toStdString(), shown[i].toStdString()) << i;

  // The formatting, as LibreOffice's own document model has it.
  const QString fodt = QString::fromStdString(convertWithLibreOffice(w.dir, rtf, "fodt", ".fodt"));
  ASSERT_FALSE(fodt.isEmpty());
  // Text in this format refers to a style by name and the properties stand in the style's
  // definition, so each check goes from text to name to definition. The lazy match ends at the
  // first closing tag. An unknown name gives an empty string, which fails the checks that follow.
  const auto styleBody = [&](const QString& name) {
    const QRegularExpression re(
        "<style:style style:name=\"" + QRegularExpression::escape(name) + "\"[^>]*>(.*?)</style:style>",
        QRegularExpression::DotMatchesEverythingOption);
    return re.match(fodt).captured(1);
  };
  // No tag may stand between the span's opening and the word, so the name found is that of the
  // span directly around it and not of an earlier one.
  const QString header =
      QRegularExpression("<text:span text:style-name=\"([^\"]+)\">[^<]*Naturklänge").match(fodt).captured(1);
  ASSERT_FALSE(header.isEmpty()) << fodt.toStdString().substr(0, 4000);
  const QString h = styleBody(header);
  // The colour is the red set above in hexadecimal: 200 is c8, hence #c80000.
  for (const char* property :
       {"fo:font-weight=\"bold\"", "fo:font-style=\"italic\"", "style:text-underline-style=\"solid\"",
        "fo:color=\"#c80000\"", "fo:font-size=\"14pt\"", "style:font-name=\"DejaVu Sans\""})
    EXPECT_TRUE(h.contains(property)) << property << " in " << h.toStdString();
  // The style of the paragraph that holds `content`.
  const auto paragraphStyle = [&](const QString& content) {
    const QRegularExpression re("<text:p text:style-name=\"([^\"]+)\">(.*?)</text:p>",
                                QRegularExpression::DotMatchesEverythingOption);
    // Takes the first paragraph whose content has the text. With none, the empty name finds no
    // style and the expectation fails.
    for (auto it = re.globalMatch(fodt); it.hasNext();) {
      const auto m = it.next();
      if (m.captured(2).contains(content)) return m.captured(1);
    }
    return QString();
  };
  // The format says "end" and "start" where the menu says right and left.
  EXPECT_TRUE(styleBody(paragraphStyle("Naturklänge")).contains("fo:text-align=\"center\""));
  EXPECT_TRUE(styleBody(paragraphStyle("Mondklang")).contains("fo:text-align=\"end\""));
  EXPECT_TRUE(styleBody(paragraphStyle("Solarwind:")).contains("fo:text-align=\"start\""));
  // The body text keeps the fixed-pitch face at 10 points.
  EXPECT_TRUE(fodt.contains("fo:font-size=\"10pt\""));
}

// Prints through the real printer object into a PDF, reads the text back with its layout, and then
// tries a cancelled and a failing print.
TEST(Printout, PrintsToAPdfWithTheSettingsLines) {
  Window w;
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  const std::string pdf = w.dir.file("druck.pdf");
  QString docName = "unset";
  // Stands in for a user who picks PDF output and confirms: it sets up the printer it is handed,
  // and true means print.
  w.printAnswer = [&](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    return true;
  };
  // Set directly, without saving, since the check is that the print job takes its name from here,
  // folder included.
  w.printout().Dateiname = "/tmp/archiv/einstellung.rtf";
  w.item("Print1").trigger();
  EXPECT_EQ(w.printout().printer().docName(), "/tmp/archiv/einstellung.rtf");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::string text;
  // "-layout" keeps the columns' positions, which the comparison below depends on; the final "-"
  // sends the text to standard output.
  ASSERT_EQ(test::RunCommand("pdftotext -layout '" + pdf + "' -", &text), 0);
  for (const char* line : {"Kleiner Wasserfall", "Rosa Rauschen:", "-14.0 (0.20)", "Trem.-Frequenz [Hz]:", "4000",
                           "Mondklang", "Tinnitus-Geräusch [dB]"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  // Columns line up on paper as on the screen: the two level columns end where "R" ends.
  const QStringList lines = QString::fromStdString(text).split('\n');
  // Both hold the position just after the last character: one past "R", and 12 past the start of
  // "-12.0 (0.25)", which is 12 characters long.
  qsizetype rEnd = -1, levelEnd = -1;
  for (const QString& l : lines) {
    if (l.contains("Tinnitus-Frequenz")) rEnd = l.indexOf('R') + 1;
    // The nature and music blocks have the same label, so the right ear's value picks out the
    // tone's line.
    if (l.contains("Pegel [dB] (0..1):") && l.contains("-12.0 (0.25)")) levelEnd = l.indexOf("-12.0 (0.25)") + 12;
  }
  // Needed beside the comparison: if neither line were found, both would be -1 and count as equal.
  EXPECT_GT(rEnd, 0);
  EXPECT_EQ(rEnd, levelEnd);
  EXPECT_TRUE(w.messages.texts.empty());

  // A cancelled print dialog prints nothing; a printer that fails is reported.
  std::filesystem::remove(pdf);
  w.printAnswer = [](QPrinter&) { return false; };
  w.item("Print1").trigger();
  EXPECT_FALSE(std::filesystem::exists(pdf));
  // Confirms the dialog but names a file in a folder that does not exist, so the print itself
  // fails.
  w.printAnswer = [&](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(w.dir.file("no/such/folder/x.pdf")));
    return true;
  };
  w.item("Print1").trigger();
  // Compares the whole list, so the cancelled print before must have left no message either.
  EXPECT_EQ(w.messages.texts, std::vector<std::string>{"Das Drucken ist fehlgeschlagen."});
}

// Word wrap and the horizontal scroll bar go together: without wrapping the bar is shown, with it
// the bar is off. Triggering twice returns to the starting state.
TEST(Printout, EditingCommands) {
  Window w;
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  QTextEdit& editor = *w.printout().Editor;
  w.item("Wordwrap1").trigger();
  EXPECT_EQ(editor.lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_FALSE(w.item("Wordwrap1").isChecked());
  EXPECT_EQ(editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  w.item("Wordwrap1").trigger();
  EXPECT_EQ(editor.lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_TRUE(w.item("Wordwrap1").isChecked());
  EXPECT_EQ(editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  // Select all, then Ctrl+D deletes the selection.
  w.item("Selectall1").trigger();
  // characterCount includes the document's final paragraph mark, which cannot be selected, hence
  // one less.
  EXPECT_EQ(editor.textCursor().selectedText().size(), editor.document()->characterCount() - 1);
  w.printout().activateWindow();
  // A shortcut reaches its action just in the active window, so the test waits for activation
  // before it sets the focus and sends the key.
  SV_TRY_VERIFY(QApplication::activeWindow() == &w.printout(), 2000);
  editor.setFocus();
  QTest::keyClick(&editor, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(editor.toPlainText(), "");
  w.item("Close1").trigger();
  EXPECT_FALSE(w.printout().isVisible());
}

// Formatting pasted at the end of one printout does not carry over into the next, and the
// alignment menu shows the alignment in force.
TEST(Printout, ANewPrintoutStartsFromThePlainFormat) {
  Window w;
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  QTextEdit& editor = *w.printout().Editor;
  editor.moveCursor(QTextCursor::End);
  editor.textCursor().insertHtml("<b><span style='color:#c80000'>pasted</span></b>");
  // Aligns the last paragraph, where the cursor stands after the paste; the next printout has to
  // undo this as well as the pasted text and its format.
  w.item("Right1").trigger();
  w.printout().close();
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  EXPECT_EQ(w.text(), expectedText());
  for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << b.text().toStdString();
    // A fragment is a run of text in one character format; empty lines have none, so for them the
    // alignment is the whole check.
    for (auto f = b.begin(); !f.atEnd(); ++f) {
      const QTextCharFormat format = f.fragment().charFormat();
      EXPECT_NE(format.fontWeight(), QFont::Bold) << b.text().toStdString();
      // The colour must not be set at all; a brush left behind in plain black would fail too.
      EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush)) << b.text().toStdString();
    }
  }
  editor.moveCursor(QTextCursor::End);
  // The format for text typed next is kept apart from that of the existing text, so it is checked
  // at the end, where the red paste stood.
  EXPECT_FALSE(editor.currentCharFormat().hasProperty(QTextFormat::ForegroundBrush));
  EXPECT_TRUE(w.item("Left1").isChecked());
  EXPECT_FALSE(w.item("Right1").isChecked());
  // Moving into a paragraph aligned otherwise shows its alignment in the menu.
  w.item("Center1").trigger();
  // Center1 changed the last paragraph alone, so the menu must go back to left at the start and to
  // centred again at the end.
  editor.moveCursor(QTextCursor::Start);
  EXPECT_TRUE(w.item("Left1").isChecked());
  EXPECT_FALSE(w.item("Center1").isChecked());
  editor.moveCursor(QTextCursor::End);
  EXPECT_TRUE(w.item("Center1").isChecked());
}

// The window restored from minimised (a show event from the window system) keeps the file
// name as its caption; the program's own showing sets the caption anew.
TEST(Printout, TheFileNameCaptionSurvivesARestoredWindow) {
  Window w;
  w.saveAnswers = {w.dir.file("mine")};
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  w.item("Saveas1").trigger();
  ASSERT_EQ(w.printout().windowTitle(), "mine.rtf");
  // Delivered as the window system delivers it (sendEvent would clear the flag).
  QShowEvent restored;
  // The spontaneous flag marks an event from the window system and is what sets this apart from
  // the program's own show().
  QSpontaneKeyEvent::setSpontaneous(&restored);
  // event() is public in QObject but protected in QWidget; through the base reference the call is
  // allowed and, being virtual, still reaches the window's own handler.
  static_cast<QObject&>(w.printout()).event(&restored);
  EXPECT_EQ(w.printout().windowTitle(), "mine.rtf");
  w.printout().close();
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  EXPECT_EQ(w.printout().windowTitle(), "Einstellungen");
}

// With the notch on, one more block of the grids' shape says where it sits.
TEST(Printout, TheNotchHasABlockOnlyWhenItIsOn) {
  Window w;
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  EXPECT_EQ(w.text(), expectedText());  // off: as always
  w.printout().close();
  // Written straight into the record without filling the overview's grids again. The tone block is
  // therefore still expected with 4000 Hz, while the notch block shows the new 1000 Hz; the right
  // ear keeps 6300 Hz from the known setting.
  w.form->session().einstellung.KerbModus = 1;
  w.form->session().einstellung.KerbBreite = 0.25f;
  w.form->session().einstellung.TinnFreqL = 1000;
  w.pressPrint("Einstellung drucken");
  SV_TRY_VERIFY(w.printout().isVisible(), 2000);
  const QString block = QStringLiteral(
      "     ___________________________________________________________________\n"
      "\n"
      "     Kerbfilter                                   L                    R\n"
      "     ___________________________________________________________________\n"
      "     Frequenz:                              1000 Hz              6300 Hz\n"
      "     Breite:                           0.25 Oktaven                 dto.\n"
      "\n\n");
  // The block follows the unchanged text directly, since that already ends in a newline, and
  // closes with two blank lines like the blocks before it.
  EXPECT_EQ(w.text(), expectedText() + block);
}

}  // namespace
}  // namespace sv
