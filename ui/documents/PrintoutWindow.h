// The printout window: the overview's grids as a text table in a small rich-text editor
// that saves RTF files and prints.
#pragma once

#include <QFont>
#include <QMenuBar>
#include <QPrinter>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Meldungen.h"
#include "core/Rtf.h"

class QTextDocument;

namespace sv {

// The dialogs the window asks; tests replace them. Empty members: the real dialogs.
struct PrintoutDeps {
  std::function<std::optional<std::string>()> saveFileChooser;
  std::function<bool(QPrinter&)> printDialog;
  std::function<void(QPrinter&)> printerSetup;
  std::function<std::optional<QFont>(const QFont&)> fontChooser;
};

// The document as the RTF writer takes it: paragraphs with their alignment, fragments with
// their character format.
RtfDocument RtfOf(const QTextDocument& document);

class TEinstellungenForm : public QWidget {
  Q_OBJECT
 public:
  TEinstellungenForm(QWidget* owner, Meldungen& meldungen, PrintoutDeps deps = {});
  ~TEinstellungenForm() override;

  // Replaces the editor's text with `printout` and shows the window, modal to the
  // application, in the language `sprache`.
  void present(const std::string& printout, int sprache);

  void FormShow();
  void Close1Click() { close(); }
  void Save1Click();
  void Saveas1Click();
  void Print1Click();
  void Printersetup1Click();
  void Cut1Click() { Editor->cut(); }
  void Copy1Click() { Editor->copy(); }
  void Paste1Click() { Editor->paste(); }
  void Delete1Click();
  void Selectall1Click() { Editor->selectAll(); }
  void Left1Click() { ausrichten("Left1", Qt::AlignLeft); }
  void Right1Click() { ausrichten("Right1", Qt::AlignRight); }
  void Center1Click() { ausrichten("Center1", Qt::AlignHCenter); }
  void Wordwrap1Click();
  void Font1Click();

  QTextEdit* Editor = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  std::string Dateiname;       // the file Save writes; kept for the window's whole life
  int32_t AnzeigeSprache = 1;  // 1 German, 2 English
  QString startFolder;         // where Save as starts while no file is chosen
  // Made on first use: the print system's plug-in loads only when the user prints.
  QPrinter& printer();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  struct MenuRow;
  static const MenuRow kMenu[];
  QAction* action(const char* name) const;
  void ausrichten(const char* item, Qt::Alignment alignment);
  void alignmentMenuFromCursor();
  void setWordWrap(bool on);

  Meldungen& m_meldungen;
  PrintoutDeps m_deps;
  std::unique_ptr<QPrinter> m_printer;
};

}  // namespace sv
