#pragma once

#include "ui/pages/Page.h"

namespace sv {

// Page 6: the fifteen nature recordings and their levels.
class NaturePage : public Page {
  Q_OBJECT
 public:
  explicit NaturePage(PageContext& ctx);
};

}  // namespace sv
