/*
 * Turns assessments into the rows of the report's table, one for each assessment whose local day
 * lies within the period. Values become ready text here: thresholds are shifted by the volume of
 * their sitting, while loudness and masking are given as distances from a threshold. A measurement
 * that was not made leaves its cell empty or shows a dash, so the row keeps its seven cells. All
 * wording comes from the text table in the language asked for.
 */
#include "ui/assessment/AssessmentReport.h"

#include <cmath>

#include "core/Format.h"
#include "ui/TextTable.h"
#include "userdata/Diary.h"

namespace sv {

namespace {
// The report's rows of the assessment's texts (formats of "LabelMessungAnleitung").
enum Row {
  // These numbers must follow the text table: the names without a value count on from 42, so
  // kHeading is 43 and kAtLimit 51. A row put in between shifts the ones after it.
  kMeaning = 18,
  kUncertainShort = 42,
  kHeading,
  kHeader,
  kLeft,
  kRight,
  kLoudnessCell,
  kMaskingCell,
  kRiCell,
  kRiNotBackCell,
  kAtLimit,
  // First of a run of rows, one for each rating; the rating's number is added to it.
  kGone = 27,
};

// Whole numbers without a unit; also used for seconds below.
QString Db(double d) { return QString::fromStdString(FormatC("%.0f", d)); }
// Kilohertz keep at most one decimal, and none when it is zero: 1500 gives "1.5k", 2000 gives
// "2k", 750 stays "750".
QString Khz(double hz) {
  return hz >= 1000 ? QString::fromStdString(FormatC("%g", std::round(hz / 100) / 10)) + "k"
                    : QString::fromStdString(FormatC("%.0f", hz));
}
}  // namespace

AssessmentSection AssessmentReportSection(const std::vector<EarAssessment>& all, int64_t firstDay, int64_t lastDay,
                                          int sprache) {
  auto f = [sprache](int row) { return FormatTextIn("LabelMessungAnleitung", row, sprache); };
  AssessmentSection s;
  s.heading = f(kHeading);
  for (const QString& c : f(kHeader).split(QLatin1Char('|'))) s.header << c.trimmed();
  s.widths = {15, 15, 24, 12, 12, 11, 11};
  for (const EarAssessment& a : all) {
    const int64_t day = LocalDay(a.when);
    if (day < firstDay || day > lastDay) continue;
    // The thresholds as levels at full system volume, so sittings at other volumes compare.
    QStringList thresholds;
    // A point never heard up to the ceiling shows a dash, one at the floor gets "≤" since the true
    // threshold may be lower, and one with neither result is left out. A threshold of -60 at a
    // volume of -20 dB reads -80.
    for (const auto& p : a.thresholds) {
      if (p.notHeardAtCeiling)
        thresholds << Khz(p.hz) + QStringLiteral(" –");
      else if (p.dbfs)
        thresholds << Khz(p.hz) + QStringLiteral(" ") + (p.atFloor ? QStringLiteral("≤") : QString()) +
                          Db(*p.dbfs + a.volumeDb);
    }
    QString threshold = thresholds.join(QStringLiteral(" · "));
    if (a.uncertain) threshold += QStringLiteral(" (") + f(kUncertainShort) + QStringLiteral(")");
    QString pitch;
    if (a.pitchHz > 0) {
      pitch = QString::fromStdString(FormatC("%.0f Hz", a.pitchHz));
      if (a.pitchLowHz > 0 && a.pitchHighHz > 0)
        pitch += QString::fromStdString(FormatC(" (%.0f–%.0f)", a.pitchLowHz, a.pitchHighHz));
    }
    QString loudness, masking, ri;
    // There can be several loudness rows, one for each frequency; they share the cell on lines of
    // their own.
    for (const AssessmentRow& r : AssessmentRows(a)) {
      if (r.measure == "loudness" && r.aboveThreshold)
        loudness += (loudness.isEmpty() ? QString() : QString(QChar(QChar::LineSeparator))) +
                    f(kLoudnessCell).arg(Db(*r.aboveThreshold), QString::fromStdString(FormatC("%.0f", r.hz)));
    }
    if (a.mmlDb && a.noiseThresholdDb)
      masking = f(kMaskingCell)
                    .arg(Db(*a.mmlDb - *a.noiseThresholdDb),
                         a.mixingPointDb ? Db(*a.mixingPointDb - *a.noiseThresholdDb) : QStringLiteral("–"));
    else if (a.maskingAtCeiling)
      masking = f(kAtLimit);
    // Tested by presence, not by value, so a measured time of 0 seconds still fills the cell.
    if (a.riSeconds) {
      const QString how = a.riRating ? f(kGone + static_cast<int>(*a.riRating)) : QStringLiteral("–");
      ri = a.riNotBack ? f(kRiNotBackCell).arg(how) : f(kRiCell).arg(how, Db(*a.riSeconds));
    }
    // The order of the cells must match the header's texts and the widths above, which add up to
    // 100.
    s.rows.push_back({QString::fromStdString(LocalTimeText(a.when, "%Y-%m-%d")) + QChar(QChar::LineSeparator) +
                          f(a.ear == 0 ? kLeft : kRight),
                      QString::fromStdString(a.headphones), threshold, pitch, loudness, masking, ri});
  }
  // The explanation goes with rows only; with none in the period the heading and header are still
  // filled.
  if (!s.rows.empty()) s.notes << f(kMeaning);
  return s;
}

}  // namespace sv
