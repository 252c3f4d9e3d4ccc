#pragma once

#include <QWidget>
#include <vector>

#include "engine/Assessment.h"

namespace sv {

// A small relative audiogram of one ear: the threshold at each frequency measured (as the level
// at the output at full system volume, so sittings at other volumes compare), the pitch marked,
// the same ear's earlier results on the same headphones as faint lines. Better hearing is
// higher up, as audiograms are drawn. Read by a screen reader as a list of its points.
class AssessmentResultView : public QWidget {
  Q_OBJECT
 public:
  explicit AssessmentResultView(QWidget* parent = nullptr);
  void show(const EarAssessment& now, const std::vector<EarAssessment>& earlier, const QString& pitchLabel,
            const QString& axisLabel);
  QSize sizeHint() const override { return {560, 230}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  EarAssessment m_now;
  std::vector<EarAssessment> m_earlier;
  QString m_pitchLabel, m_axisLabel;
};

}  // namespace sv
