#pragma once

#include <QCheckBox>
#include <QLabel>
#include <vector>

#include "core/EarFields.h"
#include "engine/ControlTable.h"
#include "ui/kit/Controls.h"
#include "ui/pages/Page.h"

namespace sv {

// Pages 2 and 3: the tinnitus tone of one ear. Six knobs (frequency, level, vibrato
// frequency and strength, tremolo frequency and strength) write the setting and the tone
// generator at once; with the ear link, the other ear follows.
class TonePage : public Page {
  Q_OBJECT
 public:
  TonePage(PageContext& ctx, Ear ear);
  Ear ear() const { return m_ear; }
  void onShow() override;
  // The move step of a knob of this page: value from the position (unless the keyboard
  // set it), generator, label, ear link.
  void knobMoved(const SettingControl& c, Knob* knob);
  // Alt + arrow keys: true when the key changed something.
  bool keyAdjust(int key);
  // The guided match's result: pitch and level as the keyboard sets them (knobs, generator,
  // labels, ear link), the runs' spread kept in the setting.
  void matched(float hz, float level, float low, float high);
  // The record's value of `field` has changed: its knob and label follow.
  void showToneValue(Field field);

 private:
  // A value set by the keyboard or the match: the setting, this page and, with the ear link,
  // the other ear's page.
  void setToneValue(Field field, float value);
  void showLabels(LabelMoment moment);
  void showValue(const SettingControl& c, LabelMoment moment);

  Ear m_ear;
  std::vector<std::pair<const SettingControl*, Knob*>> m_knobs;
  QCheckBox* m_toneOn = nullptr;
};

}  // namespace sv
