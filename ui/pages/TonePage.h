#pragma once

#include "core/EarFields.h"
#include "ui/pages/Page.h"

namespace sv {

// Pages 2 and 3: the tinnitus tone of one ear (frequency, level, vibrato, tremolo).
class TonePage : public Page {
  Q_OBJECT
 public:
  TonePage(PageContext& ctx, Ear ear);
  Ear ear() const { return m_ear; }

 private:
  Ear m_ear;
};

}  // namespace sv
