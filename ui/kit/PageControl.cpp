#include "ui/kit/PageControl.h"

#include <QFocusEvent>
#include <QResizeEvent>

#include "ui/kit/AccessibleNotice.h"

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
    if (id >= m_stack->count()) {  // its page is still being built
      m_tabs[static_cast<std::size_t>(m_stack->currentIndex())]->setChecked(true);
      return;
    }
    if (id == m_stack->currentIndex()) return;  // the tab of the shown page changes nothing
    m_stack->setCurrentIndex(id);
    Q_EMIT currentChanged(id);
  });
  connect(m_stack, &QStackedWidget::currentChanged, this, [this](int index) {
    currentTabFocus();
    Q_EMIT pageShown(index);
  });
}

void PageControl::currentTabFocus() {
  const int current = m_stack->currentIndex();
  if (current < 0 || current >= static_cast<int>(m_tabs.size())) return;  // the tab is not made yet
  for (std::size_t i = 0; i < m_tabs.size(); ++i) {
    PageTab* tab = m_tabs[i];
    const bool shown = static_cast<int>(i) == current;
    if (!shown && tab->hasFocus()) m_tabs[static_cast<std::size_t>(current)]->setFocus(Qt::TabFocusReason);
    const bool wasShown = tab->focusPolicy() != Qt::NoFocus;
    tab->setFocusPolicy(shown ? Qt::TabFocus : Qt::NoFocus);
    if (wasShown != shown) NotifyStateChange(tab, true);  // screen readers hear which page is shown now
  }
}

void PageControl::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The page control's focus is its current tab's: the show handlers' focus step lands there.
  const int current = m_stack->currentIndex();
  if (current >= 0 && current < static_cast<int>(m_tabs.size()))
    m_tabs[static_cast<std::size_t>(current)]->setFocus(event->reason());
}

void PageControl::stepPage(int delta) {
  const int n = count();
  if (n == 0) return;
  const int target = ((currentIndex() + delta) % n + n) % n;
  m_tabs[static_cast<std::size_t>(target)]->click();
  m_tabs[static_cast<std::size_t>(currentIndex())]->setFocus(Qt::TabFocusReason);
}

PageControl* PageControl::of(QWidget* page) {
  for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* pc = qobject_cast<PageControl*>(w)) return pc->indexOf(page) >= 0 ? pc : nullptr;
  return nullptr;
}

PageControl* PageControl::ofTab(QWidget* tab) {
  QWidget* strip = tab ? tab->parentWidget() : nullptr;
  auto* pc = qobject_cast<PageControl*>(strip ? strip->parentWidget() : nullptr);
  return pc && pc->m_strip == strip ? pc : nullptr;
}

int PageControl::tabIndexOf(const QWidget* tab) const {
  for (std::size_t i = 0; i < m_tabs.size(); ++i)
    if (m_tabs[i] == tab) return static_cast<int>(i);
  return -1;
}

void PageControl::addTab(const QString& pageName) {
  const int index = static_cast<int>(m_tabs.size());
  auto* tab = new PageTab(m_strip);
  tab->setObjectName(QStringLiteral("Tab") + pageName);
  tab->setText(pageName);
  tab->setCheckable(true);
  tab->setFocusPolicy(Qt::TabFocus);
  m_group.addButton(tab, index);
  m_tabs.push_back(tab);
  if (index == 0) tab->setChecked(true);
  tab->show();  // the strip may be on the screen already
  currentTabFocus();
  relayout();
}

void PageControl::addPage(QWidget* page, const QString& caption) {
  const int index = m_stack->addWidget(page);
  if (index < tabCount()) return;  // its tab was made ahead
  addTab(page->objectName());
  setTabText(index, caption);
}

void PageControl::setTabText(int index, const QString& caption) {
  if (index < 0 || index >= tabCount()) return;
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
