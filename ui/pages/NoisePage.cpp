#include "ui/pages/NoisePage.h"

namespace sv {

NoisePage::NoisePage(PageContext& ctx, int pageIndex)
    : Page(ctx, pageIndex == 4 ? "PageControlGeraeuscheTinnitusProfil" : "PageControlGeraeusche2TinnitusProfil", true),
      m_pageIndex(pageIndex) {}

}  // namespace sv
