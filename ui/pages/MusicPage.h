#pragma once

#include "ui/pages/Page.h"

namespace sv {

// Page 7: the five music pieces or the user's own file, and the music level.
class MusicPage : public Page {
  Q_OBJECT
 public:
  explicit MusicPage(PageContext& ctx);
};

}  // namespace sv
