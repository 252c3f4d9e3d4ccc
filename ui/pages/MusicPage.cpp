#include "ui/pages/MusicPage.h"

namespace sv {

MusicPage::MusicPage(PageContext& ctx) : Page(ctx, "PageControlMusik", true) {}

}  // namespace sv
