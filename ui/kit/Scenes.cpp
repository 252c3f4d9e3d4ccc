// The nature tiles and the music colour bar, painted in code.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <random>

#include "ui/kit/Artwork.h"

namespace sv::art {

namespace {

// A painter over one tile with the small vocabulary the scenes are drawn from.
struct Scene {
  // Borrowed, so the painter must outlive the scene. Helpers leave their pen and brush set, and
  // code that draws with `g` directly has to set its own.
  QPainter& g;
  qreal w, h;
  // Each draw moves the sequence on, so an extra random call changes everything placed after it in
  // the same scene.
  std::minstd_rand rnd;

  qreal random(qreal lo, qreal hi) { return std::uniform_real_distribution<qreal>(lo, hi)(rnd); }

  // Fills the whole tile, so it has to come before the other parts of a scene.
  void sky(QColor top, QColor bottom) {
    QLinearGradient grad(0, 0, 0, h);
    grad.setColorAt(0, top);
    grad.setColorAt(1, bottom);
    g.fillRect(QRectF(0, 0, w, h), grad);
  }
  void sun(qreal x, qreal y, qreal r, QColor c) {
    QRadialGradient glow(QPointF(x, y), r * 3);
    QColor halo = c;
    halo.setAlpha(90);
    glow.setColorAt(0, halo);
    // The rim keeps the sun's own colour at zero alpha, so the halo fades out without turning
    // dark.
    glow.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
    g.setPen(Qt::NoPen);
    g.setBrush(glow);
    g.drawEllipse(QPointF(x, y), r * 3, r * 3);
    g.setBrush(c);
    g.drawEllipse(QPointF(x, y), r, r);
  }
  // A soft ridge across the tile from height y, filled down to the bottom.
  void hills(qreal y, qreal amp, qreal phase, QColor c) {
    QPainterPath p(QPointF(0, h));
    // The ridge stays within `amp` of y. With w = 150 the last sample is x = 148, and the outline
    // then runs straight to the bottom right corner.
    for (qreal x = 0; x <= w; x += 4) p.lineTo(x, y + amp * std::sin(x / w * 5 + phase) * std::cos(x / w * 2.3));
    p.lineTo(w, h);
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawPath(p);
  }
  void water(qreal y, QColor top, QColor bottom) {
    QLinearGradient grad(0, y, 0, h);
    grad.setColorAt(0, top);
    grad.setColorAt(1, bottom);
    g.fillRect(QRectF(0, y, w, h - y), grad);
  }
  void waves(qreal y, int rows, qreal amp, QColor c, qreal width = 1.4) {
    g.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    for (int k = 0; k < rows; ++k) {
      // The extra half row keeps the last line off the bottom edge: y = 50, h = 100 and 5 rows
      // give steps of about 9.1, and the last row lies near 86.
      const qreal row = y + k * (h - y) / (rows + 0.5);
      QPainterPath p;
      // Starting and ending outside the tile hides the round line ends. Only the first sample, -4,
      // is below -3, so it alone opens the path.
      for (qreal x = -4; x <= w + 4; x += 3) {
        // Lower rows look nearer: each adds 40% of `amp` to the swing, and the wavelength grows
        // from about 63 pixels in row 0 to 88 in row 1. The last term shifts the rows against each
        // other.
        const qreal yy = row + amp * (1 + 0.4 * k) * std::sin(x / (10 + 4 * k) + k * 1.7);
        x < -3 ? p.moveTo(x, yy) : p.lineTo(x, yy);
      }
      g.drawPath(p);
    }
  }
  void conifer(qreal x, qreal base, qreal height, QColor c) {
    QPainterPath p;
    const qreal half = height * 0.28;
    p.moveTo(x, base - height);
    for (int tier = 1; tier <= 3; ++tier) {
      // A tree of height 32 on base 100 has its tip at 68 and its tiers at 78, 88 and 98. Each
      // tier runs out to its full width and then back in to half of it, which makes the notches.
      const qreal ty = base - height + height * tier / 3.2;
      p.lineTo(x + half * tier / 3, ty);
      p.lineTo(x + half * tier / 6, ty);
    }
    p.lineTo(x + half, base);
    p.lineTo(x - half, base);
    // The left side repeats the tiers from the bottom up, inner point first, so the outline runs
    // on without crossing itself.
    for (int tier = 3; tier >= 1; --tier) {
      const qreal ty = base - height + height * tier / 3.2;
      p.lineTo(x - half * tier / 6, ty);
      p.lineTo(x - half * tier / 3, ty);
    }
    p.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawPath(p);
  }
  void conifers(qreal base, int n, qreal lo, qreal hi, QColor c) {
    // Each tree uses three random values: its place, a base up to 3 pixels off the line, and its
    // height.
    for (int k = 0; k < n; ++k) conifer(random(0, w), base + random(-3, 3), random(lo, hi), c);
  }
  void roundTree(qreal x, qreal base, qreal height, QColor c, qreal lean = 0) {
    g.setPen(QPen(c.darker(130), 2.2));
    // The trunk leans half as far as the crown because it ends at half the tree's height.
    g.drawLine(QPointF(x, base), QPointF(x + lean * 0.5, base - height * 0.5));
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    // For height 100 the crown's ellipses are 32 by about 27 in radius. The outer two reach down
    // to about 35 above the base, so an upright trunk, ending at 50, disappears into them.
    const qreal r = height * 0.32;
    for (int k = 0; k < 3; ++k)
      g.drawEllipse(QPointF(x + lean + (k - 1) * r * 0.6, base - height * 0.62 - (k == 1 ? r * 0.4 : 0)), r, r * 0.85);
  }
  void rain(QColor c) {
    g.setPen(QPen(c, 1));
    for (int k = 0; k < 70; ++k) {
      // Drops may start up to 10 pixels outside the top and left edges, so streaks also enter from
      // there.
      const qreal x = random(-10, w), y = random(-10, h);
      g.drawLine(QPointF(x, y), QPointF(x + 3, y + 9));
    }
  }
  void bubbles(QColor c) {
    g.setPen(QPen(c, 1));
    g.setBrush(Qt::NoBrush);
    for (int k = 0; k < 14; ++k) {
      const qreal r = random(1, 3.2);
      g.drawEllipse(QPointF(random(0, w), random(0, h)), r, r);
    }
  }
  void dolphin(qreal x, qreal y, qreal s, QColor c) {
    QPainterPath p;
    // (x, y) is where the back meets the tail. The figure reaches from x - 7s to x + 44s, about 66
    // pixels long at s = 1.3.
    p.moveTo(x, y);
    p.cubicTo(x + 10 * s, y - 9 * s, x + 28 * s, y - 8 * s, x + 38 * s, y);  // back
    p.lineTo(x + 44 * s, y + 1 * s);                                         // beak
    p.cubicTo(x + 30 * s, y + 4 * s, x + 14 * s, y + 5 * s, x + 2 * s, y + 2 * s);
    p.lineTo(x - 6 * s, y + 6 * s);  // tail
    p.lineTo(x - 4 * s, y - 1 * s);
    p.lineTo(x - 7 * s, y - 6 * s);
    p.closeSubpath();
    // The path's default odd-even fill would leave a hole where the fin overlapped the body. The
    // fin's base at y - 7s stays above the back, whose highest point is about y - 6.4s.
    p.moveTo(x + 18 * s, y - 7 * s);  // fin
    p.lineTo(x + 14 * s, y - 14 * s);
    p.lineTo(x + 24 * s, y - 7 * s);
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawPath(p);
  }
  void whaleTail(qreal x, qreal y, qreal s, QColor c) {
    QPainterPath p;
    // (x, y) is the middle of the stalk's foot. The flukes spread 18s to either side, about 50
    // pixels in all at s = 1.4, and the right half mirrors the left.
    p.moveTo(x - 4 * s, y);
    p.cubicTo(x - 3 * s, y - 10 * s, x - 2 * s, y - 14 * s, x - 18 * s, y - 22 * s);
    p.cubicTo(x - 8 * s, y - 24 * s, x - 2 * s, y - 20 * s, x, y - 17 * s);
    p.cubicTo(x + 2 * s, y - 20 * s, x + 8 * s, y - 24 * s, x + 18 * s, y - 22 * s);
    p.cubicTo(x + 2 * s, y - 14 * s, x + 3 * s, y - 10 * s, x + 4 * s, y);
    p.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawPath(p);
  }
  // The points must follow the outline in order; the last is joined to the first.
  void polygon(std::initializer_list<QPointF> pts, QColor c) {
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawPolygon(pts.begin(), static_cast<int>(pts.size()));
  }
};

// Every scene is painted from back to front, so the order of the calls decides what covers what.
// Places are mostly fractions of the tile, while radii, wave heights and line widths are pixels
// and do not grow with it.
void paintScene(Scene& s, int scene) {
  const qreal w = s.w, h = s.h;
  switch (scene) {
    case 0:  // dolphins under water
      s.sky(QColor(40, 120, 170), QColor(10, 40, 80));
      // Four faint shafts of light, each a slanted strip from the top edge to the bottom. The
      // first runs from 0.10-0.18 of the width down to 0-0.05, the last from 0.76-0.84 down to
      // 0.75-0.80.
      for (int k = 0; k < 4; ++k)
        s.polygon({{w * (0.1 + 0.22 * k), 0},
                   {w * (0.18 + 0.22 * k), 0},
                   {w * (0.05 + 0.25 * k), h},
                   {w * (0.0 + 0.25 * k), h}},
                  QColor(255, 255, 255, 22));
      s.dolphin(w * 0.18, h * 0.72, 1.3, QColor(150, 190, 215));
      s.dolphin(w * 0.58, h * 0.34, 1.0, QColor(120, 165, 195));
      s.bubbles(QColor(220, 240, 255, 150));
      break;
    case 1:  // the forest goes asleep
      s.sky(QColor(70, 60, 120), QColor(230, 140, 110));
      s.sun(w * 0.7, h * 0.62, 7, QColor(255, 200, 150));
      s.hills(h * 0.7, 5, 1, QColor(50, 45, 80));
      s.conifers(h, 14, h * 0.35, h * 0.7, QColor(25, 25, 45));
      break;
    case 2:  // ocean surge
      s.sky(QColor(120, 175, 215), QColor(200, 225, 235));
      s.water(h * 0.42, QColor(30, 95, 140), QColor(20, 60, 95));
      s.waves(h * 0.5, 5, 2.5, QColor(255, 255, 255, 170), 2);
      // The sand comes after the waves and covers the lower ones along a slanting shore.
      s.polygon({{0, h * 0.86}, {w, h * 0.78}, {w, h}, {0, h}}, QColor(225, 210, 170));
      break;
    case 3:  // summer rain in the forest
      s.sky(QColor(110, 130, 125), QColor(170, 185, 160));
      s.hills(h * 0.75, 4, 0.5, QColor(60, 100, 60));
      // The six trees stand from 0.08 to 0.93 of the width, and their green value cycles through
      // 110, 120 and 130.
      for (int k = 0; k < 6; ++k)
        s.roundTree(w * (0.08 + 0.17 * k), h, h * s.random(0.55, 0.85), QColor(50, 110 + 10 * (k % 3), 55));
      s.rain(QColor(230, 240, 245, 150));
      break;
    case 4:  // mellow waves in the evening
      s.sky(QColor(240, 160, 120), QColor(250, 210, 160));
      s.sun(w * 0.5, h * 0.5, 9, QColor(255, 235, 190));
      // The water hides the sun's lower part: at h = 100 the disc spans 41 to 59 and the water
      // begins at 55.
      s.water(h * 0.55, QColor(200, 120, 110), QColor(90, 70, 110));
      s.waves(h * 0.62, 4, 1.2, QColor(255, 220, 190, 150));
      break;
    case 5:  // late summer mood
      s.sky(QColor(150, 190, 220), QColor(245, 225, 170));
      s.sun(w * 0.8, h * 0.25, 8, QColor(255, 240, 190));
      s.hills(h * 0.62, 6, 2, QColor(200, 170, 80));
      s.hills(h * 0.8, 5, 4, QColor(170, 140, 60));
      s.roundTree(w * 0.22, h * 0.7, h * 0.5, QColor(80, 110, 50));
      break;
    case 6:  // city park in the morning
      s.sky(QColor(170, 200, 230), QColor(250, 225, 200));
      for (int k = 0; k < 9; ++k) {
        // Houses start every ninth of the width but are 8 to 16 pixels wide, so on a narrow tile
        // neighbours can overlap.
        const qreal bw = s.random(8, 16), bh = s.random(h * 0.25, h * 0.6);
        const qreal x = k * w / 9;
        s.polygon({{x, h * 0.75 - bh}, {x + bw, h * 0.75 - bh}, {x + bw, h * 0.75}, {x, h * 0.75}},
                  QColor(120, 135, 160));
      }
      s.hills(h * 0.75, 2, 0, QColor(80, 130, 80));
      for (int k = 0; k < 4; ++k) s.roundTree(w * (0.12 + 0.26 * k), h, h * 0.5, QColor(50, 105, 60));
      break;
    case 7:  // rocky coast
      s.sky(QColor(130, 170, 205), QColor(215, 230, 235));
      s.water(h * 0.5, QColor(40, 100, 140), QColor(25, 60, 95));
      s.waves(h * 0.58, 3, 1.5, QColor(255, 255, 255, 130));
      s.polygon({{w * 0.45, h}, {w * 0.55, h * 0.45}, {w * 0.68, h * 0.3}, {w * 0.8, h * 0.4}, {w, h * 0.28}, {w, h}},
                QColor(85, 75, 70));
      // The darker rock is painted over the paler one and so stands in front of it.
      s.polygon({{w * 0.58, h}, {w * 0.7, h * 0.55}, {w * 0.85, h * 0.6}, {w * 0.95, h}}, QColor(60, 52, 50));
      break;
    case 8:  // the forest awakes
      s.sky(QColor(250, 230, 180), QColor(200, 225, 200));
      s.sun(w * 0.3, h * 0.45, 7, QColor(255, 250, 220));
      // Depth comes from two rows: pale, shorter trees on a higher base first, then dark, taller
      // ones in front.
      s.conifers(h * 0.85, 10, h * 0.3, h * 0.55, QColor(120, 150, 130));
      s.conifers(h, 8, h * 0.45, h * 0.8, QColor(50, 90, 70));
      break;
    // The braces give the gradient its own scope; without them the later labels would jump past
    // its initialisation, which C++ rejects.
    case 9: {  // small waterfall
      s.sky(QColor(110, 150, 110), QColor(60, 95, 70));
      s.polygon({{0, h * 0.3}, {w * 0.4, h * 0.25}, {w * 0.42, h}, {0, h}}, QColor(90, 85, 80));
      s.polygon({{w * 0.6, h * 0.28}, {w, h * 0.22}, {w, h}, {w * 0.58, h}}, QColor(80, 76, 72));
      QLinearGradient fall(0, h * 0.25, 0, h);
      fall.setColorAt(0, QColor(235, 245, 250));
      fall.setColorAt(1, QColor(170, 205, 225));
      s.g.setPen(Qt::NoPen);
      s.g.setBrush(fall);
      s.g.drawRect(QRectF(w * 0.41, h * 0.26, w * 0.18, h * 0.6));
      // The pool starts at 0.82 of the height and the fall ends at 0.86, so the overlap leaves no
      // gap at its foot.
      s.water(h * 0.82, QColor(120, 170, 200), QColor(70, 120, 150));
      s.waves(h * 0.86, 2, 1, QColor(255, 255, 255, 160));
      break;
    }
    case 10:  // at the lake
      s.sky(QColor(150, 195, 230), QColor(225, 235, 240));
      s.hills(h * 0.42, 7, 1.2, QColor(95, 130, 110));
      // The hills are filled down to the bottom edge; the water painted over them makes the
      // shoreline.
      s.water(h * 0.55, QColor(120, 165, 190), QColor(70, 115, 150));
      s.waves(h * 0.65, 3, 0.8, QColor(255, 255, 255, 110), 1);
      s.polygon({{0, h * 0.9}, {w * 0.3, h * 0.82}, {w * 0.5, h}, {0, h}}, QColor(70, 110, 60));
      break;
    case 11: {  // forest stream
      s.sky(QColor(120, 160, 120), QColor(70, 110, 75));
      QPainterPath stream;
      // One outline goes down the left bank and back up the right. It is 0.1 of the width across
      // at the far end and 0.35 at the front, which gives the depth.
      stream.moveTo(w * 0.45, h * 0.3);
      stream.cubicTo(w * 0.2, h * 0.5, w * 0.8, h * 0.7, w * 0.35, h);
      stream.lineTo(w * 0.7, h);
      stream.cubicTo(w * 1.0, h * 0.7, w * 0.35, h * 0.5, w * 0.55, h * 0.3);
      stream.closeSubpath();
      s.g.setPen(Qt::NoPen);
      s.g.setBrush(QColor(150, 200, 215));
      s.g.drawPath(stream);
      // Painted after the stream, these trees can cover its far end.
      s.conifers(h * 0.4, 9, h * 0.25, h * 0.45, QColor(35, 75, 50));
      break;
    }
    case 12:  // humpback whales
      s.sky(QColor(150, 180, 205), QColor(210, 225, 230));
      s.water(h * 0.5, QColor(45, 90, 125), QColor(20, 45, 75));
      s.waves(h * 0.6, 3, 1.4, QColor(255, 255, 255, 100));
      // The stalk's foot lies below the water line at 0.5, so the tail rises out of the water, and
      // no wave crosses it.
      s.whaleTail(w * 0.62, h * 0.58, 1.4, QColor(35, 40, 55));
      break;
    case 13:  // wind in the forest
      s.sky(QColor(140, 170, 190), QColor(200, 215, 205));
      // Only the pen is set here, because the sky leaves the painter's brush empty. After a helper
      // that sets a brush, such as hills(), the gusts would be filled as shapes.
      s.g.setPen(QPen(QColor(255, 255, 255, 120), 1.4, Qt::SolidLine, Qt::RoundCap));
      for (int k = 0; k < 7; ++k) {
        const qreal y = s.random(h * 0.1, h * 0.6), x = s.random(0, w * 0.7);
        QPainterPath gust;
        gust.moveTo(x, y);
        gust.cubicTo(x + 15, y - 4, x + 30, y + 4, x + 45, y);
        s.g.drawPath(gust);
      }
      // A lean of 8 shifts the crowns 8 pixels to the right and the tops of the trunks 4.
      for (int k = 0; k < 6; ++k) s.roundTree(w * (0.06 + 0.18 * k), h, h * 0.6, QColor(60, 110, 70), 8);
      break;
    // Any number without a case of its own lands here.
    default:  // evening in the trees
      s.sky(QColor(90, 70, 130), QColor(245, 150, 100));
      s.sun(w * 0.35, h * 0.7, 9, QColor(255, 190, 120));
      for (int k = 0; k < 5; ++k) s.roundTree(w * (0.1 + 0.2 * k), h, h * s.random(0.6, 0.95), QColor(40, 30, 50));
      break;
  }
}

}  // namespace

QPixmap SceneTile(QSize size, int scene) {
  QPixmap p = Canvas(size);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size.width(), size.height());
  QPainterPath frame;
  frame.addRoundedRect(r.adjusted(1, 1, -1, -1), 9, 9);
  // The clip keeps the scene and the shade inside the rounded corners.
  g.setClipPath(frame);
  // The seed depends only on the scene number (scene 0 gives 17, scene 3 gives 320), so repainting
  // a tile starts from the same random sequence.
  Scene s{g, r.width(), r.height(), std::minstd_rand(static_cast<unsigned>(17 + scene * 101))};
  paintScene(s, scene);
  // A band of shade behind the caption.
  QLinearGradient shade(0, 0, 0, r.height());
  shade.setColorAt(0, QColor(0, 0, 0, 25));
  shade.setColorAt(0.5, QColor(0, 0, 0, 120));
  shade.setColorAt(1, QColor(0, 0, 0, 25));
  g.fillRect(r, shade);
  // The border's stroke is centred on the clip path; with the clip still on, its outer half would
  // be lost.
  g.setClipping(false);
  g.setPen(QPen(QColor(255, 255, 255, 210), 2));
  // The scene's last brush is still set and would fill the frame over the picture.
  g.setBrush(Qt::NoBrush);
  g.drawPath(frame);
  return p;
}

QPixmap ColourBar(QSize size) {
  QPixmap p = Canvas(size);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QRectF r(0, 0, size.width(), size.height());
  QLinearGradient base(r.topLeft(), r.topRight());
  base.setColorAt(0, QColor(44, 52, 110));
  base.setColorAt(0.5, QColor(70, 50, 110));
  base.setColorAt(1, QColor(30, 90, 110));
  g.setPen(Qt::NoPen);
  g.setBrush(base);
  g.drawRoundedRect(r, 16, 16);
  // Soft fields of colour, one behind each title (places relative to the bar).
  struct Field {
    QRectF rect;
    QColor colour;
  };
  // These are fixed pixels that do not follow `size`: the fields reach to x = 722 and y = 220, and
  // a smaller bar cuts them off.
  const Field fields[] = {
      {{30, 4, 350, 72}, QColor(226, 232, 240)},    // silvery, behind a blue title
      {{372, 78, 350, 72}, QColor(238, 232, 200)},  // moonlight, behind a blue title
      {{20, 70, 340, 70}, QColor(40, 90, 170)},     // blue floating
      {{372, 4, 350, 72}, QColor(200, 110, 40)},    // saffron
      {{212, 150, 350, 70}, QColor(60, 120, 100)},  // flute green
  };
  for (const Field& f : fields) {
    // An oval glow: a round gradient squeezed to the field's height.
    const qreal radius = f.rect.width() / 2;
    QRadialGradient glow(QPointF(0, 0), radius);
    QColor edge = f.colour;
    edge.setAlpha(0);
    glow.setColorAt(0, f.colour);
    // Full colour holds to 55% of the radius, about 96 of 175 pixels for a field 350 wide, and
    // fades out from there.
    glow.setColorAt(0.55, f.colour);
    glow.setColorAt(1, edge);
    // Without saving and restoring, each field's shift and squeeze would carry over to the next
    // field and to the border.
    g.save();
    // Moving the origin first makes the squeeze work around the field's centre: 350 x 72 gives a
    // radius of 175 and a factor of about 0.21, so the glow is 36 high on each side.
    g.translate(f.rect.center());
    g.scale(1, f.rect.height() / f.rect.width());
    g.setBrush(glow);
    g.drawEllipse(QPointF(0, 0), radius, radius);
    g.restore();
  }
  g.setBrush(Qt::NoBrush);
  g.setPen(QPen(QColor(255, 255, 255, 200), 2));
  // The inset of one pixel keeps the whole 2 pixel stroke inside the pixmap.
  g.drawRoundedRect(r.adjusted(1, 1, -1, -1), 16, 16);
  return p;
}

}  // namespace sv::art
