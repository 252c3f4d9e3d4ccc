// What makes the window usable from the keyboard alone: a focus ring that follows the
// keyboard focus, and Tab moving through each page in reading order.
#pragma once

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace sv {

// A ring drawn around the widget that has the keyboard focus in `window`, over every
// background (a dark blue core between white edges) and at the screen's pixel ratio. It
// shows while the user works with the keys and hides at the next mouse press, so mouse
// users see the window as before.
class FocusRing : public QWidget {
  Q_OBJECT
 public:
  explicit FocusRing(QWidget* window);
  QWidget* target() const { return m_target; }
  bool showing() const { return isVisible(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void follow(QWidget* now);
  void place();

  QWidget* m_window;
  QPointer<QWidget> m_target;
  bool m_keyboard = false;  // the last input in the window was a key
};

class PageControl;

// The focus chain of the window: the page tabs, then each page in reading order (the hidden
// pages are skipped by Tab); after the shown page's last control Tab comes back to its tab.
void ChainPageFocus(PageControl& pages);

// The window's own keys: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp change the page as
// its tab would; Left and Right on the focused tab too; F1 opens `help`; Enter clicks a focused
// button. True when the key was used.
bool WindowKey(QKeyEvent* e, PageControl& pages, const std::function<void()>& help);

// A window's key preview sees each press once: a press the focused control leaves alone travels
// on to its parents as the same event object, and only its first receiver counts.
class KeyPreview {
 public:
  // The press as `window` first sees it; nullptr for anything else, another window's press, or
  // a press travelling on.
  QKeyEvent* firstSight(QWidget* window, QObject* watched, QEvent* e);

 private:
  const QKeyEvent* m_lastKey = nullptr;  // the press being delivered,
  QPointer<QWidget> m_lastReceiver;      // and where it was last seen
};

// Space, Enter or Return without a modifier, not repeated: a click on a focused control.
bool IsClickKey(const QKeyEvent* e);

// The controls of `area` that Tab reaches, in reading order: top to bottom, and left to
// right within a row; a group of controls (a group box, a row of a page) is read whole
// where it stands.
std::vector<QWidget*> ReadingOrder(QWidget* area);
// Tab and Shift+Tab follow `widgets` in this order.
void ChainFocus(const std::vector<QWidget*>& widgets);

}  // namespace sv
