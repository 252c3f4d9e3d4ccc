/*
 * Joins the listening diary to the window: opens it on first use, carries out what the entry
 * dialog and the progress window ask for, follows playback to offer an entry, and writes the PDF
 * report. The constructor hangs these jobs on the callbacks of both windows and of the page
 * context. They reach the stored data through diary(), which can return null, so each user checks
 * it first. Changes reach the progress window through showProgress(), which reads everything anew.
 * The report takes its days and its chart from that window, which therefore has to be filled
 * before.
 */
#include "ui/DiaryCorner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>
#include <ctime>

#include "core/Format.h"
#include "core/UserConfig.h"
#include "engine/EarLevel.h"
#include "ui/DiaryDialog.h"
#include "ui/PdfLayout.h"
#include "ui/ProgressWindow.h"
#include "ui/TextTable.h"

namespace sv {

namespace {

// The Format rows of the progress window: messages, questions and the report's texts.
enum Row {
  // The position is the row number handed to FormatText(), so a new name must go in at the place
  // of its text, or the later rows show the wrong ones.
  kSetAside,
  kNoDiary,
  kAskEdit,
  kAskRemove,
  kAskRemoveAll,
  kAskRemoveAllAgain,
  kReportFailed,
  kSurveyIncomplete,
  kReportTitle,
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
};

// Holds the local day number of the last offer, which keeps follow() to one offer a day.
constexpr const char* kOfferDayKey = "diary_offer_day";

// A Markdown table cell: its pipes and line breaks made harmless.
QString TableCell(QString text) { return text.replace(QLatin1Char('|'), QStringLiteral("\\|")).simplified(); }

}  // namespace

DiaryCorner::DiaryCorner(QWidget* window, PageContext& ctx, std::function<std::string()> settingLines)
    : QObject(window), m_window(window), m_ctx(ctx), m_settingLines(std::move(settingLines)) {
  m_dialog = new DiaryDialog(window);
  m_progress = new ProgressWindow(window);
  m_ctx.openDiary = [this] { checkIn(); };
  m_ctx.openProgress = [this] { progress(); };
  m_dialog->progress = [this] { progress(); };
  m_dialog->incomplete = [this] { say(kSurveyIncomplete); };
  m_progress->rangeChanged = [this] { showProgress(); };
  m_progress->edit = [this](const DiaryEntry& e) { m_dialog->zeigen(false, e); };
  m_progress->remove = [this](const DiaryEntry& e) {
    Diary* d = diary();
    if (!d || !ask(kAskRemove, QString::fromStdString(LocalTimeText(e.at, "%Y-%m-%d %H:%M")))) return;
    d->remove(e.id);
    showProgress();
  };
  m_progress->removeAll = [this] {
    Diary* d = diary();
    // Asked twice: nothing of it can be brought back.
    if (!d || !ask(kAskRemoveAll, {}) || !ask(kAskRemoveAllAgain, {})) return;
    d->removeAll();
    showProgress();
  };
  m_progress->report = [this] {
    // Stays empty when the choice is cancelled, and then nothing is written. A chooser given in
    // deps takes the place of the file dialog.
    std::optional<std::string> file;
    if (m_ctx.deps.reportFileChooser) {
      file = m_ctx.deps.reportFileChooser();
    } else {
      const QString chosen = QFileDialog::getSaveFileName(m_progress, FormatText(m_progress, kReportTitle),
                                                          m_ctx.dialogFolder(), QStringLiteral("PDF (*.pdf)"));
      if (!chosen.isEmpty()) file = chosen.toStdString();
    }
    if (!file) return;
    if (!file->ends_with(".pdf")) *file += ".pdf";
    writeReport(*file);
  };
  m_dialog->entered = [this](const DiaryEntry& typed) {
    Diary* d = diary();
    if (!d) return true;
    DiaryEntry e = typed;
    // Id 0 marks a new entry. Another id belongs to a stored one, which is overwritten only after
    // the question is answered with yes; a no returns false and changes nothing.
    if (e.id != 0) {
      if (!ask(kAskEdit, QString::fromStdString(LocalTimeText(e.at, "%Y-%m-%d %H:%M")))) return false;
      if (!d->update(e)) say(kNoDiary);
    } else if (!d->add(e)) {
      say(kNoDiary);
      return false;
    }
    if (m_ctx.announce) m_ctx.announce(text::kStatusEingetragen);
    if (m_progress->isVisible()) showProgress();
    return true;
  };
}

DiaryCorner::~DiaryCorner() = default;

// Seconds since 1970, from m_clock if one is set, so that the day rules can be run at a chosen
// time.
int64_t DiaryCorner::now() const { return m_clock ? m_clock() : static_cast<int64_t>(std::time(nullptr)); }

void DiaryCorner::say(int row, const QString& arg) {
  // A null arg means the text has no place to fill. An empty but non-null string is still put in.
  const QString text = FormatText(m_progress, row);
  m_ctx.meldungen.zeigen((arg.isNull() ? text : text.arg(arg)).toStdString());
}

bool DiaryCorner::ask(int row, const QString& arg) {
  const QString text = FormatText(m_progress, row);
  return m_ctx.meldungen.fragen((arg.isNull() ? text : text.arg(arg)).toStdString());
}

// Opens the file at the first call and keeps the result. m_tried makes a failed opening final for
// this object: the message comes once, and later calls return null without another word.
Diary* DiaryCorner::diary() {
  if (!m_diary && !m_tried) {
    m_tried = true;
    Diary::Opened opened = Diary::open(m_ctx.listeningLogFile());
    if (!opened.setAside.empty()) say(kSetAside, QString::fromStdString(opened.setAside));
    m_diary = std::move(opened.diary);
    if (!m_diary) say(kNoDiary);
  }
  return m_diary.get();
}

void DiaryCorner::checkIn() {
  Diary* d = diary();
  if (!d) return;
  m_dialog->zeigen(d->surveyDue(now()));
}

void DiaryCorner::progress() { showProgress(); }

// Serves both to open the window and to refresh it after a change.
void DiaryCorner::showProgress() {
  Diary* d = diary();
  if (!d) return;
  m_progress->show(d->entries(), d->minutesPerDay(), d->matches(), d->sessions(), LocalDay(now()));
}

void DiaryCorner::matched(Ear ear, float hz, float low, float high) {
  // The ear is stored as 0 for left and 1 for right; writeReport() reads it back the same way.
  if (Diary* d = diary()) d->addMatch({now(), ear == Ear::Left ? 0 : 1, hz, low, high});
}

// Times playback from the first Playing to the next Stopped. Further Playing reports don't restart
// the clock, and the states in between leave it running.
void DiaryCorner::follow(PlaybackControl& playback) {
  playback.listen([this](const PlaybackChange& change) {
    if (change.state == PlayState::Playing) {
      if (m_playingSince == 0) m_playingSince = now();
      return;
    }
    if (change.state != PlayState::Stopped || m_playingSince == 0) return;
    // Started at 1000, a stop at 1059 is too short and one at 1060 counts.
    const bool long_enough = now() - m_playingSince >= 60;
    // Cleared before the early returns below, so that the next playback is timed afresh even if
    // this one led to no offer.
    m_playingSince = 0;
    const int today = static_cast<int>(LocalDay(now()));
    if (!long_enough || m_dialog->isVisible() || ReadConfigNumber(m_ctx.configFile(), kOfferDayKey) == today) return;
    Diary* d = diary();
    if (!d) return;
    const auto entries = d->entries();
    // Today already has an entry, so no offer is needed. The day is not noted in this case.
    if (!entries.empty() && LocalDay(entries.back().at) == today) return;
    // Noted before the dialog opens, so an offer that is closed without an entry isn't repeated
    // the same day.
    WriteConfigNumber(m_ctx.configFile(), kOfferDayKey, today);
    m_dialog->zeigen(d->surveyDue(now()));
  });
}

// Builds the report as one Markdown text, lets the document lay it out, then swaps the chart mark
// for the picture and writes the PDF. Returns false without a diary or when no content reached the
// file.
bool DiaryCorner::writeReport(const std::string& file) {
  Diary* d = diary();
  if (!d) return false;
  const auto entries = d->entries();
  const auto matches = d->matches();
  const int64_t today = LocalDay(now());
  // shownDays() and the chart below come from this window, so it is filled first if it isn't open.
  // An open one keeps the range chosen there.
  if (!m_progress->isVisible()) showProgress();
  const auto& days = m_progress->shownDays();
  auto f = [this](int row) { return FormatText(m_progress, row); };
  A4Document document(QString::fromStdString(file), f(kReportTitle));
  // The chart, drawn at print resolution for the text's width.
  const double width = document.pdf().width();
  QImage chart(QSize(static_cast<int>(width), static_cast<int>(width * 0.62)), QImage::Format_RGB32);
  // With ratio 2 the chart is painted in units of two pixels: an image of 1000 x 620 pixels is
  // drawn as 500 x 310, so lines and lettering come out twice as large on the dense print grid.
  chart.setDevicePixelRatio(2.0);
  {
    // The inner block ends the painter before the image is handed on.
    QPainter p(&chart);
    m_progress->chart()->paint(p, QRectF(QPointF(0, 0), QSizeF(chart.size()) / 2.0));
  }
  QString md = QStringLiteral("# ") + f(kReportTitle) + QStringLiteral("\n\n");
  if (!days.empty())
    md += f(kReportRange)
              .arg(QString::fromStdString(LocalTimeText(LocalNoon(days.front().day), "%Y-%m-%d")),
                   QString::fromStdString(LocalTimeText(LocalNoon(today), "%Y-%m-%d"))) +
          QStringLiteral("\n\n");
  md += f(kReportPrivate) + QStringLiteral("\n\n## ") + f(kReportProgress) + QStringLiteral("\n\n@chart\n\n");
  // The code fence keeps the setting's line breaks, which Markdown would otherwise join into one
  // paragraph.
  md += QStringLiteral("## ") + f(kReportSetting) + QStringLiteral("\n\n```\n") +
        QString::fromStdString(m_settingLines ? m_settingLines() : std::string()).trimmed() +
        QStringLiteral("\n```\n\n");
  md += QStringLiteral("## ") + f(kReportMatches) + QStringLiteral("\n\n");
  if (matches.empty()) {
    md += f(kNone) + QStringLiteral("\n\n");
  } else {
    // The header text must have the same four columns as this rule and the rows below, or Markdown
    // doesn't see a table.
    md += f(kReportMatchHeader) + QStringLiteral("\n|---|---|---|---|\n");
    for (const MatchMark& m : matches)
      md += QStringLiteral("| %1 | %2 | %3 Hz | %4–%5 Hz |\n")
                .arg(QString::fromStdString(LocalTimeText(m.at, "%Y-%m-%d")), f(m.ear == 0 ? kLeft : kRight),
                     QString::number(m.hz, 'f', 0), QString::number(m.low, 'f', 0), QString::number(m.high, 'f', 0));
    md += QLatin1Char('\n');
  }
  // One text row holds both parts: the heading before the first pipe, and after it the sentence
  // with the place for the number. That is the exposure of the last seven days as a percentage of
  // kWeeklyDosePa2h, so half of it reads 50.
  md += QStringLiteral("## ") + f(kReportDose).section(QLatin1Char('|'), 0, 0) + QStringLiteral("\n\n") +
        f(kReportDose)
            .section(QLatin1Char('|'), 1)
            .arg(100.0 * d->exposureSince(now() - 7 * kDaySeconds) / kWeeklyDosePa2h, 0, 'f', 0) +
        QStringLiteral("\n\n## ") + f(kReportEntries) + QStringLiteral("\n\n");
  if (entries.empty()) {
    md += f(kNone) + QStringLiteral("\n");
  } else {
    md += f(kReportEntryHeader) + QStringLiteral("\n|---|---|---|---|---|---|\n");
    for (const DiaryEntry& e : entries) {
      // Empty when the entry has no survey sum; the table then shows a dash and not a 0.
      const auto sum = e.surveySum();
      md += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                .arg(QString::fromStdString(LocalTimeText(e.at, "%Y-%m-%d")),
                     QString::fromStdString(LocalTimeText(e.at, "%H:%M")), QString::number(e.loudness),
                     QString::number(e.annoyance), sum ? QString::number(*sum) : QStringLiteral("–"),
                     TableCell(QString::fromStdString(e.note)));
    }
  }
  document.setMarkdown(md);
  // The chart in place of its mark, as wide as the text (resources after the text: setting it
  // clears the document's).
  document.doc().addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart.png")), chart);
  // Finds the first mark. It stands before the settings and the notes, so the same word in a note
  // is left alone. The cursor has the mark selected, and inserting the picture replaces it.
  QTextCursor mark = document.doc().find(QStringLiteral("@chart"));
  if (!mark.isNull()) {
    QTextImageFormat picture;
    picture.setName(QStringLiteral("chart.png"));
    // In the 96-dpi units the layout scales images by to the PDF's resolution.
    const double shown = width * 96.0 / document.pdf().resolution();
    picture.setWidth(shown);
    picture.setHeight(shown * chart.height() / chart.width());
    mark.insertImage(picture);
  }
  document.write();
  // size() is 0 for a missing file as well as for an empty one, so this one test covers both.
  if (QFileInfo(QString::fromStdString(file)).size() == 0) {
    say(kReportFailed, QString::fromStdString(file));
    return false;
  }
  return true;
}

}  // namespace sv
