/*
 * Draws a run of days as three stacked panels on one shared time axis, with a legend above and
 * dates below. PaintProgress does the drawing for whoever brings a painter and a ChartLook; the
 * widget calls it from paintEvent through paint with its own days, palette and Format texts. It
 * keeps nothing between calls: its measures follow from the area and the number of days. Later
 * painting covers earlier painting, so the order of shading, bars, frames and lines matters.
 */
#include "ui/diary/ProgressChart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "ui/TextTable.h"

namespace sv {

namespace {

// The Format rows: the panels' titles and the legend.
enum Row { kRatings, kMinutes, kSurvey, kLoudness, kAnnoyance, kAverage, kNotch, kMatch, kNoData, kDayFormat, kMonths };

const QColor kLoudnessColour(0x1c, 0x5f, 0x9a), kAnnoyanceColour(0xb8, 0x55, 0x10), kMinutesColour(0x2b, 0x8a, 0x8a),
    kSurveyColour(0x6a, 0x3d, 0x9a), kNotchColour(0x6c, 0xb0, 0x5c, 60), kMatchColour(0x55, 0x55, 0x55);

// A day as the chart's language writes it ("16.12.", "Dec 16").
QString DayText(int64_t day, const ChartLook& look) {
  const int64_t noon = LocalNoon(day);
  const QString dd = QString::fromStdString(LocalTimeText(noon, "%d")),
                mm = QString::fromStdString(LocalTimeText(noon, "%m"));
  // The pattern picks what it needs: %1 the two-digit day, %2 the two-digit month, %3 the month's
  // name, %4 the day without a leading zero. The names stand in one row split by '|', counted from
  // 0, hence the month less one: for 5 December, section 11 and "5" for %4.
  return look.format(kDayFormat)
      .replace(QLatin1String("%1"), dd)
      .replace(QLatin1String("%2"), mm)
      .replace(QLatin1String("%3"), look.format(kMonths).section(QLatin1Char('|'), mm.toInt() - 1, mm.toInt() - 1))
      .replace(QLatin1String("%4"), QString::number(dd.toInt()));
}

}  // namespace

ProgressChart::ProgressChart(QWidget* parent) : QWidget(parent) {
  setObjectName("DiagrammVerlauf");
  setMinimumSize(480, 360);
  setFocusPolicy(Qt::NoFocus);  // the table beside it holds the same numbers for the keyboard
}

void ProgressChart::setDays(std::vector<DiaryDay> days) {
  // update() only schedules a repaint, so several calls in a row cost one painting.
  m_days = std::move(days);
  update();
}

void ProgressChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, rect());
}

void ProgressChart::paint(QPainter& p, const QRectF& area) const {
  // Palette and texts are read at each painting, so a new theme or language needs no more than a
  // repaint.
  PaintProgress(p, area, m_days,
                {palette().color(QPalette::WindowText), palette().color(QPalette::Base), palette().color(QPalette::Mid),
                 [this](int row) { return FormatText(this, row); }});
}

void PaintProgress(QPainter& p, const QRectF& area, const std::vector<DiaryDay>& days, const ChartLook& look) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QColor text = look.text;
  p.fillRect(area, look.base);
  QFont font = p.font();
  // The base of the other measures: an area 420 high gives 420 / 34 = 12 pixels and a line of 18.
  // Below 340 the text stays at 10 pixels.
  font.setPixelSize(std::max(10, static_cast<int>(area.height() / 34)));
  p.setFont(font);
  const double line = font.pixelSize() * 1.5;
  // The legend along the top, in as many lines as the width needs.
  const QRectF full = area.adjusted(line * 2.2, 0, -line * 0.8, 0);
  double x = full.left(), y = area.top() + line * 0.35;
  for (const auto& [row, colour] :
       {std::pair{kLoudness, kLoudnessColour}, std::pair{kAnnoyance, kAnnoyanceColour},
        std::pair{kAverage, kLoudnessColour}, std::pair{kMinutes, kMinutesColour}, std::pair{kSurvey, kSurveyColour},
        std::pair{kNotch, kNotchColour}, std::pair{kMatch, kMatchColour}}) {
    const QString label = look.format(row);
    const double wide = line * 1.4 + p.fontMetrics().horizontalAdvance(label);
    // The first test keeps a label wider than the whole row from wrapping again and leaving an
    // empty line.
    if (x > full.left() && x + wide > full.right()) {
      x = full.left();
      y += line;
    }
    p.fillRect(QRectF(x, y, line * 0.6, line * 0.6), colour);
    p.setPen(text);
    p.drawText(QPointF(x + line * 0.8, y + line * 0.55), label);
    x += wide;
  }
  // The panels get what the legend leaves, less 1.4 lines at the bottom for the dates; a legend
  // that wraps makes them shorter.
  const QRectF inner(full.left(), y + line * 1.3, full.width(), area.bottom() - line * 1.4 - (y + line * 1.3));
  // Must return before the division by days.size() and the index days.size() - 1 below; this way
  // out needs its own restore().
  if (days.empty()) {
    p.setPen(text);
    p.drawText(inner, Qt::AlignCenter, look.format(kNoData));
    p.restore();
    return;
  }
  const double dayWidth = inner.width() / static_cast<double>(days.size());
  auto dayX = [&](std::size_t i) { return inner.left() + (static_cast<double>(i) + 0.5) * dayWidth; };
  // Three panels: the ratings (half the height), the minutes, the survey.
  const double gap = line * 0.9;
  // Four units and two gaps fill the height: with a line of 18 the gaps are 16.2 each, so 332.4
  // gives units of 75, the ratings 150 and the others 75.
  const double unit = (inner.height() - 2 * gap) / 4;
  const QRectF ratings(inner.left(), inner.top(), inner.width(), unit * 2);
  const QRectF minutes(inner.left(), ratings.bottom() + gap, inner.width(), unit);
  const QRectF survey(inner.left(), minutes.bottom() + gap, inner.width(), unit);
  // Days with the notch on, shaded across all three; matches as dashed lines.
  for (std::size_t i = 0; i < days.size(); ++i) {
    // Painted before the panels, so that bars and curves lie over the shading; neighbouring notch
    // days join into one band.
    if (days[i].notch) p.fillRect(QRectF(dayX(i) - dayWidth / 2, inner.top(), dayWidth, inner.height()), kNotchColour);
    if (!days[i].matchedEars.empty()) {
      p.setPen(QPen(kMatchColour, std::max(1.0, line / 14), Qt::DashLine));
      p.drawLine(QPointF(dayX(i), inner.top()), QPointF(dayX(i), inner.bottom()));
    }
  }
  const double thin = std::max(1.0, line / 12);
  auto frame = [&](const QRectF& panel, int titleRow, double top) {
    p.setPen(QPen(look.frame, thin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(panel);
    // The title on a backing of the ground, so that a bar or a line beneath it does not hide it.
    const QString title = look.format(titleRow);
    QColor backing = look.base;
    backing.setAlpha(220);
    p.fillRect(QRectF(panel.left() + line * 0.15, panel.top() + line * 0.1,
                      p.fontMetrics().horizontalAdvance(title) + line * 0.3, line * 0.95),
               backing);
    p.setPen(text);
    p.drawText(QPointF(panel.left() + line * 0.3, panel.top() + line * 0.8), title);
    // The scale's numbers are centred on the panel's top and bottom edges, in the strip that
    // `full` leaves free at the left. The trailing space holds them off the frame.
    p.drawText(QRectF(area.left(), panel.top() - line / 2, line * 2, line), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(top, 'f', 0) + QLatin1Char(' '));
    p.drawText(QRectF(area.left(), panel.bottom() - line / 2, line * 2, line), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("0 "));
  };
  // Draws one curve from `value`, which gives an optional per day. A day without a value breaks
  // the line instead of counting as 0 or being bridged; the next value starts a new piece. A value
  // with no neighbour has no line at all, so it is the dot that shows it.
  auto series = [&](const QRectF& panel, double top, auto value, const QColor& colour, double width, bool dots) {
    QPainterPath path;
    bool open = false;
    for (std::size_t i = 0; i < days.size(); ++i) {
      const std::optional<double> v = value(days[i]);
      if (!v) {
        open = false;
        continue;
      }
      // 0 lies on the panel's lower edge and `top` on its upper one; half of `top` falls in the
      // middle. y grows downwards, hence the minus.
      const QPointF at(dayX(i), panel.bottom() - *v / top * panel.height());
      if (open)
        path.lineTo(at);
      else
        path.moveTo(at);
      open = true;
      if (dots) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(at, width * 1.6, width * 1.6);
      }
    }
    // Set here again because the dots leave the painter without a pen and with a filled brush,
    // which would fill the curve's path.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  };
  frame(ratings, kRatings, kRatingMax);
  series(
      ratings, kRatingMax, [](const DiaryDay& d) { return d.loudness; }, kLoudnessColour, thin, true);
  series(
      ratings, kRatingMax, [](const DiaryDay& d) { return d.annoyance; }, kAnnoyanceColour, thin, true);
  series(
      ratings, kRatingMax, [](const DiaryDay& d) { return d.loudness7; }, kLoudnessColour, thin * 3, false);
  series(
      ratings, kRatingMax, [](const DiaryDay& d) { return d.annoyance7; }, kAnnoyanceColour, thin * 3, false);
  // Starting at 30 keeps the scale above zero when nothing was played, so the bars' division
  // holds. Rounding up to the next 30 gives 60 for 45 minutes and 120 for 95.
  double most = 30;
  for (const DiaryDay& d : days) most = std::max(most, d.minutes);
  most = std::ceil(most / 30) * 30;
  p.setPen(Qt::NoPen);
  p.setBrush(kMinutesColour);
  for (std::size_t i = 0; i < days.size(); ++i)
    if (days[i].minutes > 0) {
      const double h = days[i].minutes / most * minutes.height();
      p.drawRect(QRectF(dayX(i) - dayWidth * 0.35, minutes.bottom() - h, dayWidth * 0.7, h));
    }
  // Framed after the bars, unlike the other two panels, so that the title's backing lies over a
  // tall bar.
  frame(minutes, kMinutes, most);
  frame(survey, kSurvey, 4 * kSurveyAnswerMax);
  series(
      survey, 4 * kSurveyAnswerMax,
      [](const DiaryDay& d) { return d.survey ? std::optional<double>(*d.survey) : std::nullopt; }, kSurveyColour,
      thin * 1.5, true);
  // Dates under the last panel: the first, the middle and the last day.
  p.setPen(text);
  // Seven days give the indices 0, 3 and 6. Two give 0, 1 and 1, and a single day 0 three times:
  // the same text on the same spot.
  for (const std::size_t i : {std::size_t{0}, days.size() / 2, days.size() - 1})
    p.drawText(QRectF(dayX(i) - line * 2, survey.bottom() + line * 0.1, line * 4, line), Qt::AlignCenter,
               DayText(days[i].day, look));
  p.restore();
}

}  // namespace sv
