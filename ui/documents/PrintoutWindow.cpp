/*
 * Shows a ready-made text in an editor window whose menus let the user edit, align, save and print
 * it. The table kMenu drives the menus: the constructor builds them from it and connects the
 * handlers, and FormShow fills in the captions for AnzeigeSprache, finding menus and actions by
 * object name. present loads a new text in plain formatting and shows the window. On saving, RtfOf
 * turns the editor's document into paragraphs and runs, RtfText makes RTF of them, and the result
 * goes to Dateiname. Printing and page setup share one QPrinter, and PrintoutDeps can replace the
 * save, print, setup and font dialogs.
 */
#include "ui/documents/PrintoutWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QScreen>
#include <QTextBlock>
#include <QVBoxLayout>
#include <map>

#include "core/FileIo.h"

namespace sv {

namespace {

// The window has a language of its own: that of the setting it shows.
constexpr text::Zweisprachig kTitel{"Einstellungen", "Settings"};
constexpr text::Zweisprachig kSpeichernUnter{"Speichern unter", "Save as"};

// The length is passed along, so the view need not end in a zero byte.
QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The text colour as 0xRRGGBB: red 0x1c, green 0x2a, blue 0x33 give 0x1c2a33.
uint32_t rgbOf(const QTextCharFormat& f) {
  // Text whose colour was never set carries no brush; it counts as black.
  if (f.foreground().style() == Qt::NoBrush) return 0x000000;
  const QColor c = f.foreground().color();
  return static_cast<uint32_t>(c.red()) << 16 | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue());
}

// The face the file names for the table: what a word processor elsewhere has.
constexpr char kFileTableFace[] = "Courier New";

// Fixed pitch in fact: the face found says so, and a narrow letter is as wide as a broad one.
bool FixedInFact(const QFont& font) {
  const QFontMetrics m(font);
  return QFontInfo(font).fixedPitch() && m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('M'));
}

QString familyOf(const QFont& font) { return font.families().isEmpty() ? font.family() : font.families().first(); }

// Turns one stretch of equally formatted text into a run for the RTF writer. `documentFont` has
// two uses: it fills in what the format leaves open, and its family marks the text that belongs to
// the table.
RtfRun runOf(const QTextCharFormat& format, const QFont& documentFont, const QString& text) {
  // What the fragment does not set comes from the document's font.
  const QFont font = format.font().resolve(documentFont);
  RtfRun run;
  const QString family = familyOf(font);
  // The table's face, whichever fixed face shows it here, is Courier New in the file.
  const bool table = family == familyOf(documentFont);
  run.family = table ? std::string(kFileTableFace) : family.toStdString();
  run.fixedPitch = table || QFontInfo(font).fixedPitch();
  // A font sized in pixels reports a point size of -1; 10 points stand in for it, the size
  // editorFont sets.
  run.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
  // RTF runs know only bold or not: weights from Bold upwards count as bold, DemiBold does not.
  run.bold = font.weight() >= QFont::Bold;
  run.italic = font.italic();
  run.underline = font.underline();
  run.colour = rgbOf(format);
  QString t = text;
  // A line break inside a paragraph is U+2028 in Qt's text; the run carries it as a plain newline.
  t.replace(QChar::LineSeparator, QLatin1Char('\n'));
  run.text = t.toStdString();
  return run;
}

// The value is a set of flags, so each is tested by itself; with none of the three set, the
// paragraph is left-aligned.
RtfAlign alignOf(Qt::Alignment a) {
  if (a & Qt::AlignRight) return RtfAlign::Right;
  if (a & Qt::AlignHCenter) return RtfAlign::Center;
  if (a & Qt::AlignJustify) return RtfAlign::Justify;
  return RtfAlign::Left;
}

QFont editorFont() {
  // The desktop's fixed-pitch face, checked: a name asked for ("Courier New") can fall on a face
  // that only resembles it, and a proportional one breaks the table's columns. Failing that, the
  // first installed family that is fixed in fact.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(10);
  if (FixedInFact(font)) return font;
  // The database's own word is only a first sieve; each candidate keeps the size and hints set
  // above and must still pass the measurement.
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isFixedPitch(family)) continue;
    QFont candidate = font;
    candidate.setFamilies({family});
    if (FixedInFact(candidate)) return candidate;
  }
  // No installed family passed: the desktop's face is used all the same, and columns may then not
  // line up.
  return font;
}

}  // namespace

// Each text block becomes one paragraph and each fragment one run, in document order. The default
// font serves as base, which is why the constructor gives the document the same font as the
// editor.
RtfDocument RtfOf(const QTextDocument& document) {
  RtfDocument out;
  const QFont base = document.defaultFont();
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
    RtfParagraph p;
    p.align = alignOf(b.blockFormat().alignment());
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.isValid()) p.runs.push_back(runOf(f.charFormat(), base, f.text()));
    }
    // An empty line keeps its font, so it has the height it has on the screen.
    if (p.runs.empty()) p.runs.push_back(runOf(b.charFormat(), base, QString()));
    out.paragraphs.push_back(std::move(p));
  }
  return out;
}

// The menus: the top-level menus have no parent; separators no captions.
struct TEinstellungenForm::MenuRow {
  // The object name, by which action() and FormShow find the entry again.
  const char* name;
  // The name of the top-level row this entry belongs to; null for a top-level menu itself.
  const char* menu;
  text::Zweisprachig caption;  // empty: a separator
  const char* shortcut;
  // Null for menus and separators, which are then not connected.
  void (TEinstellungenForm::*handler)();
  bool checkable;
};

// The order here is the order on the screen. A top-level row must stand before its entries,
// because the constructor looks the parent up among the menus already made.
const TEinstellungenForm::MenuRow TEinstellungenForm::kMenu[] = {
    {"File1", nullptr, {"&Datei", "&File"}, nullptr, nullptr, false},
    {"Close1", "File1", {"&Schliessen", "&Close"}, nullptr, &TEinstellungenForm::Close1Click, false},
    {"Save1", "File1", {"&Speichern", "&Save"}, nullptr, &TEinstellungenForm::Save1Click, false},
    {"Saveas1", "File1", {"Speichern &als...", "Save &as..."}, nullptr, &TEinstellungenForm::Saveas1Click, false},
    {"Print1", "File1", {"&Drucken", "&Print"}, nullptr, &TEinstellungenForm::Print1Click, false},
    {"Printersetup1",
     "File1",
     {"Drucker Einstellungen...", "Printer settings..."},
     nullptr,
     &TEinstellungenForm::Printersetup1Click,
     false},
    {"N2", "File1", {}, nullptr, nullptr, false},
    {"Edit1", nullptr, {"&Editieren", "&Edit"}, nullptr, nullptr, false},
    {"Cut1", "Edit1", {"Aus&schneiden", "C&ut"}, "Ctrl+X", &TEinstellungenForm::Cut1Click, false},
    {"Copy1", "Edit1", {"&Kopieren", "&Copy"}, "Ctrl+C", &TEinstellungenForm::Copy1Click, false},
    {"Paste1", "Edit1", {"&Einfügen", "&Paste"}, "Ctrl+V", &TEinstellungenForm::Paste1Click, false},
    {"Delete1", "Edit1", {"Lösch&en", "&Delete"}, "Ctrl+D", &TEinstellungenForm::Delete1Click, false},
    {"N3", "Edit1", {}, nullptr, nullptr, false},
    {"Selectall1", "Edit1", {"Alles &Auswählen", "&Select all"}, "Ctrl+A", &TEinstellungenForm::Selectall1Click, false},
    {"Character1", nullptr, {"&Format Zeichen", "&Format Charakters"}, nullptr, nullptr, false},
    {"Left1", "Character1", {"&Links Zentriert", "&Left centered"}, nullptr, &TEinstellungenForm::Left1Click, true},
    {"Right1", "Character1", {"&Rechts Zentriert", "&Right centered"}, nullptr, &TEinstellungenForm::Right1Click, true},
    {"Center1", "Character1", {"&Zentriert", "&Centered"}, nullptr, &TEinstellungenForm::Center1Click, true},
    {"N4", "Character1", {}, nullptr, nullptr, false},
    {"Wordwrap1", "Character1", {"&Zeilen Umbruch", "&Wordwrap"}, nullptr, &TEinstellungenForm::Wordwrap1Click, true},
    {"N5", "Character1", {}, nullptr, nullptr, false},
    {"Font1", "Character1", {"&Schriftart...", "&Font"}, nullptr, &TEinstellungenForm::Font1Click, false},
};

// Only a reference to `meldungen` is kept, so it must outlive the window.
TEinstellungenForm::TEinstellungenForm(QWidget* owner, Meldungen& meldungen, PrintoutDeps deps)
    : QWidget(owner, Qt::Window), m_meldungen(meldungen), m_deps(std::move(deps)) {
  setObjectName("EinstellungenForm");
  setWindowModality(Qt::ApplicationModal);
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  std::map<std::string, QMenu*> menus;
  for (const MenuRow& row : kMenu) {
    if (!row.menu) {
      QMenu* m = MainMenu1->addMenu(QString());
      m->setObjectName(row.name);
      m->menuAction()->setObjectName(QString::fromLatin1(row.name) + "Item");
      menus[row.name] = m;
      continue;
    }
    // at() throws when no earlier row has that name, so a misspelt parent shows at once.
    QMenu* m = menus.at(row.menu);
    // Actions start without text; FormShow at the end of the constructor gives them their
    // captions.
    QAction* a = row.caption.deutsch.empty() ? m->addSeparator() : m->addAction(QString());
    a->setObjectName(row.name);
    if (row.shortcut) {
      a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
      a->setShortcutContext(Qt::WindowShortcut);
    }
    a->setCheckable(row.checkable);
    // The handler's pointer is copied into the lambda. Ticking an action from code emits no
    // triggered signal, so setChecked elsewhere never runs a handler.
    if (row.handler) connect(a, &QAction::triggered, this, [this, handler = row.handler] { (this->*handler)(); });
  }

  Editor = new QTextEdit(this);
  Editor->setObjectName("Editor");
  Editor->setFrameShape(QFrame::NoFrame);
  Editor->setFont(editorFont());
  // runOf compares families with this default font to recognise the table's text.
  Editor->document()->setDefaultFont(editorFont());
  Editor->setAcceptRichText(true);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The selection stays visible when the editor has no focus.
  QPalette pal = Editor->palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  Editor->setPalette(pal);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(Editor);

  action("Left1")->setChecked(true);
  // The alignment menu shows the alignment of the paragraph the cursor is in.
  connect(Editor, &QTextEdit::cursorPositionChanged, this, &TEinstellungenForm::alignmentMenuFromCursor);
  // This ticks Wordwrap1, so it must come after the menus are built.
  setWordWrap(true);
  resize(731, 262 + MainMenu1->sizeHint().height());
  FormShow();
}

TEinstellungenForm::~TEinstellungenForm() = default;

// Searches all descendants, as the actions belong to the menus. An unknown name gives null, which
// the callers do not test for: names passed here must be in kMenu.
QAction* TEinstellungenForm::action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

void TEinstellungenForm::present(const std::string& printout, int sprache) {
  Editor->clear();
  // clear() keeps the cursor's formats: a new printout starts from the plain ones, left-aligned.
  QTextCursor cursor = Editor->textCursor();
  cursor.setBlockFormat(QTextBlockFormat());
  cursor.setBlockCharFormat(QTextCharFormat());
  Editor->setTextCursor(cursor);
  Editor->setCurrentCharFormat(QTextCharFormat());
  Editor->setCurrentFont(editorFont());
  // Sets the alignment and the menu's tick together, before any text is inserted.
  ausrichten("Left1", Qt::AlignLeft);
  // Inserted text takes the current character format, so the resets above have to come first.
  Editor->insertPlainText(QString::fromStdString(printout));
  Editor->moveCursor(QTextCursor::Start);
  // Inserting marks the document as modified; the mark is cleared only afterwards.
  Editor->document()->setModified(false);
  // Must be set before FormShow runs, which reads it for the title and the captions.
  AnzeigeSprache = sprache;
  if (const QScreen* s = screen()) move(s->availableGeometry().topLeft());
  // show() on a visible window brings no show event, so the captions are renewed here; for a
  // hidden window showEvent does it.
  if (isVisible()) FormShow();
  show();
  raise();
  activateWindow();
}

void TEinstellungenForm::keyPressEvent(QKeyEvent* e) {
  // Escape closes the window, as "Schliessen" does; the editor leaves the key to it.
  if (e->key() == Qt::Key_Escape && !(e->modifiers() & ~Qt::KeypadModifier))
    Close1Click();
  else
    QWidget::keyPressEvent(e);
}

void TEinstellungenForm::showEvent(QShowEvent* e) {
  // The program's own showing only: a window restored from minimised keeps its caption
  // (the file name after "Speichern unter").
  if (!e->spontaneous()) FormShow();
  QWidget::showEvent(e);
}

// Exactly one of the three entries ends up ticked. Justified text has no entry of its own and
// shows as Left1.
void TEinstellungenForm::alignmentMenuFromCursor() {
  const Qt::Alignment a = Editor->alignment() & Qt::AlignHorizontal_Mask;
  action("Left1")->setChecked(!(a & (Qt::AlignRight | Qt::AlignHCenter)));
  action("Right1")->setChecked((a & Qt::AlignRight) != 0);
  action("Center1")->setChecked((a & Qt::AlignHCenter) != 0);
}

// Puts title and captions into the current language; it can run any number of times. The title
// goes back to the general one, replacing a file name that Saveas1Click put there.
void TEinstellungenForm::FormShow() {
  setWindowTitle(qt(kTitel.in(AnzeigeSprache)));
  // A screen reader names the editor as the window is named.
  Editor->setAccessibleName(windowTitle());
  for (const MenuRow& row : kMenu) {
    if (row.caption.deutsch.empty()) continue;
    const QString caption = qt(row.caption.in(AnzeigeSprache));
    if (!row.menu)
      findChild<QMenu*>(QString::fromLatin1(row.name))->setTitle(caption);
    else
      action(row.name)->setText(caption);
  }
}

// Without a file name the work passes to Saveas1Click, which calls back here once Dateiname is
// filled, so the two cannot call each other endlessly.
void TEinstellungenForm::Save1Click() {
  if (Dateiname.empty()) {
    Saveas1Click();
    return;
  }
  const std::string rtf = RtfText(RtfOf(*Editor->document()));
  // After a failed write the user is told and the document stays marked as modified.
  if (!WriteFileAtomically(Dateiname, reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size())) {
    m_meldungen.zeigen(mitPfad(text::kCouldNotWritePath.in(AnzeigeSprache), Dateiname));
    return;
  }
  Editor->document()->setModified(false);
}

void TEinstellungenForm::Saveas1Click() {
  std::optional<std::string> name;
  if (m_deps.saveFileChooser) {
    name = m_deps.saveFileChooser();
  } else {
    const QString file = QFileDialog::getSaveFileName(
        this, qt(kSpeichernUnter.in(AnzeigeSprache)),
        Dateiname.empty() ? startFolder : QString::fromStdString(Dateiname), QStringLiteral("Einstellungen (*.rtf)"));
    if (!file.isEmpty()) name = file.toStdString();
  }
  // A cancelled dialog leaves the earlier file name and the caption as they were.
  if (!name || name->empty()) return;
  Dateiname = *name;
  // "table" becomes "table.rtf", and "table.txt" becomes "table.txt.rtf".
  if (!Dateiname.ends_with(".rtf")) Dateiname += ".rtf";
  setWindowTitle(QFileInfo(QString::fromStdString(Dateiname)).fileName());
  Save1Click();
}

QPrinter& TEinstellungenForm::printer() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The same printer is handed out each time, so what the user sets in the page setup holds for
  // later printing.
  return *m_printer;
}

void TEinstellungenForm::Print1Click() {
  QPrinter& printer = this->printer();
  const bool go =
      m_deps.printDialog ? m_deps.printDialog(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
  if (!go) return;
  // Empty until a file name has been chosen.
  printer.setDocName(QString::fromStdString(Dateiname));
  Editor->print(&printer);
  // The outcome is read from the printer's state, since print() returns nothing.
  if (printer.printerState() == QPrinter::Error) {
    printer.abort();
    m_meldungen.zeigen(text::kMeldungDruckfehler.in(AnzeigeSprache));
  }
}

void TEinstellungenForm::Printersetup1Click() {
  if (m_deps.printerSetup)
    m_deps.printerSetup(printer());
  else
    QPageSetupDialog(&printer(), this).exec();
}

// textCursor() returns a copy, but removing through it changes the document itself. Without a
// selection nothing happens, and the clipboard is left alone.
void TEinstellungenForm::Delete1Click() { Editor->textCursor().removeSelectedText(); }

// `item` must be one of the three names below. A click on a checkable action has already flipped
// its tick, so all are cleared and the right one set; choosing the ticked entry again keeps it
// ticked.
void TEinstellungenForm::ausrichten(const char* item, Qt::Alignment alignment) {
  for (const char* name : {"Left1", "Right1", "Center1"}) action(name)->setChecked(false);
  action(item)->setChecked(true);
  Editor->setAlignment(alignment);
}

// Keeps wrap mode, horizontal scroll bar and menu tick in step: wrapped lines fit the window and
// need no bar, unwrapped ones may run past its edge.
void TEinstellungenForm::setWordWrap(bool on) {
  Editor->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  Editor->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  action("Wordwrap1")->setChecked(on);
}

// Asks the editor rather than the menu's tick, which the click has already flipped.
void TEinstellungenForm::Wordwrap1Click() { setWordWrap(Editor->lineWrapMode() == QTextEdit::NoWrap); }

void TEinstellungenForm::Font1Click() {
  const QFont current = Editor->currentFont();
  std::optional<QFont> chosen;
  if (m_deps.fontChooser) {
    chosen = m_deps.fontChooser(current);
  } else {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, current, this);
    if (ok) chosen = f;
  }
  // Applies to the selection, or without one to what is typed next. Text given another family than
  // the document's is saved under that family's name.
  if (chosen) Editor->setCurrentFont(*chosen);
}

}  // namespace sv
