#include "ui/PageControl.h"

#include <QResizeEvent>

namespace sv {

namespace {
constexpr int kTabHeight = 23;
constexpr int kTabPadding = 22;
}  // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), m_strip(new QWidget(this)), m_stack(new QStackedWidget(this)) {
  m_group.setExclusive(true);
  m_strip->setObjectName("PageControl1Tabs");
  m_stack->setObjectName("PageControl1Pages");
  m_stack->setFrameShape(QFrame::StyledPanel);
  connect(&m_group, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == m_stack->currentIndex()) return;  // the tab of the shown page changes nothing
    m_stack->setCurrentIndex(id);
    Q_EMIT currentChanged(id);
  });
  connect(m_stack, &QStackedWidget::currentChanged, this, &PageControl::pageShown);
}

PageControl* PageControl::of(QWidget* page) {
  for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* pc = qobject_cast<PageControl*>(w)) return pc->indexOf(page) >= 0 ? pc : nullptr;
  return nullptr;
}

void PageControl::addPage(QWidget* page, const QString& caption) {
  const int index = m_stack->addWidget(page);
  auto* tab = new PageTab(m_strip);
  tab->setObjectName(QStringLiteral("Tab") + page->objectName());
  tab->setText(caption);
  tab->setCheckable(true);
  tab->setFocusPolicy(Qt::TabFocus);
  m_group.addButton(tab, index);
  m_tabs.push_back(tab);
  if (index == 0) tab->setChecked(true);
  relayout();
}

void PageControl::setTabText(int index, const QString& caption) {
  m_tabs[static_cast<std::size_t>(index)]->setText(caption);
  relayout();
}

QString PageControl::tabText(int index) const {
  if (index < 0 || index >= static_cast<int>(m_tabs.size())) return {};
  return m_tabs[static_cast<std::size_t>(index)]->text();
}

void PageControl::setCurrentIndex(int index) {
  m_stack->setCurrentIndex(index);
  m_tabs[static_cast<std::size_t>(index)]->setChecked(true);
}

void PageControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void PageControl::relayout() {
  // Rows fill from the left; the row holding the active tab is not moved to the front, so
  // the tabs keep their places while the user moves through the pages.
  const int width = this->width();
  int x = 2, y = 2;
  QFont bold = font();
  bold.setBold(true);  // the active tab is drawn bold: every tab is sized for that
  const QFontMetrics metrics(bold);
  for (PageTab* tab : m_tabs) {
    const int w = metrics.horizontalAdvance(tab->text()) + kTabPadding;
    if (x + w > width - 2 && x > 2) {
      x = 2;
      y += kTabHeight;
    }
    tab->setGeometry(x, y, w, kTabHeight);
    x += w + 1;
  }
  const int top = y + kTabHeight;
  m_strip->setGeometry(0, 0, width, top);
  m_stack->setGeometry(0, top, width, height() - top);
}

}  // namespace sv
