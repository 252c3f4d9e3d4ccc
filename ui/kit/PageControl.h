#pragma once

#include <QButtonGroup>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>
#include <vector>

namespace sv {

// One tab of the page control: a page tab for assistive technology; activating it does
// what a click does. Only the shown page's tab is a Tab stop, as in a tab bar.
class PageTab : public QToolButton {
  Q_OBJECT
 public:
  using QToolButton::QToolButton;
};

// A page control whose tabs wrap into several rows when they do not fit in one.
class PageControl : public QWidget {
  Q_OBJECT
 public:
  explicit PageControl(QWidget* parent = nullptr);

  // The page control a page belongs to, or nullptr when `page` is none of its pages.
  static PageControl* of(QWidget* page);

  // A tab for the page of that object name, made before the page; its caption is the name
  // until the interface texts have run.
  void addTab(const QString& pageName);
  // The page on the next tab made ahead, or on a new tab with `caption`.
  void addPage(QWidget* page, const QString& caption);
  void setTabText(int index, const QString& caption);
  QString tabText(int index) const;
  int count() const { return m_stack->count(); }
  int indexOf(QWidget* page) const { return m_stack->indexOf(page); }
  int currentIndex() const { return m_stack->currentIndex(); }
  // A plain change of the active page, as the program makes it: no currentChanged signal.
  void setCurrentIndex(int index);
  // The page `delta` tabs on (wrapping round), chosen as a click on its tab chooses it;
  // the keyboard focus goes to the tab of the page then shown.
  void stepPage(int delta);
  QWidget* page(int index) const { return m_stack->widget(index); }
  // Where pages are made: a page made here is styled once, not again when added.
  QWidget* pageHost() const { return m_stack; }
  QWidget* currentPage() const { return m_stack->currentWidget(); }
  PageTab* tab(int index) const { return m_tabs[static_cast<std::size_t>(index)]; }
  int tabCount() const { return static_cast<int>(m_tabs.size()); }
  int tabIndexOf(const QWidget* tab) const;
  // The page control a tab belongs to, or nullptr.
  static PageControl* ofTab(QWidget* tab);
  QWidget* tabStrip() const { return m_strip; }
  QRect pageRect() const { return m_stack->geometry(); }

 Q_SIGNALS:
  // The user chose a tab (the new page is already shown).
  void currentChanged(int index);
  // A page was shown, by the user or by the program.
  void pageShown(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void relayout();
  void currentTabFocus();

  std::vector<PageTab*> m_tabs;
  QButtonGroup m_group;
  QWidget* m_strip;
  QStackedWidget* m_stack;
};

}  // namespace sv
