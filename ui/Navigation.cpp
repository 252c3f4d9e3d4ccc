/*
 * Builds the navigation buttons of single pages from one table and lets three headings act as one
 * of those buttons. BuildNavigation picks the rows of the asked page and gives each button an
 * action that hands the row's target to showPage. WireLeftEarHeadings looks up a finished page 2
 * button by name, so that page has to be built first or the headings stay unwired.
 */
#include "ui/Navigation.h"

namespace sv {

const std::vector<NavButton>& NavigationTable() {
  static const std::vector<NavButton> rows = {
      {2, "TFLinksZurueckKnopf", 78, 566, 150, 52, 1},
      {2, "TFLinksRechtesOhrKnopf", 369, 566, 150, 52, 3},
      {2, "TFLinksWeiterKnopf", 658, 566, 150, 52, 4},
      {3, "TFRechtsZurueckKnopf", 71, 564, 150, 52, 2},
      {3, "TFRechtsZusGerKnopf", 363, 566, 150, 52, 4},
      {3, "TFRechtsWeiterKnopf", 650, 566, 150, 52, 4},
      {4, "TFGerauscheZurueckKnopf", 61, 570, 150, 52, 3},
      {4, "TFGerauscheZurueckZumAnfangKnopf", 355, 570, 150, 52, 1},
      {4, "TFGerauscheWeiterKnopf", 658, 570, 150, 52, 5},
      {5, "TFGerausche2ZurueckKnopf", 61, 570, 150, 52, 4},
      {5, "TFGerausche2ZurueckZumAnfangKnopf", 355, 570, 150, 52, 1},
      {5, "TFGerausche2WeiterKnopf", 658, 570, 150, 52, 6},
      {6, "NaturklangZurueckKnopf", 58, 571, 150, 52, 5},
      {6, "NaturklangZurueckZumAnfangKnopf", 342, 572, 150, 52, 1},
      {6, "NaturklangWeiterKnopf", 658, 572, 150, 52, 7},
      {7, "MusikZurueckKnopf", 64, 572, 150, 52, 6},
      {7, "MusikZurueckZumAnfangKnopf", 354, 571, 150, 52, 1},
      {7, "MusikWeiterKnopf", 630, 571, 143, 52, 8},
      {8, "PlayExportZurueckKnopf", 235, 571, 155, 52, 7},
      {8, "PlayExportWeiterKnopf", 495, 571, 150, 52, 9},
      {9, "EinstellungenZurueckKnopf", 79, 560, 150, 52, 8},
      {9, "EinstellungenZurueckZumAnfangKnopf", 346, 560, 159, 52, 1},
  };
  return rows;
}

std::vector<LabelButton> BuildNavigation(QWidget* page, int pageIndex, const std::function<void(int)>& showPage) {
  std::vector<LabelButton> made;
  for (const NavButton& n : NavigationTable()) {
    if (n.page != pageIndex) continue;
    const int target = n.target;
    // The lambda keeps its own copies of showPage and target, because the button outlives this
    // call. The row with stem TFLinksWeiterKnopf gives LabelTFLinksWeiterKnopf and
    // ImageTFLinksWeiterKnopf, leading to page 4.
    made.push_back(MakeLabelButton(page, QStringLiteral("Label") + n.stem, QStringLiteral("Image") + n.stem,
                                   QRect(n.x, n.y, n.w, n.h), QString(), [showPage, target] { showPage(target); }));
  }
  return made;
}

void WireLeftEarHeadings(QWidget* window, const std::function<void(int)>& showPage) {
  auto* label = window->findChild<ButtonLabel*>("LabelTFLinksRechtesOhrKnopf");
  auto* picture = window->findChild<QLabel*>("ImageTFLinksRechtesOhrKnopf");
  if (!label || !picture) return;
  for (const char* name : {"LabelTFUeberschriftLinkesOhr", "LabelTFUeberschriftLinkesOhrGerausche",
                           "LabelTFUeberschriftLinkesOhrGerausche2"}) {
    auto* heading = window->findChild<ButtonLabel*>(name);
    // A missing heading is skipped and the others are still wired, while a missing button above
    // ends the wiring altogether.
    if (!heading) continue;
    QObject::connect(heading, &ButtonLabel::pressed, window, [label, picture] { KnopfDruecken(label, picture); });
    // The page changes on release, after KnopfLoslassen; 3 matches the target in this button's
    // table row.
    QObject::connect(heading, &ButtonLabel::released, window, [showPage, label, picture] {
      KnopfLoslassen(label, picture);
      showPage(3);
    });
  }
}

}  // namespace sv
