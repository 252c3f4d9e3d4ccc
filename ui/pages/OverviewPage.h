#pragma once

#include "ui/pages/Page.h"

namespace sv {

// Page 9: the settings overview and the setting commands.
class OverviewPage : public Page {
  Q_OBJECT
 public:
  explicit OverviewPage(PageContext& ctx);
};

}  // namespace sv
