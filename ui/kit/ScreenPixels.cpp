#include "ui/kit/ScreenPixels.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QSet>
#include <QVersionNumber>
#include <QWindow>

namespace sv {

namespace {

// The screen's pixels of a point in device-independent ones (and back): Qt keeps each screen's
// origin and scales from it.
struct Scale {
  QPointF origin;
  qreal factor = 1;
  QPointF toScreen(QPointF p) const { return origin + (p - origin) * factor; }
  QPointF fromScreen(QPointF p) const { return origin + (p - origin) / factor; }
};

Scale ScaleOf(const QWindow* window) {
  const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
  Scale s;
  if (!screen) return s;
  s.origin = screen->geometry().topLeft();
  s.factor = window ? window->devicePixelRatio() : screen->devicePixelRatio();
  return s;
}

// Qt's own interface with its geometry in the screen's pixels; everything else is passed on.
class ScreenPixelInterface : public QAccessibleInterface {
 public:
  explicit ScreenPixelInterface(QAccessibleInterface* qt) : m_qt(qt) {}
  bool isValid() const override { return m_qt->isValid(); }
  QObject* object() const override { return m_qt->object(); }
  QWindow* window() const override { return m_qt->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    return m_qt->relations(match);
  }
  QAccessibleInterface* focusChild() const override { return m_qt->focusChild(); }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint p = ScaleOf(window()).fromScreen(QPointF(x, y)).toPoint();
    return m_qt->childAt(p.x(), p.y());
  }
  QAccessibleInterface* parent() const override { return m_qt->parent(); }
  QAccessibleInterface* child(int index) const override { return m_qt->child(index); }
  int childCount() const override { return m_qt->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override { return m_qt->indexOfChild(child); }
  QString text(QAccessible::Text t) const override { return m_qt->text(t); }
  void setText(QAccessible::Text t, const QString& text) override { m_qt->setText(t, text); }
  QRect rect() const override {
    const QRect r = m_qt->rect();
    if (r.isNull()) return r;
    const Scale s = ScaleOf(window());
    return QRectF(s.toScreen(r.topLeft()), s.toScreen(r.topLeft() + QPointF(r.width(), r.height()))).toAlignedRect();
  }
  QAccessible::Role role() const override { return m_qt->role(); }
  QAccessible::State state() const override { return m_qt->state(); }
  QColor foregroundColor() const override { return m_qt->foregroundColor(); }
  QColor backgroundColor() const override { return m_qt->backgroundColor(); }
  void* interface_cast(QAccessible::InterfaceType type) override { return m_qt->interface_cast(type); }

 private:
  // Qt's interface stays in Qt's cache (under the id it got first), which deletes it at the end;
  // an interface of a widget destroyed before is left there, as small as it is.
  QAccessibleInterface* m_qt;
};

QSet<QObject*>& Making() {
  static QSet<QObject*> making;
  return making;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType() || Making().contains(object)) return nullptr;
  // Qt's interface for it, made by the factories after this one while this one stands aside.
  Making().insert(object);
  QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(object);
  Making().remove(object);
  return qt ? new ScreenPixelInterface(qt) : nullptr;
}

bool Scaled() {
  // Only X11's AT-SPI has screen coordinates; a Wayland client knows no global positions. The
  // bridge's pixels are measured on Qt 6.4 (ScreenReaderViewScaled); a later Qt is left as it is,
  // lest a bridge that scales by itself be scaled twice.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  if (QLibraryInfo::version() >= QVersionNumber(6, 5)) return false;
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->devicePixelRatio() != 1.0) return true;
  return false;
}

}  // namespace

void InstallScreenPixelExtents() {
  static const bool installed = [] {
    if (!Scaled()) return false;
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace sv
