#pragma once

#include "ui/pages/Page.h"

namespace sv {

// Page 1: the start menu with its five entries.
class StartMenuPage : public Page {
  Q_OBJECT
 public:
  explicit StartMenuPage(PageContext& ctx);
};

}  // namespace sv
