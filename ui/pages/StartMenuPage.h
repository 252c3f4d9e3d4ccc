#pragma once

#include "ui/pages/Page.h"

namespace sv {

// Page 1: the start menu. Each entry turns the welcome page's "Start" green while the
// pointer is over it and, on a press, shows its page as a tab choice would.
class StartMenuPage : public Page {
  Q_OBJECT
 public:
  explicit StartMenuPage(PageContext& ctx);
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Each entry as wide as its caption in the new language.
  void textsApplied(int sprache) override;
};

}  // namespace sv
