#pragma once

#include <QWidget>

#include "ui/PageContext.h"

namespace sv {

// The pages' object names in the order of their tabs. The tabs are made before the pages:
// the window shows its welcome page while the others are still being built.
inline constexpr const char* kPageNames[] = {"PageControlAllgemeines",
                                             "PageControlStartMenu",
                                             "PageControlTinnitusFrequenzLinks",
                                             "PageControlTinnitusFrequenzRechts",
                                             "PageControlGeraeuscheTinnitusProfil",
                                             "PageControlGeraeusche2TinnitusProfil",
                                             "PageControlNaturklaenge",
                                             "PageControlMusik",
                                             "PageControlPlayExport",
                                             "PageControlEinstellungen"};

// One page of the window. A page builds its own controls from the tables and acts on the
// shared context; the window only assembles the pages.
class Page : public QWidget {
  Q_OBJECT
 public:
  // `backdrop`: the painted background picture behind the controls (pages 1 to 9).
  Page(PageContext& ctx, const char* objectName, bool backdrop);
  // The page's show handler after the window's focus step; false when the page has none.
  virtual bool hasShowHandler() const { return true; }
  virtual void onShow() {}
  // Runs after the interface texts of `sprache` were applied (names the table lacks).
  virtual void textsApplied(int /*sprache*/) {}

 protected:
  PageContext& m_ctx;
};

}  // namespace sv
