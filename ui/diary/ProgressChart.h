#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "userdata/Diary.h"

namespace sv {

// How the chart is drawn: its colours and where its texts (its Format rows) come from.
struct ChartLook {
  QColor text, base, frame;
  std::function<QString(int row)> format;
};

// Paints the days into `area` with `p`: the widget's own painting and a page of the report.
void PaintProgress(QPainter& p, const QRectF& area, const std::vector<DiaryDay>& days, const ChartLook& look);

// The diary's progress drawn: loudness and annoyance per day with their 7-day averages, the
// minutes listened per day, the weekly survey's sum; days with the notch on shaded, guided matches
// marked. Painted from vectors, so it is sharp at any scale; its texts are its Format rows.
class ProgressChart : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressChart(QWidget* parent);
  void setDays(std::vector<DiaryDay> days);
  // Paints into `area` with `p`, in the widget's colours and texts.
  void paint(QPainter& p, const QRectF& area) const;
  QSize sizeHint() const override { return {640, 420}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<DiaryDay> m_days;
};

}  // namespace sv
