/*
 * Paints the program's pictures in code, so they come out sharp at the screen's scale. Each public
 * function takes a transparent pixmap from canvas(), draws on it in logical units and returns it.
 * Nothing is cached here: a call paints anew.
 */
#include "ui/Artwork.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace sv::art {

namespace {

// Without an application object there is no screen to ask, and 1.0 is used.
qreal ratio() { return qApp ? qApp->devicePixelRatio() : 1.0; }

QPixmap canvas(QSize size) {
  const qreal r = std::max<qreal>(ratio(), 1.0);
  // The pixmap is made in device pixels and then told its ratio, so callers go on drawing in
  // logical units: 20 x 20 at ratio 2 has 40 x 40 pixels, yet the painter still sees 20 x 20.
  QPixmap p(size * r);
  p.setDevicePixelRatio(r);
  // A new pixmap has undefined content, so it must be cleared before shapes with soft edges are
  // drawn on it.
  p.fill(Qt::transparent);
  return p;
}

}  // namespace

QPixmap ButtonPicture(QSize size, QColor base) {
  QPixmap p = canvas(size);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // The bottom keeps one unit more than the other sides, as room for the shadow that is drawn 1.5
  // lower.
  const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -2);
  // A body 21 high gets radius 7; from a height of 30 on it stays at 10.
  const qreal radius = std::min<qreal>(10, r.height() / 3);
  // A soft shadow, then the body with a light top edge.
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0, 0, 0, 60));
  g.drawRoundedRect(r.translated(0, 1.5), radius, radius);
  QLinearGradient body(r.topLeft(), r.bottomLeft());
  body.setColorAt(0, base.lighter(135));
  body.setColorAt(0.5, base);
  body.setColorAt(1, base.darker(125));
  g.setBrush(body);
  g.setPen(QPen(base.darker(160), 1));
  g.drawRoundedRect(r, radius, radius);
  QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
  gloss.setColorAt(0, QColor(255, 255, 255, 90));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  g.setPen(Qt::NoPen);
  g.setBrush(gloss);
  // Inset by 2 on the sides and the top, so the radius shrinks by 2 too and the corners run
  // parallel to the body's.
  g.drawRoundedRect(r.adjusted(2, 2, -2, -r.height() / 2), radius - 2, radius - 2);
  return p;
}

QPixmap PageBackground(QSize size) {
  QPixmap p = canvas(size);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(214, 232, 238));
  sky.setColorAt(0.55, QColor(238, 244, 240));
  sky.setColorAt(1, kSand);
  g.fillRect(QRect(QPoint(0, 0), size), sky);
  // Three calm sound waves across the lower part of the page.
  for (int k = 0; k < 3; ++k) {
    QPainterPath wave;
    // At a height of 400 the waves lie at 288, 312 and 336, with swings of 9, 6.5 and 4: the
    // lower, the calmer.
    const qreal base = size.height() * (0.72 + 0.06 * k);
    const qreal amp = 9.0 - 2.5 * k;
    wave.moveTo(0, base);
    for (int x = 0; x <= size.width(); x += 6) wave.lineTo(x, base + amp * std::sin(x / (70.0 + 25 * k) + k * 1.7));
    // Down to the bottom corners and back, so that the area below the curve is filled and not just
    // the line.
    wave.lineTo(size.width(), size.height());
    wave.lineTo(0, size.height());
    wave.closeSubpath();
    QColor c = kTeal;
    // Alpha 22, 32 and 42. The areas overlap, so the teal deepens towards the bottom.
    c.setAlpha(22 + 10 * k);
    g.fillPath(wave, c);
  }
  return p;
}

QPixmap Lamp(bool red, int size) {
  QPixmap p = canvas(QSize(size, size));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor core = red ? QColor(230, 40, 30) : QColor(40, 190, 70);
  const QRectF r(2, 2, size - 4, size - 4);
  // The centre is moved up and to the left, which makes the lamp look like a ball lit from there.
  QRadialGradient glow(r.center() - QPointF(size * 0.12, size * 0.12), size * 0.6);
  glow.setColorAt(0, core.lighter(170));
  glow.setColorAt(0.6, core);
  glow.setColorAt(1, core.darker(170));
  g.setBrush(glow);
  g.setPen(QPen(QColor(60, 60, 60), 1.2));
  g.drawEllipse(r);
  return p;
}

QIcon GlyphIcon(Glyph glyph, QColor color) {
  const int s = 20;
  QPixmap p = canvas(QSize(s, s));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(color);
  switch (glyph) {
    case Glyph::Play: {
      const QPointF tri[] = {{6, 4}, {16, 10}, {6, 16}};
      g.drawPolygon(tri, 3);
      break;
    }
    case Glyph::Endless: {
      // The brush set above would fill the loops; only the outline is wanted.
      g.setBrush(Qt::NoBrush);
      QPainterPath inf;
      // Four curves that start and end in the middle: the right loop first, then the left.
      inf.moveTo(10, 10);
      inf.cubicTo(13, 4, 19, 6, 18, 10);
      inf.cubicTo(19, 14, 13, 16, 10, 10);
      inf.cubicTo(7, 4, 1, 6, 2, 10);
      inf.cubicTo(1, 14, 7, 16, 10, 10);
      g.drawPath(inf);
      break;
    }
    case Glyph::Stop:
      g.drawRoundedRect(QRectF(5, 5, 10, 10), 1.5, 1.5);
      break;
    case Glyph::Export: {
      g.setBrush(Qt::NoBrush);
      g.drawLine(QPointF(10, 3), QPointF(10, 12));
      g.drawLine(QPointF(6, 8.5), QPointF(10, 12.5));
      g.drawLine(QPointF(14, 8.5), QPointF(10, 12.5));
      g.drawLine(QPointF(4, 16), QPointF(16, 16));
      break;
    }
    case Glyph::Listen: {
      g.setBrush(Qt::NoBrush);
      // Qt counts arcs in sixteenths of a degree, from three o'clock counter-clockwise, so this is
      // the upper half: the headband. The cups below are filled again.
      g.drawArc(QRectF(4, 3, 12, 12), 0, 180 * 16);
      g.setBrush(color);
      g.drawRoundedRect(QRectF(3, 10, 4, 7), 1.5, 1.5);
      g.drawRoundedRect(QRectF(13, 10, 4, 7), 1.5, 1.5);
      break;
    }
  }
  return QIcon(p);
}

}  // namespace sv::art
