// The navigation buttons at the bottom of pages 2 to 9.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "ui/kit/LabelButton.h"

namespace sv {

struct NavButton {
  int page;
  const char* stem;  // Label<stem> over Image<stem>
  int x, y, w, h;
  int target;  // captions and hints come from the text table
};

// The table's rows, in the order the layout rule aligns them.
const std::vector<NavButton>& NavigationTable();

// Builds the buttons of `pageIndex` on `page`; a release calls `showPage(target)`.
std::vector<LabelButton> BuildNavigation(QWidget* page, int pageIndex, const std::function<void(int)>& showPage);
// The left ear's headings press and release the page-2 button "rechtes Ohr" and lead to the
// right ear's page; they themselves never move.
void WireLeftEarHeadings(QWidget* window, const std::function<void(int)>& showPage);

}  // namespace sv
