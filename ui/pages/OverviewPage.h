#pragma once

#include <QTableWidget>
#include <QTimer>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Printout.h"
#include "ui/kit/Controls.h"
#include "ui/pages/Page.h"

namespace sv {

// Page 9: the whole setting in four display-only grids, every level changeable from here
// with one knob or in steps of one decibel, and the commands on the setting as a whole.
class OverviewPage : public Page {
  Q_OBJECT
 public:
  explicit OverviewPage(PageContext& ctx);
  void onShow() override { PageControlEinstellungenShow(); }
  void textsApplied(int sprache) override;

  // Fills every value cell from the record; the other pages call it after replacing it.
  void PageControlEinstellungenShow();
  void TabellenFokusLoeschen();
  void UebersichtZelleWaehlen(int grid, int column, int row);
  float UebersichtPegelLesen(int grid, int column, int row) const;
  void UebersichtPegelSetzen(int grid, int column, int row, float value);
  // The "<<" and ">>" buttons: one decibel down or up.
  void PegelSchritt(bool up);

  // The setting commands.
  void BitBtnGrundeinstellungSpeichernClick();
  void BitBtnGrundeinstellungLadenClick();
  void KnopfSeite2EinstellungNeuClick();
  void BitBtnEinstellungSpeichernDialogClick();
  void BitBtnEinstellungLadenDialogClick();
  // A programme's setting over the session's, shown as an archive load shows it.
  void EinstellungUebernehmen(const TEinstellung::Bytes& record);
  // The grids as a text table in the printout window.
  void BitBtnEinstellungenDruckenClick();
  // The grids as the printout shows them (the notch's block when it is on): as they are shown,
  // or first brought in line with the setting.
  std::string printoutText() const;
  std::string currentPrintoutText();
  // The same for the doctor's report, brought in line with the setting first: only the sources
  // that play, and an ear whose tone was never matched said to be so.
  std::string reportText();

  // The selection state.
  int32_t UebersichtTabelle = 0, UebersichtSpalte = 0, UebersichtZeile = 0;

 private:
  // The grids' texts, and the notch's block when it is on.
  std::vector<GridTexts> grids() const;
  QTableWidget* grid(int number) const { return m_grids[static_cast<std::size_t>(number - 1)]; }
  void setCell(int grid, int row, int column, const QString& text);
  void knobMoved();
  // The grids' cells from the setting.
  void fillGrids();
  void refreshAfterRead();
  // Both loader timers: the record's recording and music are loaded anew.
  std::optional<std::string> chooseFile(bool save);

  std::array<QTableWidget*, 4> m_grids{};
  Knob* m_knob = nullptr;
  QTimer* m_fokusTimer = nullptr;
  bool m_clearing = false;  // selection changes made by TabellenFokusLoeschen itself
};

}  // namespace sv
