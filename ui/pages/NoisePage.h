#pragma once

#include "ui/pages/Page.h"

namespace sv {

// Pages 4 and 5: the masking noises of one page of the noise table, per ear.
class NoisePage : public Page {
  Q_OBJECT
 public:
  // `pageIndex` 4 (noises 0 to 7) or 5 (noises 8 to 11).
  NoisePage(PageContext& ctx, int pageIndex);
  bool hasShowHandler() const override { return m_pageIndex == 4; }

 private:
  int m_pageIndex;
};

}  // namespace sv
