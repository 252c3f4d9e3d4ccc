#include "ui/pages/Page.h"

#include <QPainter>

#include "ui/StatusLine.h"
#include "ui/kit/Artwork.h"

namespace sv {

void PageContext::announce(const text::Zweisprachig& what) const {
  if (statusLine) statusLine->say(what);
}

namespace {

// A page's background picture, behind its controls.
class Backdrop : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (m_cache.size() != size() * devicePixelRatioF()) m_cache = art::PageBackground(size());
    QPainter(this).drawPixmap(0, 0, m_cache);
  }

 private:
  QPixmap m_cache;
};

}  // namespace

Page::Page(PageContext& ctx, const char* objectName, bool backdrop) : QWidget(ctx.pageHost), m_ctx(ctx) {
  setObjectName(QString::fromLatin1(objectName));
  if (backdrop) {
    auto* back = new Backdrop(this);
    back->setObjectName(objectName + QStringLiteral("Hintergrund"));
    back->setGeometry(0, 0, 877, 700);  // the page clips it to its own size
    back->lower();
  }
}

}  // namespace sv
