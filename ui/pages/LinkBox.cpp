#include "ui/pages/LinkBox.h"

namespace sv {

QCheckBox* MakeLinkBox(PageContext& ctx, QWidget* page, const char* name, QRect rect) {
  auto* box = new QCheckBox(QStringLiteral("L + R"), page);
  box->setObjectName(name);
  box->setGeometry(rect);
  box->setStyleSheet("QCheckBox { color: #1c3f60; font: bold 12px 'Tahoma'; }");
  // The box's own state change, not its click: assistive technology toggles the box
  // without a click. The boxes always show the link, so their new state is the toggled link.
  QObject::connect(box, &QCheckBox::toggled, page, [&ctx](bool checked) {
    if (ctx.setting().earLink() == checked) return;  // one of the others being brought into line
    ctx.setting().setEarLink(checked);
    for (const char* n : kLinkBoxes)
      if (auto* b = ctx.control<QCheckBox>(QString::fromLatin1(n))) b->setChecked(checked);
  });
  return box;
}

}  // namespace sv
