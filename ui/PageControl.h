#pragma once

#include <QButtonGroup>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>
#include <vector>

namespace sv {

// A page control whose tabs wrap into several rows when they do not fit in one.
class PageControl : public QWidget {
  Q_OBJECT
 public:
  explicit PageControl(QWidget* parent = nullptr);

  QWidget* addPage(const QString& objectName, const QString& caption);
  void setTabText(int index, const QString& caption);
  QString tabText(int index) const;
  int count() const { return m_stack->count(); }
  int currentIndex() const { return m_stack->currentIndex(); }
  // A plain change of the active page, as the program makes it: no currentChanged signal.
  void setCurrentIndex(int index);
  QWidget* page(int index) const { return m_stack->widget(index); }
  QToolButton* tab(int index) const { return m_tabs[static_cast<std::size_t>(index)]; }
  QRect pageRect() const { return m_stack->geometry(); }

 Q_SIGNALS:
  // The user chose a tab (the new page is already shown).
  void currentChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout();

  std::vector<QToolButton*> m_tabs;
  QButtonGroup m_group;
  QStackedWidget* m_stack;
};

}  // namespace sv
