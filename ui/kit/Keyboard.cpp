/*
 * Turns key presses into page changes and clicks, orders the Tab chain, and paints a ring over the
 * focused widget. ReadingOrder sorts a page's controls by position, and ChainPageFocus joins the
 * tabs and those lists into one chain, so it has to run after the pages are filled. FocusRing
 * watches the application's events and keeps two facts, its target and whether a key or the mouse
 * came last; place() turns both into showing, moving or hiding. KeyPreview singles out the first
 * sight of a press, and WindowKey picks the action for a press.
 */
#include "ui/kit/Keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <algorithm>

#include "ui/kit/Artwork.h"
#include "ui/kit/PageControl.h"

namespace sv {

namespace {
constexpr int kRingOutside = 4;  // how far the ring reaches beyond its widget
constexpr int kRowReach = 20;

bool tabStop(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && !w->isWindow(); }

// The reading-order items directly below `area`: controls, and groups that hold some.
void collect(QWidget* area, std::vector<QWidget*>& out) {
  struct Item {
    QWidget* w;
    QPoint at;
    int height;
  };
  std::vector<Item> items;
  for (QObject* child : area->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow() || qobject_cast<FocusRing*>(w)) continue;
    // A Tab stop is taken whole: its own children are not searched.
    if (tabStop(w)) {
      items.push_back({w, w->pos(), w->height()});
    } else {
      // This trial run only tells whether the group holds a Tab stop. The real list is gathered in
      // the last loop, once the group's place among its siblings is known.
      std::vector<QWidget*> inner;
      collect(w, inner);
      if (!inner.empty() && !w->isHidden()) items.push_back({w, w->pos(), w->height()});
    }
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at.y() < b.at.y(); });
  // Rows: items whose tops lie in the upper part of the row's first (its upper half, at most
  // a few pixels down); each row left to right.
  for (std::size_t start = 0; start < items.size();) {
    // A first item 23 high gives a reach of 11, so tops up to 10 pixels lower join its row; one
    // 100 high is capped at 20. The row still holds its first item when the reach is 0, so the
    // loop moves on.
    const int reach = std::min(items[start].height / 2, kRowReach);
    std::size_t end = start + 1;
    while (end < items.size() && items[end].at.y() - items[start].at.y() < reach) ++end;
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(start),
                     items.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Item& a, const Item& b) { return a.at.x() < b.at.x(); });
    start = end;
  }
  for (const Item& item : items) {
    if (tabStop(item.w))
      out.push_back(item.w);
    else
      collect(item.w, out);
  }
}

}  // namespace

bool IsClickKey(const QKeyEvent* e) {
  // Keys of the number pad carry KeypadModifier, which must not count as a held modifier.
  const bool plain = !(e->modifiers() & ~Qt::KeypadModifier);
  return plain && !e->isAutoRepeat() &&
         (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
}

std::vector<QWidget*> ReadingOrder(QWidget* area) {
  // Controls placed by a layout have their places only once it has run.
  for (QLayout* layout : area->findChildren<QLayout*>()) layout->activate();
  std::vector<QWidget*> out;
  collect(area, out);
  return out;
}

void ChainFocus(const std::vector<QWidget*>& widgets) {
  // Each call puts the second widget behind the first, so the pairs must be linked from front to
  // back. An empty list or a single widget changes nothing.
  for (std::size_t i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

FocusRing::FocusRing(QWidget* window) : QWidget(window), m_window(window) {
  setObjectName("FocusRing");
  // The ring lies over its target, so clicks have to pass through to it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusRing::follow(QWidget* now) {
  if (m_target) m_target->removeEventFilter(this);
  // Focus in another window, on the window itself or nowhere leaves no target, and place() then
  // hides the ring.
  m_target = now && now != m_window && now->window() == m_window ? now : nullptr;
  if (m_target) m_target->installEventFilter(this);
  place();
}

void FocusRing::place() {
  if (!m_target || !m_keyboard || !m_target->isVisible()) {
    hide();
    return;
  }
  // The ring is a child of the window, so the target's place is mapped there: 80 x 23 at (10, 20)
  // gives a ring of 88 x 31 at (6, 16).
  const QRect r(m_target->mapTo(m_window, QPoint(0, 0)), m_target->size());
  setGeometry(r.adjusted(-kRingOutside, -kRingOutside, kRingOutside, kRingOutside));
  show();
  raise();
  update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
      // The application filter also sees objects that are not widgets, so the type test must come
      // before the cast.
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window && !m_keyboard) {
        m_keyboard = true;
        place();
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window && m_keyboard) {
        m_keyboard = false;
        place();
      }
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // Moving and showing the ring sends such events to the ring too; comparing with the target
      // keeps place() from calling itself again.
      if (watched == m_target) place();
      break;
    default:
      break;
  }
  return false;
}

void FocusRing::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  // Inset by half the wide pen, the white stroke covers the outer 5 pixels. The 3 pixel core then
  // leaves one white pixel on either side.
  const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
  g.setBrush(Qt::NoBrush);
  g.setPen(QPen(Qt::white, 5));
  g.drawRoundedRect(r, 5, 5);
  g.setPen(QPen(art::kFocusRing, 3));
  g.drawRoundedRect(r, 5, 5);
}

QKeyEvent* KeyPreview::firstSight(QWidget* window, QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != window) return nullptr;
  auto* key = static_cast<QKeyEvent*>(e);
  // An equal address alone does not prove the same press, since a later event can reuse it; the
  // new receiver must also lie above the last one.
  const bool travelling = key == m_lastKey && m_lastReceiver && widget->isAncestorOf(m_lastReceiver);
  // This pointer is only compared, never followed, because the event is gone after its delivery.
  m_lastKey = key;
  m_lastReceiver = widget;
  return travelling ? nullptr : key;
}

bool WindowKey(QKeyEvent* e, PageControl& pages, const std::function<void()>& help) {
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  const int key = e->key();
  int step = 0;
  if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    const bool shift = mods & Qt::ShiftModifier;
    if (key == Qt::Key_Tab) step = shift ? -1 : 1;
    // Qt usually reports Shift+Tab as Backtab, so both forms step back.
    if (key == Qt::Key_Backtab) step = -1;
    if (!shift && key == Qt::Key_PageDown) step = 1;
    if (!shift && key == Qt::Key_PageUp) step = -1;
  }
  QWidget* focus = QApplication::focusWidget();
  const bool onTab = qobject_cast<PageTab*>(focus) != nullptr;
  if (mods == Qt::NoModifier && onTab && (key == Qt::Key_Left || key == Qt::Key_Right))
    step = key == Qt::Key_Left ? -1 : 1;
  if (step != 0) {
    pages.stepPage(step);
    return true;
  }
  if (mods == Qt::NoModifier && key == Qt::Key_F1 && !e->isAutoRepeat()) {
    help();
    return true;
  }
  // Enter acts on a focused button as Space does (Qt leaves it to dialogs' default buttons).
  auto* button = qobject_cast<QAbstractButton*>(focus);
  // Checkable buttons and page tabs are left out, and a held Enter does not click again.
  if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter) && button && !onTab &&
      !button->isCheckable() && !e->isAutoRepeat()) {
    // The button goes down now and comes up a moment later, so its click arrives after this
    // function has returned.
    button->animateClick();
    return true;
  }
  return false;
}

void ChainPageFocus(PageControl& pages) {
  std::vector<QWidget*> chain;
  // Counting pages, not tabs, leaves out tabs whose page is not built yet.
  for (int i = 0; i < pages.count(); ++i) chain.push_back(pages.tab(i));
  for (int i = 0; i < pages.count(); ++i) {
    const auto order = ReadingOrder(pages.page(i));
    chain.insert(chain.end(), order.begin(), order.end());
  }
  ChainFocus(chain);
}

}  // namespace sv
