#include "ui/pages/StartMenuPage.h"

namespace sv {

StartMenuPage::StartMenuPage(PageContext& ctx) : Page(ctx, "PageControlStartMenu", true) {}

}  // namespace sv
