#include "ui/PageControl.h"

#include <QResizeEvent>

namespace sv {

namespace {
constexpr int kTabHeight = 23;
constexpr int kTabPadding = 22;
}  // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent), m_stack(new QStackedWidget(this)) {
  m_group.setExclusive(true);
  m_stack->setObjectName("PageControl1Pages");
  m_stack->setFrameShape(QFrame::StyledPanel);
  connect(&m_group, &QButtonGroup::idClicked, this, [this](int id) {
    m_stack->setCurrentIndex(id);
    Q_EMIT currentChanged(id);
  });
  setStyleSheet(
      "QToolButton#PageTab { border: 1px solid #8aa3b0; border-bottom: none; border-top-left-radius: 6px;"
      " border-top-right-radius: 6px; background: #dfe9ee; padding: 2px 8px; color: #1c3f60; }"
      "QToolButton#PageTab:hover { background: #eef5f8; }"
      "QToolButton#PageTab:checked { background: white; font-weight: bold; }");
}

QWidget* PageControl::addPage(const QString& objectName, const QString& caption) {
  auto* page = new QWidget;
  page->setObjectName(objectName);
  const int index = m_stack->addWidget(page);
  auto* tab = new QToolButton(this);
  tab->setObjectName("PageTab");
  tab->setProperty("sheet", objectName);
  tab->setText(caption);
  tab->setCheckable(true);
  tab->setFocusPolicy(Qt::TabFocus);
  m_group.addButton(tab, index);
  m_tabs.push_back(tab);
  if (index == 0) tab->setChecked(true);
  relayout();
  return page;
}

void PageControl::setTabText(int index, const QString& caption) {
  m_tabs[static_cast<std::size_t>(index)]->setText(caption);
  relayout();
}

QString PageControl::tabText(int index) const { return m_tabs[static_cast<std::size_t>(index)]->text(); }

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
  for (QToolButton* tab : m_tabs) {
    const int w = metrics.horizontalAdvance(tab->text()) + kTabPadding;
    if (x + w > width - 2 && x > 2) {
      x = 2;
      y += kTabHeight;
    }
    tab->setGeometry(x, y, w, kTabHeight);
    x += w + 1;
  }
  const int top = y + kTabHeight;
  m_stack->setGeometry(0, top, width, height() - top);
}

}  // namespace sv
