#pragma once

#include <QCheckBox>
#include <QLabel>
#include <array>

#include "core/EarFields.h"
#include "engine/ControlTable.h"
#include "ui/kit/Controls.h"
#include "ui/kit/LabelButton.h"
#include "ui/pages/Page.h"

namespace sv {

// Page 6: fifteen nature recordings as tiles, one chosen at a time, and per ear a level
// knob, an on/off switch and a decibel label.
class NaturePage : public Page {
  Q_OBJECT
 public:
  explicit NaturePage(PageContext& ctx);
  void onShow() override;
  void textsApplied(int sprache) override;

  // The loader's colours: the tile of recording `nr` fuchsia, every other white.
  void showLoaded(int nr);
  // A tile pressed: recording `nr` becomes the setting's, loaded by the timer when new.
  void chooseRecording(int nr);
  // The knob of `ear` moved to its current place.
  void knobMoved(Ear ear);
  // A click on the switch picture of `ear` in front: `on` is the state it switches to.
  void switchClicked(Ear ear, bool on);

  const std::array<LabelButton, 15>& tiles() const { return m_tiles; }

 private:
  void showLevels();
  QCheckBox* m_everNew = nullptr;  // "Immer neu"

  std::array<LabelButton, 15> m_tiles{};             // by recording number
  std::array<const SettingControl*, 2> m_control{};  // the knobs' rows of the control table
  std::array<Knob*, 2> m_knob{};
  std::array<QLabel*, 2> m_db{};
  std::array<SwitchPicture*, 2> m_green{}, m_grey{};
};

}  // namespace sv
