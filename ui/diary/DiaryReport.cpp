#include "ui/diary/DiaryReport.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "core/Format.h"
#include "engine/EarLevel.h"
#include "ui/PageContext.h"
#include "ui/TextTable.h"
#include "ui/diary/ProgressChart.h"
#include "ui/documents/PdfLayout.h"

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
};

const QColor kText(0x1c, 0x2a, 0x33), kTitle(0x1c, 0x3f, 0x60), kHeading(0x24, 0x78, 0x80);

QTextCharFormat Font(double points, const QColor& colour, bool bold = false,
                     const QString& family = QStringLiteral("DejaVu Sans")) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  f.setFontPointSize(points);
  f.setForeground(colour);
  if (bold) f.setFontWeight(QFont::Bold);
  return f;
}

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
  void paragraph(const QString& text) {
    QTextBlockFormat b;
    b.setBottomMargin(6);
    block(b, text, Font(10.5, kText));
  }
  void preformatted(const QStringList& lines) {
    QTextBlockFormat b;
    for (const QString& line : lines) block(b, line, Font(9, kText, false, QStringLiteral("DejaVu Sans Mono")));
  }
  void picture(const QString& name, double width, double height) {
    QTextBlockFormat b;
    block(b, {}, Font(10.5, kText));
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(width);
    image.setHeight(height);
    m_cursor.insertImage(image);
  }
  // A table: the header row bold, every cell's text inserted as it is.
  void table(const QStringList& header, const std::vector<QStringList>& rows) {
    QTextTableFormat f;
    f.setHeaderRowCount(1);
    f.setCellPadding(3);
    f.setCellSpacing(0);
    f.setBorder(0.5);
    f.setBorderBrush(QColor(0x9a, 0xa5, 0xad));
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    m_cursor.movePosition(QTextCursor::End);
    QTextTable* t = m_cursor.insertTable(static_cast<int>(rows.size()) + 1, static_cast<int>(header.size()), f);
    auto fill = [&](int r, const QStringList& cells, const QTextCharFormat& font) {
      for (int c = 0; c < cells.size() && c < header.size(); ++c)
        t->cellAt(r, c).firstCursorPosition().insertText(cells[c], font);
    };
    fill(0, header, Font(10, kText, true));
    for (std::size_t r = 0; r < rows.size(); ++r) fill(static_cast<int>(r) + 1, rows[r], Font(10, kText));
    m_cursor.movePosition(QTextCursor::End);
    m_first = false;
  }

 private:
  void block(const QTextBlockFormat& b, const QString& text, const QTextCharFormat& font) {
    m_cursor.movePosition(QTextCursor::End);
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
  for (const QString& c : row.split(QLatin1Char('|'))) {
    if (!c.trimmed().isEmpty()) cells << c.trimmed();
  }
  return cells;
}

QString Date(int64_t at, const char* format = "%Y-%m-%d") { return QString::fromStdString(LocalTimeText(at, format)); }

}  // namespace

std::string ReportFileName(int64_t now, int sprache) {
  constexpr text::Zweisprachig kWord{"Bericht", "Report"};
  return "Sonaveil-" + std::string(kWord.in(sprache)) + "-" + LocalTimeText(now, "%Y-%m-%d") + ".pdf";
}

int64_t ReportFirstDay(int64_t now, int days) { return LocalDay(now) - std::max(days, 1) + 1; }

bool WriteDiaryReport(const std::string& file, const Diary& diary, const DiaryReport& report) {
  // The texts and the chart as the progress window has them, in the report's language.
  QWidget host;
  auto* texts = new QWidget(&host);
  texts->setObjectName("DialogVerlauf");
  auto* chart = new ProgressChart(&host);
  ApplyTexts(&host, report.sprache);
  auto f = [texts](int row) { return FormatText(texts, row); };

  const int64_t today = LocalDay(report.now);
  const int64_t first = std::min(report.firstDay, today);
  auto inPeriod = [&](int64_t at) { return LocalDay(at) >= first && LocalDay(at) <= today; };
  std::vector<DiaryEntry> entries = diary.entries();
  std::vector<MatchMark> matches = diary.matches();
  chart->setDays(DiaryDays(entries, diary.minutesPerDay(), matches, diary.sessions(), first, today));
  std::erase_if(entries, [&](const DiaryEntry& e) { return !inPeriod(e.at); });
  std::erase_if(matches, [&](const MatchMark& m) { return !inPeriod(m.at); });

  A4Document document(QString::fromStdString(file), f(kReportTitle));
  QTextDocument& doc = document.doc();
  doc.setUndoRedoEnabled(false);
  // The chart, drawn at print resolution for the text's width.
  const double width = document.pdf().width();
  QImage picture(QSize(static_cast<int>(width), static_cast<int>(width * 0.62)), QImage::Format_RGB32);
  picture.setDevicePixelRatio(2.0);
  {
    QPainter p(&picture);
    chart->paint(p, QRectF(QPointF(0, 0), QSizeF(picture.size()) / 2.0));
  }
  doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart.png")), picture);

  QTextCursor edit(&doc);
  edit.beginEditBlock();  // laid out once, when the whole text is there
  Writer w(doc);
  w.heading(f(kReportTitle), 1);
  if (!report.name.empty()) w.paragraph(f(kReportName).arg(QString::fromStdString(report.name)));
  w.paragraph(f(kReportWritten).arg(Date(report.now)) + QStringLiteral(" · ") +
              f(kReportRange).arg(Date(LocalNoon(first)), Date(LocalNoon(today))));
  w.paragraph(f(kReportPrivate));
  w.heading(f(kReportProgress), 2);
  // In the 96-dpi units the layout scales images by to the PDF's resolution.
  const double shown = width * 96.0 / document.pdf().resolution();
  w.picture(QStringLiteral("chart.png"), shown, shown * picture.height() / picture.width());
  w.heading(f(kReportSetting), 2);
  w.preformatted(QString::fromStdString(report.settingLines).trimmed().split(QLatin1Char('\n')));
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
  w.heading(f(kReportDose).section(QLatin1Char('|'), 0, 0), 2);
  w.paragraph(f(kReportDose)
                  .section(QLatin1Char('|'), 1)
                  .arg(100.0 * diary.exposureSince(report.now - 7 * kDaySeconds) / kWeeklyDosePa2h, 0, 'f', 0));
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
  document.write();
  return QFileInfo(QString::fromStdString(file)).size() > 0;
}

}  // namespace sv
