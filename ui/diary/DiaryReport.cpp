#include "ui/diary/DiaryReport.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

#include "core/Format.h"
#include "engine/EarLevel.h"
#include "engine/SettingSummary.h"
#include "ui/TextTable.h"
#include "ui/assessment/AssessmentReport.h"
#include "ui/diary/ProgressChart.h"
#include "ui/documents/PdfLayout.h"
#include "userdata/AssessmentLog.h"
#include "userdata/CourseLog.h"

namespace sv {

namespace {

// The progress window's Format rows the report takes its texts from.
enum Row {
  kReportTitle = 8,
  kReportRange,
  kReportProgress,
  kReportSetting,
  kReportMatches,
  kReportMatchHeader,
  kReportDose,
  kReportEntries,
  kReportEntryHeader,
  kReportPrivate,
  kLeft,
  kRight,
  kNone,
  kReportName,
  kReportWritten,
  kReportListening,
  kReportListeningHeader,
  kReportDoseNotMeasured,
  kReportDoseUnderOne,
  kReportRowsMissing,
  kReportSession,
  kReportRangeFromStart,
  kReportSessionNotched,
};

const QColor kText(0x1c, 0x2a, 0x33), kTitle(0x1c, 0x3f, 0x60), kHeading(0x24, 0x78, 0x80), kWarning(0x9a, 0x2b, 0x10);

QTextCharFormat Font(double points, const QColor& colour, bool bold = false,
                     const QString& family = QStringLiteral("DejaVu Sans")) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  f.setFontPointSize(points);
  f.setForeground(colour);
  if (bold) f.setFontWeight(QFont::Bold);
  return f;
}

constexpr int kObjectSize = QTextFormat::UserProperty + 1;

// The chart, painted where the layout puts it: lines and text drawn into the PDF itself, sharp and
// searchable.
class ChartObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  static constexpr int kType = QTextFormat::UserObject + 1;
  ChartObject(const std::vector<DiaryDay>& days, ChartLook look) : m_days(days), m_look(std::move(look)) {}
  QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
    return format.property(kObjectSize).toSizeF();
  }
  void drawObject(QPainter* p, const QRectF& rect, QTextDocument*, int, const QTextFormat&) override {
    PaintProgress(*p, rect, m_days, m_look);
  }

 private:
  const std::vector<DiaryDay>& m_days;
  ChartLook m_look;
};

// Builds the document block by block with one cursor: text goes in as text, never as markup.
class Writer {
 public:
  explicit Writer(QTextDocument& doc) : m_cursor(&doc) {}
  void heading(const QString& text, int level) {
    QTextBlockFormat b;
    b.setHeadingLevel(level);
    b.setTopMargin(level == 1 ? 0 : 14);
    b.setBottomMargin(6);
    block(b, text, level == 1 ? Font(20, kTitle, true) : Font(14, kHeading, true));
  }
  void paragraph(const QString& text, const QColor& colour = kText) {
    QTextBlockFormat b;
    b.setBottomMargin(6);
    block(b, text, Font(10.5, colour, colour != kText));
  }
  // An object the layout's handler of `type` draws, `size` large, in a paragraph of its own.
  void object(int type, const QSizeF& size) {
    QTextBlockFormat b;
    block(b, {}, Font(10.5, kText));
    QTextCharFormat object;
    object.setObjectType(type);
    object.setProperty(kObjectSize, size);
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
  }
  // A block of the setting's summary as a table: its title row as the header (repeated on the
  // next page), a cell that says "the same" joined to the one on its left.
  void grid(const GridTexts& grid) {
    std::vector<QStringList> rows;
    for (std::size_t r = 1; r < grid.size(); ++r)
      rows.push_back({QString::fromStdString(grid[r][0]), QString::fromStdString(grid[r][1]),
                      grid[r][2] == summary::kSame ? QString() : QString::fromStdString(grid[r][2])});
    QTextTable* t = table(
        {QString::fromStdString(grid[0][0]), QString::fromStdString(grid[0][1]), QString::fromStdString(grid[0][2])},
        rows, {40, 30, 30}, Qt::AlignRight);
    for (std::size_t r = 1; r < grid.size(); ++r)
      if (grid[r][2] == summary::kSame) t->mergeCells(static_cast<int>(r), 1, 1, 2);
  }
  // A table: the header row bold (repeated at the top of each page it runs onto), every cell's
  // text inserted as it is; `widths` in percent of the page's width, the columns after the first
  // aligned by `align`.
  QTextTable* table(const QStringList& header, const std::vector<QStringList>& rows,
                    const std::vector<int>& widths = {}, Qt::Alignment align = Qt::AlignLeft) {
    QTextTableFormat f;
    f.setHeaderRowCount(1);
    f.setCellPadding(3);
    f.setCellSpacing(0);
    f.setBorder(0.5);
    f.setBorderBrush(QColor(0x9a, 0xa5, 0xad));
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> columns;
    for (const int w : widths) columns << QTextLength(QTextLength::PercentageLength, w);
    f.setColumnWidthConstraints(columns);
    m_cursor.movePosition(QTextCursor::End);
    QTextTable* t = m_cursor.insertTable(static_cast<int>(rows.size()) + 1, static_cast<int>(header.size()), f);
    auto fill = [&](int r, const QStringList& cells, const QTextCharFormat& font) {
      for (int c = 0; c < cells.size() && c < header.size(); ++c) {
        QTextCursor cell = t->cellAt(r, c).firstCursorPosition();
        if (c > 0 && align != Qt::AlignLeft) {
          QTextBlockFormat b;
          b.setAlignment(align);
          cell.setBlockFormat(b);
        }
        cell.insertText(cells[c], font);
      }
    };
    fill(0, header, Font(10, kText, true));
    for (std::size_t r = 0; r < rows.size(); ++r) fill(static_cast<int>(r) + 1, rows[r], Font(10, kText));
    m_cursor.movePosition(QTextCursor::End);
    m_first = false;
    return t;
  }

 private:
  void block(const QTextBlockFormat& b, const QString& text, const QTextCharFormat& font) {
    m_cursor.movePosition(QTextCursor::End);
    // A new document already has one empty block. The first text uses it; inserting another would
    // leave a blank paragraph at the top.
    if (m_first)
      m_cursor.setBlockFormat(b);
    else
      m_cursor.insertBlock(b);
    m_first = false;
    m_cursor.setCharFormat(font);
    m_cursor.insertText(text, font);
  }
  QTextCursor m_cursor;
  bool m_first = true;
};

// "| Datum | Ohr |": the cells of a header row as the text table keeps it.
QStringList HeaderCells(const QString& row) {
  QStringList cells;
  // The bars at both ends leave empty parts, which are dropped: "| Datum | Ohr |" splits into four
  // parts and gives two cells. A blank heading would be dropped as well and make the table a
  // column narrower.
  for (const QString& c : row.split(QLatin1Char('|'))) {
    if (!c.trimmed().isEmpty()) cells << c.trimmed();
  }
  return cells;
}

QString Date(int64_t at, const char* format = "%Y-%m-%d") { return QString::fromStdString(LocalTimeText(at, format)); }

// A table shorter than half a page that would run across a page's foot begins on the next
// page (with the heading right above it, if any), so that its rows stay with each other; longer
// tables run on and repeat their header. A heading never stays behind at the foot of a page.
void KeepSmallTablesWhole(QTextDocument& doc, double pageHeight) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  QTextCursor cursor(&doc);
  QTextBlock before;  // the block right before the frame, while it is a heading
  for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
    QTextFrame* frame = it.currentFrame();
    if (!frame) {
      before = it.currentBlock();
      continue;
    }
    const QRectF box = layout->frameBoundingRect(frame);
    const auto page = [pageHeight](double y) { return static_cast<int>(y / pageHeight); };
    const bool split = box.height() < pageHeight / 2 && page(box.top()) != page(box.bottom() - 1);
    const bool heading = before.isValid() && before.blockFormat().headingLevel() > 0;
    if (heading && (split || page(layout->blockBoundingRect(before).top()) != page(box.top()))) {
      BreakBefore(cursor, before);
    } else if (split) {
      QTextFrameFormat f = frame->frameFormat();
      f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      frame->setFrameFormat(f);
    }
    before = QTextBlock();
  }
}

// The course's section: a null string for its heading, then a line a week begun; empty when none was.
QStringList CourseLines(const Diary& diary, int64_t now, const std::function<QString(int)>& f) {
  QStringList lines;
  for (const course::WeekState& w : course::WeekStates(CourseProgressOf(diary.database().handle()), now)) {
    if (!w.open || w.opened == 0) continue;
    if (lines.isEmpty()) lines << QString();
    lines << f(10)
                 .arg(w.week)
                 .arg(Date(w.opened))
                 .arg(w.readAt ? f(11).arg(Date(*w.readAt)) : f(12))
                 .arg(w.exercises)
                 .arg((w.seconds + 30) / 60);
  }
  return lines;
}

}  // namespace

std::string ReportFileName(int64_t now, int sprache) {
  constexpr text::Zweisprachig kWord{"Bericht", "Report"};
  return "Sonaveil-" + std::string(kWord.in(sprache)) + "-" + LocalTimeText(now, "%Y-%m-%d") + ".pdf";
}

// Today counts as one of the days: with today as day 100, 7 days give 94, and 94 to 100 are seven.
// Zero or a negative number is taken as 1, which is today alone.
int64_t ReportFirstDay(int64_t now, int days) { return LocalDay(now) - std::max(days, 1) + 1; }

bool WriteDiaryReport(const std::string& file, const Diary& diary, const DiaryReport& report) {
  // The texts as the progress window has them, in the report's language.
  auto f = [&report](int row) { return FormatTextIn("DialogVerlauf", row, report.sprache); };

  const int64_t today = LocalDay(report.now);
  std::vector<DiaryEntry> entries = diary.entries();
  std::vector<MatchMark> matches = diary.matches();
  std::vector<LoggedSession> sessions = diary.sessions();
  std::map<int64_t, double> minutes = diary.minutesPerDay();
  // A diary younger than the range: the period begins on its first day, not weeks of nothing before.
  int64_t first = std::min(report.firstDay, today);
  const int64_t earliest = EarliestDay(entries, matches, sessions, minutes).value_or(first);
  const bool fromStart = earliest > first;
  if (fromStart) first = std::min(earliest, today);
  auto inPeriod = [&](int64_t at) { return LocalDay(at) >= first && LocalDay(at) <= today; };
  const std::vector<DiaryDay> days = DiaryDays(entries, minutes, matches, sessions, first, today);
  std::erase_if(entries, [&](const DiaryEntry& e) { return !inPeriod(e.at); });
  std::erase_if(matches, [&](const MatchMark& m) { return !inPeriod(m.at); });
  std::erase_if(sessions, [&](const LoggedSession& s) { return !inPeriod(s.start); });

  A4Document document(QString::fromStdString(file), f(kReportTitle));
  QTextDocument& doc = document.doc();
  doc.setUndoRedoEnabled(false);
  // The chart in print colours, whatever the desktop's.
  ChartObject chart(days, {kText, Qt::white, QColor(0x9a, 0xa5, 0xad),
                           [&report](int row) { return FormatTextIn("DiagrammVerlauf", row, report.sprache); }});
  doc.documentLayout()->registerHandler(ChartObject::kType, &chart);

  QTextCursor edit(&doc);
  edit.beginEditBlock();  // laid out once, when the whole text is there
  Writer w(doc);
  w.heading(f(kReportTitle), 1);
  if (!report.name.empty()) w.paragraph(f(kReportName).arg(QString::fromStdString(report.name)));
  w.paragraph(f(kReportWritten).arg(Date(report.now)) + QStringLiteral(" · ") +
              f(fromStart ? kReportRangeFromStart : kReportRange).arg(Date(LocalNoon(first)), Date(LocalNoon(today))));
  if (report.rowsMissing) w.paragraph(f(kReportRowsMissing), kWarning);
  w.paragraph(f(kReportPrivate));
  w.heading(f(kReportProgress), 2);
  const double width = document.pdf().width();
  w.object(ChartObject::kType, QSizeF(width, width * 0.62));
  w.heading(f(kReportSetting), 2);
  for (const GridTexts& grid : PlayingSummary(report.setting, report.sprache, report.musicFile)) w.grid(grid);
  w.heading(f(kReportMatches), 2);
  if (matches.empty()) {
    w.paragraph(f(kNone));
  } else {
    std::vector<QStringList> rows;
    for (const MatchMark& m : matches)
      rows.push_back({Date(m.at), f(m.ear == 0 ? kLeft : kRight), QString::number(m.hz, 'f', 0) + QStringLiteral(" Hz"),
                      QString::number(m.low, 'f', 0) + QStringLiteral("–") + QString::number(m.high, 'f', 0) +
                          QStringLiteral(" Hz")});
    w.table(HeaderCells(f(kReportMatchHeader)), rows);
  }
  // The tinnitus assessments of the period: a section of their own (nothing when there were none).
  const AssessmentSection assessed =
      AssessmentReportSection(AssessmentsOf(diary.database().handle()), first, today, report.sprache);
  if (!assessed.rows.empty()) {
    w.heading(assessed.heading, 2);
    w.table(assessed.header, assessed.rows, assessed.widths);
    for (const QString& note : assessed.notes) w.paragraph(note);
  }
  // The dose of the last seven days; none measured is not 0 %, and a trace is not rounded to 0 %.
  w.heading(f(kReportDose).section(QLatin1Char('|'), 0, 0), 2);
  const double percent = 100.0 * diary.exposureSince(report.now - 7 * kDaySeconds) / kWeeklyDosePa2h;
  if (percent <= 0)
    w.paragraph(f(kReportDoseNotMeasured));
  else
    w.paragraph(f(kReportDose)
                    .section(QLatin1Char('|'), 1)
                    .arg(percent < 0.5 ? f(kReportDoseUnderOne) : QString::number(percent, 'f', 0)));
  // The minutes of each day and what played, as the listening log has them.
  w.heading(f(kReportListening), 2);
  std::vector<QStringList> listened;
  for (const DiaryDay& d : days) {
    QStringList played;
    for (const LoggedSession& s : sessions)
      if (LocalDay(s.start) == d.day)
        played << f(kReportSession)
                          .arg(Date(s.start, "%H:%M"), QString::fromStdString(s.title),
                               QString::number(std::round(s.seconds / 60.0), 'f', 0)) +
                      (s.notch ? f(kReportSessionNotched) : QString());
    if (d.minutes <= 0 && played.isEmpty()) continue;
    listened.push_back(
        {Date(LocalNoon(d.day)), QString::number(d.minutes, 'f', 0), played.join(QChar(QChar::LineSeparator))});
  }
  if (listened.empty())
    w.paragraph(f(kNone));
  else
    w.table(HeaderCells(f(kReportListeningHeader)), listened, {18, 12, 70});
  // The course, a line a week begun (nothing when none was).
  const auto course = [&report](int row) { return FormatTextIn("DialogKurs", row, report.sprache); };
  for (const QString& line : CourseLines(diary, report.now, course)) {
    if (line.isNull())
      w.heading(course(9), 2);
    else
      w.paragraph(line);
  }
  w.heading(f(kReportEntries), 2);
  if (entries.empty()) {
    w.paragraph(f(kNone));
  } else {
    std::vector<QStringList> rows;
    rows.reserve(entries.size());
    for (const DiaryEntry& e : entries) {
      const auto sum = e.surveySum();
      rows.push_back({Date(e.at), Date(e.at, "%H:%M"), QString::number(e.loudness), QString::number(e.annoyance),
                      sum ? QString::number(*sum) : QStringLiteral("–"), QString::fromStdString(e.note)});
    }
    w.table(HeaderCells(f(kReportEntryHeader)), rows);
  }
  edit.endEditBlock();
  KeepSmallTablesWhole(doc, document.pageHeight());
  document.write();
  return QFileInfo(QString::fromStdString(file)).size() > 0;
}

}  // namespace sv

#include "DiaryReport.moc"
