/*
 * Paints pictures with QPainter, back to front, so the order of the drawing calls decides what
 * covers what. Most functions take a transparent pixmap from Canvas, paint on it in logical
 * coordinates and return it by value; nothing is cached, so each call paints afresh. The program
 * icon takes another path: ProgramIcon asks IconImage for each size, and that lets PaintIcon draw
 * on a QImage of exactly that many pixels. The pixmap functions need a running QGuiApplication, as
 * QPixmap itself does.
 */
#include "ui/kit/Artwork.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace sv::art {

namespace {
// The application's ratio is the highest among the screens, so a picture made once has enough
// pixels for the sharpest of them. Without an application object the ratio counts as 1.
qreal ratio() { return qApp ? qApp->devicePixelRatio() : 1.0; }
}  // namespace

// The pixmap holds size times ratio real pixels, yet a painter on it still works in logical units:
// 20 by 20 at ratio 1.5 gives 30 by 30 pixels, drawn with coordinates 0 to 20.
QPixmap Canvas(QSize size) {
  const qreal r = std::max<qreal>(ratio(), 1.0);
  QPixmap p(size * r);
  p.setDevicePixelRatio(r);
  // A new pixmap's contents are undefined, so it must be cleared before anything translucent is
  // painted on it.
  p.fill(Qt::transparent);
  return p;
}

QPixmap ButtonPicture(QSize size, QColor base) {
  QPixmap p = Canvas(size);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // The extra unit at the bottom leaves room for the shadow: at height 40 the body ends at 38 and
  // the shadow, 1.5 lower, at 39.5.
  const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -2);
  // Low buttons get smaller corners: height 24 leaves a body of 21 and a radius of 7, while height
  // 40 reaches the limit of 10.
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
  // The gloss fades out exactly at the body's middle, where its rectangle also ends, so no edge
  // shows there. Its radius is 2 smaller to match the inset of 2 and run parallel to the body's
  // corners.
  QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
  gloss.setColorAt(0, QColor(255, 255, 255, 90));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  g.setPen(Qt::NoPen);
  g.setBrush(gloss);
  g.drawRoundedRect(r.adjusted(2, 2, -2, -r.height() / 2), radius - 2, radius - 2);
  return p;
}

QPixmap PageBackground(QSize size) {
  QPixmap p = Canvas(size);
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
    // Each further wave lies lower and is flatter: the baselines are at 0.72, 0.78 and 0.84 of the
    // height, the amplitudes 9, 6.5 and 4.
    const qreal base = size.height() * (0.72 + 0.06 * k);
    const qreal amp = 9.0 - 2.5 * k;
    wave.moveTo(0, base);
    for (int x = 0; x <= size.width(); x += 6) wave.lineTo(x, base + amp * std::sin(x / (70.0 + 25 * k) + k * 1.7));
    // Closing the line through both bottom corners turns it into an area. The areas overlap, so
    // the tint deepens towards the bottom.
    wave.lineTo(size.width(), size.height());
    wave.lineTo(0, size.height());
    wave.closeSubpath();
    QColor c = kTeal;
    c.setAlpha(22 + 10 * k);
    g.fillPath(wave, c);
  }
  return p;
}

QPixmap Lamp(bool red, int size) {
  QPixmap p = Canvas(QSize(size, size));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor core = red ? QColor(230, 40, 30) : QColor(40, 190, 70);
  const QRectF r(2, 2, size - 4, size - 4);
  // The bright centre sits up and to the left of the middle, which makes the flat disc look like a
  // lit ball.
  QRadialGradient glow(r.center() - QPointF(size * 0.12, size * 0.12), size * 0.6);
  glow.setColorAt(0, core.lighter(170));
  glow.setColorAt(0.6, core);
  glow.setColorAt(1, core.darker(170));
  g.setBrush(glow);
  g.setPen(QPen(QColor(60, 60, 60), 1.2));
  g.drawEllipse(r);
  return p;
}

// The icon is designed on a 256-unit square and scaled to `size`. The caller's painter gets its
// transform, pen and brush back at the end, but the square is drawn at that painter's origin.
void PaintIcon(QPainter& g, qreal size) {
  g.save();
  g.setRenderHint(QPainter::Antialiasing);
  g.scale(size / 256.0, size / 256.0);
  // Thin lines vanish when the icon is small: widths grow as the size shrinks.
  const qreal thick = std::clamp(40.0 / size, 1.0, 1.6);
  // Below 32 pixels one wave says more than three.
  const bool tiny = size < 32;
  // With the factor above, 64 pixels keep the plain line widths (40 / 64 is raised to 1), 32
  // pixels give 1.25, and 24 and 16 pixels both stop at 1.6.
  const QRectF disc(8, 8, 240, 240);
  QRadialGradient glow(QPointF(110, 96), 170);
  glow.setColorAt(0, QColor(244, 251, 250));
  glow.setColorAt(1, QColor(180, 214, 212));
  g.setPen(QPen(kTeal, 10 * thick));
  g.setBrush(glow);
  // The pen straddles the outline, so the circle shrinks by half the pen's width and the ring's
  // outer edge stays on `disc` at every thickness. At 16 pixels the pen is 16 units wide, which is
  // one pixel.
  g.drawEllipse(disc.adjusted(5 * thick, 5 * thick, -5 * thick, -5 * thick));
  // A tiny icon runs only k = 1, the deep blue wave through the centre at 128; otherwise the waves
  // lie at 82, 128 and 174.
  for (int k = tiny ? 1 : 0; k < (tiny ? 2 : 3); ++k) {
    QPainterPath wave;
    const qreal y0 = 128 + (k - 1) * 46;
    bool first = true;
    for (qreal x = 44; x <= 212; x += 2) {
      const qreal t = (x - 8) / 240;
      // The squared factor calms the wave from left to right: t runs from 0.15 to 0.85, so the
      // amplitude of 30 falls from about 21.7 to 0.7.
      const qreal amp = (tiny ? 46 : 30) * (1 - t) * (1 - t);
      const qreal y = y0 + amp * std::sin(t * (tiny ? 13 : 24) + k);
      first ? wave.moveTo(x, y) : wave.lineTo(x, y);
      first = false;
    }
    g.setPen(QPen(k == 1 ? kDeepBlue : kTeal, (tiny ? 20 : k == 1 ? 16 : 11) * thick, Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    g.drawPath(wave);
  }
  g.restore();
}

QImage IconImage(int size) {
  // No device pixel ratio is set here: `size` counts real pixels, unlike in the functions that
  // start from Canvas.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter g(&image);
  PaintIcon(g, size);
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  // The sizes a title bar and a task bar draw. Each size travels to the window manager with
  // every window as raw pixels (a 256-pixel one is 256 KiB), and the menus and launchers take
  // the large ones from the installed icon theme.
  for (const int s : {16, 24, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(IconImage(s)));
  return icon;
}

QPixmap Logo(QSize size) {
  QPixmap p = Canvas(size);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // Both sides of the disc come from the width, which keeps it round. The caption boxes below
  // reach down to 0.92 * width + 84, so a width of 200 needs a height of 268 to hold them whole.
  const QRectF disc(size.width() * 0.08, size.width() * 0.08, size.width() * 0.84, size.width() * 0.84);
  QRadialGradient glow(disc.center(), disc.width() / 2);
  glow.setColorAt(0, QColor(236, 246, 244));
  glow.setColorAt(1, QColor(196, 224, 222));
  g.setPen(QPen(kTeal, 2));
  g.setBrush(glow);
  g.drawEllipse(disc);
  // Waves that start sharp on the left and ease into a calm line on the right.
  for (int k = 0; k < 3; ++k) {
    QPainterPath wave;
    const qreal y0 = disc.center().y() + (k - 1) * disc.height() * 0.16;
    for (qreal x = disc.left() + 14; x <= disc.right() - 14; x += 1.5) {
      const qreal t = (x - disc.left()) / disc.width();
      const qreal amp = disc.height() * 0.09 * (1 - t) * (1 - t);
      const qreal y = y0 + amp * std::sin(t * 40 + k);
      // The loop starts from this same expression, so the exact comparison holds on the first pass
      // only. Without the moveTo the path would begin with a line from the origin.
      x == disc.left() + 14 ? wave.moveTo(x, y) : wave.lineTo(x, y);
    }
    QColor c = k == 1 ? kDeepBlue : kTeal;
    g.setPen(QPen(c, 3 - 0.6 * std::abs(k - 1), Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    g.drawPath(wave);
  }
  QFont f(QStringLiteral("Tahoma"));
  // Pixel sizes tie the text to the picture's dimensions; point sizes would vary with the screen's
  // DPI.
  f.setPixelSize(26);
  f.setBold(true);
  g.setFont(f);
  g.setPen(kDeepBlue);
  g.drawText(QRectF(0, disc.bottom() + 10, size.width(), 36), Qt::AlignCenter, QStringLiteral("Sonaveil"));
  f.setPixelSize(12);
  f.setBold(false);
  g.setFont(f);
  g.setPen(kTeal.darker(130));
  g.drawText(QRectF(0, disc.bottom() + 44, size.width(), 40), Qt::AlignHCenter | Qt::TextWordWrap,
             QStringLiteral("sound for calm ears"));
  return p;
}

QPixmap Landscape(QSize size) {
  QPixmap p = Canvas(size);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  QPainterPath frame;
  frame.addRoundedRect(QRectF(0, 0, w, h), 14, 14);
  // Everything up to setClipping(false) stays inside the rounded frame, so the layers below can be
  // plain rectangles and areas.
  g.setClipPath(frame);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(250, 226, 196));
  sky.setColorAt(0.55, QColor(214, 232, 238));
  sky.setColorAt(1, QColor(190, 215, 222));
  g.fillRect(QRectF(0, 0, w, h), sky);
  QRadialGradient sun(QPointF(w * 0.72, h * 0.42), h * 0.5);
  sun.setColorAt(0, QColor(255, 236, 190, 230));
  sun.setColorAt(0.3, QColor(255, 220, 170, 120));
  sun.setColorAt(1, QColor(255, 220, 170, 0));
  // The whole picture is filled, but beyond the gradient's radius the colour is fully transparent
  // and the sky stays as it was.
  g.fillRect(QRectF(0, 0, w, h), sun);
  // Fills everything below a sine ridge around height `base`. `period` divides x, so one full wave
  // is 2 * pi times as long: about 440 units for 70.
  auto hill = [&](qreal base, qreal amp, qreal period, qreal phase, QColor c) {
    QPainterPath path(QPointF(0, h));
    for (qreal x = 0; x <= w; x += 4) path.lineTo(x, base + amp * std::sin(x / period + phase));
    path.lineTo(w, h);
    path.closeSubpath();
    g.fillPath(path, c);
  };
  // The paler, higher hill comes first, the darker one overlaps it, and the lake then covers both
  // from 0.74 of the height down.
  hill(h * 0.58, 10, 70, 0.5, QColor(150, 180, 170));
  hill(h * 0.66, 8, 55, 2.0, QColor(110, 150, 140));
  // The lake, with the sun's reflection.
  g.fillRect(QRectF(0, h * 0.74, w, h * 0.26), QColor(120, 168, 182));
  g.setPen(QPen(QColor(255, 240, 210, 170), 2, Qt::SolidLine, Qt::RoundCap));
  for (int k = 0; k < 4; ++k) {
    const qreal y = h * 0.79 + k * 8;
    // The reflection narrows towards the viewer, with half widths of 30, 24, 18 and 12, centred
    // under the sun at 0.72 of the width.
    const qreal half = 30 - k * 6;
    g.drawLine(QPointF(w * 0.72 - half, y), QPointF(w * 0.72 + half, y));
  }
  // The white frame is drawn unclipped so that its stroke keeps its full width. The inset of 1.5
  // is half the pen, which puts the outer edge on the picture's border.
  g.setClipping(false);
  g.setPen(QPen(QColor(255, 255, 255, 200), 3));
  g.setBrush(Qt::NoBrush);
  g.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 14, 14);
  return p;
}

QPixmap LanguagePicture(QSize size, const char* code) {
  QPixmap p = Canvas(size);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // The bubble ends 8 units above the picture's bottom; the tail uses that space and starts one
  // unit inside the bubble so that the shapes overlap.
  const QRectF bubble(1, 1, size.width() - 2, size.height() - 9);
  QPainterPath path;
  path.addRoundedRect(bubble, 7, 7);
  path.addPolygon(
      QPolygonF({QPointF(bubble.left() + 10, bubble.bottom() - 1), QPointF(bubble.left() + 10, size.height() - 1.0),
                 QPointF(bubble.left() + 20, bubble.bottom() - 1)}));
  g.setPen(QPen(kDeepBlue, 1.2));
  g.setBrush(kTeal);
  // simplified() merges bubble and tail into one outline; drawn as they are, a line would cross
  // the joint.
  g.drawPath(path.simplified());
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(static_cast<int>(bubble.height() * 0.55));
  font.setBold(true);
  g.setFont(font);
  g.setPen(Qt::white);
  g.drawText(bubble, Qt::AlignCenter, QString::fromLatin1(code));
  return p;
}

QIcon GlyphIcon(Glyph glyph, QColor color) {
  const int s = 20;
  QPixmap p = Canvas(QSize(s, s));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Filled glyphs use this brush as it is; those made of lines switch it off first, or their open
  // paths would be filled too. All coordinates below lie on the 20-unit square.
  g.setBrush(color);
  switch (glyph) {
    case Glyph::Play: {
      const QPointF tri[] = {{6, 4}, {16, 10}, {6, 16}};
      g.drawPolygon(tri, 3);
      break;
    }
    case Glyph::Endless: {
      g.setBrush(Qt::NoBrush);
      QPainterPath inf;
      inf.moveTo(10, 10);
      // Two curves make the right loop by way of (18, 10), two more the left one by way of (2,
      // 10), and each loop returns to the crossing at (10, 10).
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
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this is
      // the upper half of the circle, the headband.
      g.drawArc(QRectF(4, 3, 12, 12), 0, 180 * 16);
      g.setBrush(color);
      g.drawRoundedRect(QRectF(3, 10, 4, 7), 1.5, 1.5);
      g.drawRoundedRect(QRectF(13, 10, 4, 7), 1.5, 1.5);
      break;
    }
    case Glyph::Open: {
      // A folder with its lid opening.
      g.setBrush(Qt::NoBrush);
      QPainterPath back;
      back.moveTo(3, 16);
      back.lineTo(3, 5);
      back.lineTo(8, 5);
      back.lineTo(10, 7);
      back.lineTo(16, 7);
      back.lineTo(16, 9);
      g.drawPath(back);
      // The lid is translucent so that the folder's back shows through, while its outline keeps
      // the full colour.
      QColor lid = color;
      lid.setAlpha(110);
      g.setBrush(lid);
      const QPointF front[] = {{3, 16}, {6, 10}, {19, 10}, {16, 16}};
      g.drawPolygon(front, 4);
      break;
    }
    case Glyph::Print: {
      // A printer: the paper tray on top, the body, a sheet coming out.
      g.setBrush(Qt::NoBrush);
      g.drawRect(QRectF(6, 2.5, 8, 5));
      g.drawRoundedRect(QRectF(2.5, 7.5, 15, 7), 1.5, 1.5);
      // The white sheet has to follow the body, because it hides the body's lower edge where the
      // two overlap.
      g.setBrush(Qt::white);
      g.drawRect(QRectF(6, 12, 8, 5.5));
      g.setPen(QPen(color, 1));
      g.drawLine(QPointF(7.5, 14.5), QPointF(12.5, 14.5));
      break;
    }
  }
  return QIcon(p);
}

}  // namespace sv::art
