#pragma once

#include "ui/pages/Page.h"

namespace sv {

// Page 0: the welcome page (start, manual, introduction, current profile, language, contact).
class WelcomePage : public Page {
  Q_OBJECT
 public:
  explicit WelcomePage(PageContext& ctx);
};

}  // namespace sv
