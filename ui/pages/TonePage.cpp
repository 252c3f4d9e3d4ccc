#include "ui/pages/TonePage.h"

namespace sv {

TonePage::TonePage(PageContext& ctx, Ear ear)
    : Page(ctx, ear == Ear::Left ? "PageControlTinnitusFrequenzLinks" : "PageControlTinnitusFrequenzRechts", true),
      m_ear(ear) {}

}  // namespace sv
