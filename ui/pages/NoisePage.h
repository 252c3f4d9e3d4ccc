#pragma once

#include <QLabel>
#include <QScrollBar>

#include "engine/ControlTable.h"
#include "ui/kit/Controls.h"
#include "ui/pages/Page.h"

namespace sv {

// Pages 4 and 5: the masking noises of one page of the noise table. Per noise and ear a
// level scroll bar (the left ear's mirrored), an on/off switch of two stacked pictures and
// a decibel label. Level changes drive the switch; a click on the switch changes only it.
class NoisePage : public Page {
  Q_OBJECT
 public:
  // `pageIndex` 4 (noises 0 to 7) or 5 (noises 8 to 11).
  NoisePage(PageContext& ctx, int pageIndex);
  bool hasShowHandler() const override { return m_pageIndex == 4; }
  void onShow() override;
  void textsApplied(int sprache) override;

  // The level routine behind every noise scroll bar.
  void GeraeuschPegelSetzen(int noise, Ear ear);
  void GeraeuschEinschalten(int noise, Ear ear);
  void GeraeuschAusschalten(int noise, Ear ear);

 private:
  struct Side {
    QScrollBar* bar = nullptr;
    QLabel* label = nullptr;
    SwitchPicture* green = nullptr;
    SwitchPicture* grey = nullptr;
  };
  struct Noise {
    const NoiseRow* row = nullptr;
    Side side[2];  // left, right
  };
  Noise* noise(int index);
  void switchEar(int noise, Ear ear, bool on);

  int m_pageIndex;
  std::vector<Noise> m_noises;
};

// Brings, for every source and ear, the green or the grey on/off picture to the front as
// the setting's switch fields say.
void QuellenLampenZeigen(QWidget* window, const TEinstellung& e);

}  // namespace sv
