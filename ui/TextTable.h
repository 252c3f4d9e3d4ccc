// The interface texts in German and English: one table of (control, property, German,
// English) and the message fields, applied to the window in one pass.
#pragma once

#include <QStringList>
#include <QWidget>
#include <span>
#include <string>

namespace sv {

// Cell: a fixed cell (row 0 or column 0) of an overview grid. DialogTitle: the title a
// file dialog of the window is opened with. Item: entry `row` of a choice list. Format:
// what a control's changing text is made from (its "format" property, %1, %2, ...). Name:
// the short name assistive technology says for a control without a caption.
enum class TextProperty { Caption, Hint, Cell, DialogTitle, Item, Format, Name };

struct InterfaceText {
  const char* control;  // objectName
  TextProperty property;
  const char* deutsch;
  const char* english;
  int row = 0, column = 0;  // of a Cell
};

std::span<const InterfaceText> InterfaceTexts();

// The text of a control's Format row `row` in the language applied last.
QString FormatText(const QWidget* control, int row = 0);
// The same from the table alone, in the language `sprache` (what is written without a window).
QString FormatTextIn(const char* control, int row, int sprache);

// The five message texts the window shows, filled with the other texts.
struct Meldungstexte {
  std::string MeldungZeitdauer, MeldungErstExport, MeldungEinfuehrung, MeldungMusikPegel, MeldungWavFormat;
};

// Writes every text of the table in the language `sprache` (2 English, otherwise German)
// into the controls below `window`: captions as label, button, group box or tab texts,
// hints as tool tips and accessible descriptions. Returns the names of controls the table
// names but the window lacks.
QStringList ApplyTexts(QWidget* window, int sprache, Meldungstexte* meldungen = nullptr);
// The same for one control made after the window's texts were applied.
void ApplyControlTexts(QWidget* control, int sprache);

// The file dialogs' titles live in small objects of these names below the window, so the
// dialog made when needed opens with the title of the current language.
inline constexpr const char* kFileDialogs[] = {"SaveDialogEinstellung", "OpenDialogEinstellung", "SaveDialogExport",
                                               "SaveDialogProgramm", "OpenDialogProgramm"};
void MakeDialogTitleHolders(QWidget* window);
QString DialogTitle(const QObject* window, const char* dialog);

}  // namespace sv
