#include "ui/pages/NaturePage.h"

namespace sv {

NaturePage::NaturePage(PageContext& ctx) : Page(ctx, "PageControlNaturklaenge", true) {}

}  // namespace sv
