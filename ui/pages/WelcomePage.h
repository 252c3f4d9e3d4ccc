#pragma once

#include <QComboBox>
#include <QToolButton>
#include <vector>

#include "ui/documents/DocumentViewer.h"
#include "ui/kit/LabelButton.h"
#include "ui/pages/Page.h"

namespace sv {

// The window sizes the screen has room for as the choices of `box` (100 % always, the stored one
// too), the stored one chosen.
void OfferWindowSizes(QComboBox& box, const QWidget& window, const std::string& configFile);

// Page 0: the welcome page. "Start" passes the introduction gate, "Bedienung" and
// "Einführung" open the documents ("Einführung" opens the gate), "Aktuelles
// Tinnitusprofil" shows the overview and reads the start-up setting again, and the contact
// label opens the mail program.
class WelcomePage : public Page {
  Q_OBJECT
 public:
  explicit WelcomePage(PageContext& ctx);
  bool hasShowHandler() const override { return true; }  // the focus step only
  const std::vector<LabelButton>& labelButtons() const { return m_buttons; }

  // The document of `stem` ("Manual", "Intro") in the language of the setting:
  // Sonaveil_<stem>_<de|en>.pdf, at `pdfPage` when it is past the first. Without a PDF viewer
  // the program shows it itself; a missing file gets the failure message.
  // `chapter`: the window's page whose chapter `pdfPage` is (-1: none).
  void openDocument(const char* stem, int pdfPage = 1, int chapter = -1);
  // F1: the manual in the language in force, at the chapter of the page `pageIndex`.
  void openManualAt(int pageIndex);
  void LabelQUORVELDEClick();
  // The language button: German to English and back.
  void KnopfSeite1SpracheClick();
  void textsApplied(int sprache) override;
  // The window size chosen (100, 125, 150 or 200 %): stored in the user's preferences and
  // used from the next start.
  void sizeChosen(int percent);

 private:
  bool open(const std::string& url);
  bool showInside(const QString& pdf, int page, int chapter = -1);

  std::vector<LabelButton> m_buttons;
  QToolButton* m_language = nullptr;
  QComboBox* m_size = nullptr;
  DocumentViewer* m_viewer = nullptr;  // the documents when no PDF viewer can be started
};

}  // namespace sv
