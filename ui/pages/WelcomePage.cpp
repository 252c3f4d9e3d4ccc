#include "ui/pages/WelcomePage.h"

namespace sv {

WelcomePage::WelcomePage(PageContext& ctx) : Page(ctx, "PageControlAllgemeines", false) {}

}  // namespace sv
