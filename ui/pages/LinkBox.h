#pragma once

#include <QCheckBox>

#include "ui/PageContext.h"

namespace sv {

// One of the five "L + R" boxes. Clicking one (mouse release, keyboard or assistive
// technology) toggles the ear link and sets all five to the new state.
QCheckBox* MakeLinkBox(PageContext& ctx, QWidget* page, const char* name, QRect rect);

// The five boxes' names, pages 2 to 6.
inline constexpr const char* kLinkBoxes[] = {"CheckBoxLplusRSeite3", "CheckBoxLplusRSeite4", "CheckBoxLplusRSeite5",
                                             "CheckBoxLplusRSeite6", "CheckBoxLplusRSeite7"};

}  // namespace sv
