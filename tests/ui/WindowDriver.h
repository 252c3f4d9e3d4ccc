// Finding and working the window's controls in tests: a missing or renamed control fails
// the test with its name instead of crashing it.
#pragma once

#include <QAccessible>
#include <QColor>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

// Waiting on state inside GoogleTest. (Qt Test's QTRY_ macros report to Qt Test's own
// result and merely return on failure, so a GoogleTest test would pass unnoticed.)
#define SV_TRY_VERIFY(expr, ms) \
  ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(expr); }, ms)) << "waited " << (ms) << " ms for " #expr
#define SV_TRY_EQ(actual, expected, ms)                                    \
  ASSERT_TRUE(QTest::qWaitFor([&] { return (actual) == (expected); }, ms)) \
      << "waited " << (ms) << " ms for " #actual " == " #expected "; it is " << (actual)

// QStrings in failure messages, as text.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace sv::test {

template <class T>
T& Child(QObject& root, const char* name) {
  T* found = root.findChild<T*>(QString::fromLatin1(name));
  if (!found) throw std::runtime_error(std::string("no control named ") + name);
  return *found;
}
template <class T>
T& Child(QObject& root, const QString& name) {
  return Child<T>(root, name.toLatin1().constData());
}

// A drag with `button` from the control's centre by dx pixels: press, one move, release.
inline void DragBy(QWidget& w, int dx, Qt::MouseButton button = Qt::LeftButton) {
  const QPoint centre(w.width() / 2, w.height() / 2);
  QTest::mousePress(&w, button, {}, centre);
  QMouseEvent move(QEvent::MouseMove, QPointF(centre.x() + dx, centre.y()), w.mapToGlobal(QPointF(centre)), button,
                   button, {});
  QCoreApplication::sendEvent(&w, &move);
  QTest::mouseRelease(&w, button, {}, QPoint(centre.x() + dx, centre.y()));
}

// A left click in the middle of the control.
template <class T = QWidget>
void Click(QObject& root, const char* name) {
  QTest::mouseClick(&Child<T>(root, name), Qt::LeftButton);
}

// WCAG's contrast ratio of two colours: (L1 + 0.05) / (L2 + 0.05) of their relative luminances.
inline double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// True once the one-shot loader timers of the window have run and no music file is being
// decoded in the background (its cancel button is away).
inline bool LoadersDone(QObject& window) {
  return !Child<QTimer>(window, "TimerNaturklangladen").isActive() &&
         !Child<QTimer>(window, "TimerMusikladen").isActive() &&
         Child<QWidget>(window, "KnopfArbeitAbbrechen").isHidden();
}

// The first visible accessible object below `root` (depth first) with this role and name.
QAccessibleInterface* FindAccessible(QAccessibleInterface* root, QAccessible::Role role, const QString& name);
QAccessibleInterface* FindAccessible(QObject& window, QAccessible::Role role, const QString& name);

// Every text shown below `root` with the control it belongs to: captions, list entries, tool tips,
// accessible names and descriptions of the controls visible with it.
std::vector<std::pair<QString, QString>> ShownTexts(QWidget& root);
// German as it shows in its umlauts and a few words of its own.
inline const QString kGermanWords = QStringLiteral(
    "[äöüÄÖÜß]|\\b(und|links|rechts|Ohr|Datei|Öffnen|Wiedergabe|Stopp|Minuten|Hördosis|Programm|Kerbe|Einschlafen|"
    "Ruhe|Lautstärke|Geräusch|noch|kurz|über|Ausklingen|geschätzt)\\b");

// Runs an accessible object's action ("press", "toggle", ...), as assistive technology does.
void Press(QAccessibleInterface* iface);

}  // namespace sv::test
