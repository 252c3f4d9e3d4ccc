/*
 * Draws the threshold curve from copies of the results, which show() stores before it asks for a
 * repaint. Each paint works out the range of levels afresh from the current and earlier results
 * together, and the grid, the pitch mark and the curves all go through the same two mappings to
 * pixels. Earlier results are painted first, so that the current one lies on top.
 */
#include "ui/assessment/AssessmentResultView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace sv {

namespace {
// The two ends of the frequency axis. The mapping doesn't clamp, so a frequency beyond them lands
// outside the plot area.
constexpr double kLowHz = 400, kHighHz = 14000;

// The level at the output at full system volume.
std::optional<double> AtFullVolume(const EarAssessment& a, const HearingThreshold::Point& p) {
  // A point without a level counts neither for the range nor for the curve, which then joins its
  // neighbours directly.
  if (!p.dbfs) return std::nullopt;
  return *p.dbfs + a.volumeDb;
}
}  // namespace

AssessmentResultView::AssessmentResultView(QWidget* parent) : QWidget(parent) {
  setObjectName("ViewMessungAudiogramm");
  setMinimumSize(480, 200);
  // Focus comes by the Tab key, not by a click.
  setFocusPolicy(Qt::TabFocus);
}

// Hides QWidget::show() for callers that hold this type, and doesn't make the widget visible
// itself.
void AssessmentResultView::show(const EarAssessment& now, const std::vector<EarAssessment>& earlier,
                                const QString& pitchLabel, const QString& axisLabel) {
  m_now = now;
  m_earlier = earlier;
  m_pitchLabel = pitchLabel;
  m_axisLabel = axisLabel;
  update();
}

void AssessmentResultView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The margins make room for the labels: the levels to the left, the frequencies below.
  const QRectF area = QRectF(rect()).adjusted(52, 14, -16, -30);
  p.fillRect(rect(), palette().base());
  // The range of levels: every point shown, in whole tens, at least 40 dB.
  double lo = 1e9, hi = -1e9;
  auto take = [&](const EarAssessment& a) {
    for (const auto& pt : a.thresholds)
      if (auto l = AtFullVolume(a, pt)) lo = std::min(lo, *l), hi = std::max(hi, *l);
  };
  take(m_now);
  for (const auto& e : m_earlier) take(e);
  // Still at the start values, so no point has a level; after the widening below the empty plot
  // runs from -120 to -60.
  if (lo > hi) lo = -110, hi = -70;
  // Rounded outwards to tens, plus ten more on either side so that no point lies on the edge: -83
  // to -62 gives -100 to -50. A single level of -80 gives -90 to -70, which the next check
  // stretches to -50.
  lo = std::floor(lo / 10) * 10 - 10;
  hi = std::ceil(hi / 10) * 10 + 10;
  if (hi - lo < 40) hi = lo + 40;
  // Logarithmic, so each octave takes the same width; 2000 Hz falls at about 45 % of it. The
  // frequency must be above zero.
  auto x = [&](double hz) { return area.left() + area.width() * std::log(hz / kLowHz) / std::log(kHighHz / kLowHz); };
  auto y = [&](double db) { return area.top() + area.height() * (db - lo) / (hi - lo); };  // quieter at the top
  const QColor ink = palette().text().color();
  QColor grid = ink;
  grid.setAlphaF(0.18f);
  p.setPen(QPen(grid, 1));
  QFont small = font();
  // A font set in pixels reports a point size of -1; the minimum of 7 covers that as well.
  small.setPointSizeF(std::max(7.0, small.pointSizeF() * 0.85));
  p.setFont(small);
  for (double db = lo; db <= hi + 0.1; db += 10) {
    p.setPen(QPen(grid, 1));
    p.drawLine(QPointF(area.left(), y(db)), QPointF(area.right(), y(db)));
    p.setPen(ink);
    p.drawText(QRectF(0, y(db) - 8, 48, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(db, 'f', 0));
  }
  for (double hz : {500.0, 1000.0, 2000.0, 4000.0, 8000.0, 12000.0}) {
    p.setPen(QPen(grid, 1));
    p.drawLine(QPointF(x(hz), area.top()), QPointF(x(hz), area.bottom()));
    p.setPen(ink);
    const QString label = hz >= 1000 ? QString::number(hz / 1000, 'g', 3) + "k" : QString::number(hz, 'f', 0);
    p.drawText(QRectF(x(hz) - 24, area.bottom() + 4, 48, 16), Qt::AlignCenter, label);
  }
  // The turn applies to the axis label only; without the restore, everything painted after it
  // would be turned too.
  p.save();
  p.translate(10, area.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-area.height() / 2, -10, area.height(), 16), Qt::AlignCenter, m_axisLabel);
  p.restore();
  // The pitch, marked.
  if (m_now.pitchHz > 0) {
    QColor mark(200, 120, 40);
    // The band needs both ends measured and in order; a limit of zero would have no place on the
    // logarithmic axis.
    if (m_now.pitchLowHz > 0 && m_now.pitchHighHz > m_now.pitchLowHz) {
      QColor band = mark;
      band.setAlphaF(0.15f);
      p.fillRect(QRectF(QPointF(x(m_now.pitchLowHz), area.top()), QPointF(x(m_now.pitchHighHz), area.bottom())), band);
    }
    p.setPen(QPen(mark, 2, Qt::DashLine));
    p.drawLine(QPointF(x(m_now.pitchHz), area.top()), QPointF(x(m_now.pitchHz), area.bottom()));
    p.setPen(mark);
    p.drawText(QPointF(x(m_now.pitchHz) + 4, area.top() + 12), m_pitchLabel);
  }
  // A line through an ear's points, in the order of frequency.
  auto line = [&](const EarAssessment& a, const QColor& colour, double width, bool marks) {
    std::vector<std::pair<double, double>> pts;
    for (const auto& pt : a.thresholds)
      if (auto l = AtFullVolume(a, pt)) pts.push_back({pt.hz, *l});
    // The path joins the points in the order given, so one measured out of turn would make the
    // line run back.
    std::sort(pts.begin(), pts.end());
    QPainterPath path;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const QPointF at(x(pts[i].first), y(pts[i].second));
      if (i == 0)
        path.moveTo(at);
      else
        path.lineTo(at);
    }
    p.setPen(QPen(colour, width));
    // Keeps the curve from being filled as an area and leaves the rings hollow.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (!marks) return;
    for (const auto& [hz, db] : pts) {
      const QPointF at(x(hz), y(db));
      if (a.ear == 0) {  // the left ear as a cross, the right as a ring, as audiograms have them
        p.drawLine(at + QPointF(-5, -5), at + QPointF(5, 5));
        p.drawLine(at + QPointF(-5, 5), at + QPointF(5, -5));
      } else {
        p.drawEllipse(at, 5, 5);
      }
    }
  };
  for (const auto& e : m_earlier) {
    QColor faint = ink;
    faint.setAlphaF(0.25f);
    line(e, faint, 1.5, false);
  }
  line(m_now, m_now.ear == 0 ? QColor(52, 101, 164) : QColor(200, 60, 50), 2.2, true);
}

}  // namespace sv
