#include "ui/pages/LinkBox.h"

namespace sv {

QCheckBox* MakeLinkBox(PageContext& ctx, QWidget* page, const char* name, QRect rect) {
  auto* box = new QCheckBox(QStringLiteral("L + R"), page);
  box->setObjectName(name);
  box->setGeometry(rect);
  box->setStyleSheet("QCheckBox { color: #1c3f60; font: bold 12px 'Tahoma'; }");
  QObject::connect(box, &QCheckBox::clicked, page, [&ctx] {
    ctx.OhrenKopplung = ctx.OhrenKopplung == 1 ? 0 : 1;
    for (const char* n : kLinkBoxes)
      if (auto* b = ctx.control<QCheckBox>(QString::fromLatin1(n))) b->setChecked(ctx.OhrenKopplung == 1);
  });
  return box;
}

}  // namespace sv
