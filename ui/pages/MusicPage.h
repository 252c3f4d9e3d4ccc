#pragma once

#include <QLabel>
#include <QToolButton>
#include <array>

#include "engine/ControlTable.h"
#include "ui/MusicDecoding.h"
#include "ui/kit/Controls.h"
#include "ui/kit/LabelButton.h"
#include "ui/pages/Page.h"

namespace sv {

// Page 7: five music pieces over one colour bar, or the user's own file, with one level
// knob and one on/off switch for both ears.
class MusicPage : public Page {
  Q_OBJECT
 public:
  explicit MusicPage(PageContext& ctx);
  void onShow() override;
  void textsApplied(int sprache) override;

  // The loader's colours: every title at its rest colour, the one of `nr` (1..5) fuchsia.
  void showLoaded(int nr);
  // A title pressed: piece `nr` becomes the setting's, loaded by the timer when new.
  void chooseTitle(int nr);
  // The music import: the pending path or a file from the open dialog, into the music slot.
  // True when a compressed file is still being decoded in the background: the status line
  // shows how far with a cancel button, and the page ends the import when it is whole.
  bool SpeedButtonDateiOeffnenClick();
  // Gives up a decoding still running (the music so far stays).
  void stopDecoding();
  void knobMoved();
  // A click on the switch picture in front: `on` is the state it switches to.
  void switchClicked(bool on);

 private:
  std::array<ButtonLabel*, 5> m_titles{};  // by MusikNr - 1
  QLabel* m_bar = nullptr;
  QLabel* m_file = nullptr;
  QLabel* m_db = nullptr;
  const SettingControl* m_control = nullptr;  // the knob's row of the control table
  Knob* m_knob = nullptr;
  SwitchPicture* m_green = nullptr;
  SwitchPicture* m_grey = nullptr;
  MusicDecoding* m_decoding = nullptr;

  // The labels after an import that ended.
  void showOpened(MusikImport r);
  void showDecoding(double part);  // the status line's bar and cancel button
  void decoded(DecodedMusic result);
};

}  // namespace sv
