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
  // The setting's summary as the printout shows it (the notch's block when it is on).
  std::string printoutText() const;

  // The selection state.
  int32_t UebersichtTabelle = 0, UebersichtSpalte = 0, UebersichtZeile = 0;

 private:
  QTableWidget* grid(int number) const { return m_grids[static_cast<std::size_t>(number - 1)]; }
  void setCell(int grid, int row, int column, const QString& text);
  void knobMoved();
  // The grids' cells from the setting.
  void fillGrids();
  void refreshAfterRead();
  // Both loader timers: the record's recording and music are loaded anew.
  std::optional<std::string> chooseFile(bool save);

  std::array<QTableWidget*, 4> m_grids{};
  std::vector<GridTexts> m_shown;  // the four grids' texts as they were last shown
  Knob* m_knob = nullptr;
  QTimer* m_fokusTimer = nullptr;
  bool m_clearing = false;  // selection changes made by TabellenFokusLoeschen itself
};

}  // namespace sv
