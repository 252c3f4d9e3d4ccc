#include "ui/pages/OverviewPage.h"

namespace sv {

OverviewPage::OverviewPage(PageContext& ctx) : Page(ctx, "PageControlEinstellungen", true) {}

}  // namespace sv
