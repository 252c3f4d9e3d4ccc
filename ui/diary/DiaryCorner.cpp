#include "ui/diary/DiaryCorner.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "core/Format.h"
#include "core/UserConfig.h"
#include "ui/TextTable.h"
#include "ui/diary/DiaryDialog.h"
#include "ui/diary/DiaryReport.h"
#include "ui/diary/ProgressWindow.h"
#include "userdata/CourseLog.h"

namespace sv {

namespace {

// The Format rows of the progress window: its messages and questions.
enum Row {
  // The values are row numbers in the text table, counted from 0, so the order must match it:
  // kReportTitle comes out as 8, the number the report's own enum starts from. A row inserted in
  // between shifts the ones after it.
  kRemoveFailed,
  kNotWritten,
  kAskEdit,
  kAskRemove,
  kAskRemoveAll,
  kAskRemoveAllAgain,
  kReportFailed,
  kSurveyIncomplete,
  kReportTitle,
};

constexpr const char* kOfferDayKey = "diary_offer_day";
// A session ended by itself while the user may have been asleep: the check-in waits for the window.
constexpr const char* kOfferWaitsKey = "diary_offer_waits";
// The name the doctor's report names, as typed once.
constexpr const char* kReportNameKey = "report_name";

}  // namespace

DiaryCorner::DiaryCorner(QWidget* window, PageContext& ctx) : QObject(window), m_window(window), m_ctx(ctx) {
  // The one connection to the user database, which the listening log shares; what opening
  // found is told once the window is up. Opening waits for no other program's lock: what the
  // database holds is read, and it is written once the lock is gone.
  if (!m_ctx.userDatabase) m_ctx.userDatabase = UserDatabase::open(m_ctx.listeningLogFile(), UserDatabase::kWaitMs, 0);
  m_diary = std::make_unique<Diary>(m_ctx.userDatabase);
  QTimer::singleShot(0, this, &DiaryCorner::tellDatabase);
  m_dialog = new DiaryDialog(window);
  m_progress = new ProgressWindow(window);
  window->installEventFilter(this);
  // At the program's start the window is on the screen before the diary is made: what waited
  // is offered now, as a Show would.
  if (window->isVisible()) offerWaiting();
  m_dialog->progress = [this] { progress(); };
  m_dialog->incomplete = [this] { say(kSurveyIncomplete); };
  m_progress->rangeChanged = [this] { showProgress(); };
  m_progress->edit = [this](const DiaryEntry& e) { m_dialog->present(false, e); };
  m_progress->remove = [this](const DiaryEntry& e) {
    if (!ask(kAskRemove, QString::fromStdString(LocalTimeText(e.at, "%Y-%m-%d %H:%M")))) return;
    if (!m_diary->remove(e.id)) sayWhy(kRemoveFailed);
    showProgress();
  };
  m_progress->removeAll = [this] {
    // Asked twice: nothing of it can be brought back.
    if (!ask(kAskRemoveAll, {}) || !ask(kAskRemoveAllAgain, {})) return;
    if (!m_diary->removeAll()) sayWhy(kRemoveFailed);
    showProgress();
  };
  m_progress->reportNameChanged = [this] {
    if (!WriteConfigText(m_ctx.configFile(), kReportNameKey, m_progress->reportName().toStdString()))
      m_ctx.meldungen.zeigen(mitPfad(text::kCouldNotWritePath.in(m_ctx.sprache()), m_ctx.configFile()));
  };
  m_progress->report = [this] {
    std::optional<std::string> file;
    if (m_ctx.deps.reportFileChooser) {
      file = m_ctx.deps.reportFileChooser();
    } else {
      // A name of its own in the folder the dialogs start in (not the folder as the file's name).
      const QString folder = m_ctx.dialogFolder();
      const QString proposed = QString::fromStdString(ReportFileName(now(), m_ctx.sprache()));
      const QString chosen = QFileDialog::getSaveFileName(m_progress, FormatText(m_progress, kReportTitle),
                                                          folder.isEmpty() ? proposed : folder + '/' + proposed,
                                                          QStringLiteral("PDF (*.pdf)"));
      if (!chosen.isEmpty()) file = chosen.toStdString();
    }
    if (!file) return;
    if (!file->ends_with(".pdf")) *file += ".pdf";
    writeReport(*file);
  };
  // A failed write keeps the dialog open with what was typed, and says why.
  m_dialog->entered = [this](const DiaryEntry& typed) {
    DiaryEntry e = typed;
    if (e.id != 0 && !ask(kAskEdit, QString::fromStdString(LocalTimeText(e.at, "%Y-%m-%d %H:%M")))) return false;
    if (!(e.id != 0 ? m_diary->update(e) : m_diary->add(e))) {
      sayWhy(kNotWritten);
      return false;
    }
    m_ctx.announce(text::kStatusEingetragen);
    if (m_progress->isVisible()) showProgress();
    return true;
  };
}

DiaryCorner::~DiaryCorner() = default;

int64_t DiaryCorner::now() const { return m_clock ? m_clock() : static_cast<int64_t>(std::time(nullptr)); }

// A null arg shows the row as it stands; otherwise arg takes the place of its %1. ask follows the
// same rule.
void DiaryCorner::say(int row, const QString& arg) {
  const QString text = FormatText(m_progress, row);
  m_ctx.meldungen.zeigen((arg.isNull() ? text : text.arg(arg)).toStdString());
}

void DiaryCorner::sayWhy(int row) {
  say(row, QString::fromStdString(DatabaseProblem(*m_ctx.userDatabase, m_ctx.sprache())));
}

bool DiaryCorner::ask(int row, const QString& arg) {
  const QString text = FormatText(m_progress, row);
  return m_ctx.meldungen.fragen((arg.isNull() ? text : text.arg(arg)).toStdString());
}

Diary* DiaryCorner::diary() { return m_diary.get(); }

void DiaryCorner::tellDatabase() {
  UserDatabase& db = *m_ctx.userDatabase;
  const int sprache = m_ctx.sprache();
  if (const std::string notice = DatabaseNotice(db, sprache); !notice.empty()) m_ctx.meldungen.zeigen(notice);
  if (db.state() == DatabaseState::Busy && !m_retry) {
    // Another program's lock: tried again every ten seconds without waiting, until it is gone.
    m_retry = new QTimer(this);
    m_retry->setInterval(10000);
    connect(m_retry, &QTimer::timeout, this, [this] {
      if (!m_ctx.userDatabase->retryWriting(0) && m_ctx.userDatabase->state() == DatabaseState::Busy) return;
      m_retry->stop();
      offerSetAsideCopies();
    });
    m_retry->start();
  }
  offerSetAsideCopies();
}

void DiaryCorner::offerSetAsideCopies() {
  UserDatabase& db = *m_ctx.userDatabase;
  const int sprache = m_ctx.sprache();
  if (!db.writable()) return;
  // Copies an earlier version set aside whole are offered back, once each.
  for (const std::string& aside : SetAsideCopies(db.file())) {
    // Merged once already (the run that merged it ended before marking it): not again.
    const std::string marker = std::filesystem::path(aside).filename().string();
    if (WasMerged(db, marker)) {
      MarkSetAsideCopy(aside, true);
      continue;
    }
    if (!m_ctx.meldungen.waehlen(mitPfad(text::kFrageKopieZurueckholen.in(sprache), aside),
                                 text::kZurueckholen.in(sprache), text::kLiegenLassen.in(sprache))) {
      MarkSetAsideCopy(aside, false);
      continue;
    }
    std::string error;
    sqlite3* from = OpenUserDatabaseToRead(aside, error);
    const auto merged = from ? MergeUserDatabase(from, db, marker) : std::nullopt;
    CloseDatabase(from);
    if (merged)
      MarkSetAsideCopy(aside, true);
    else
      sayWhy(kNotWritten);
  }
}

void DiaryCorner::checkIn() { m_dialog->present(m_diary->surveyDue(now())); }

void DiaryCorner::progress() { showProgress(); }

void DiaryCorner::showProgress() {
  if (!m_progress->isVisible())
    m_progress->setReportName(QString::fromStdString(ReadConfigText(m_ctx.configFile(), kReportNameKey).value_or("")));
  m_progress->showCourse(course::WeekStates(CourseProgressOf(m_ctx.userDatabase->handle()), now()));
  m_progress->show(m_diary->entries(), m_diary->minutesPerDay(), m_diary->matches(), m_diary->sessions(),
                   LocalDay(now()));
}

// The ear is kept as 0 for left and 1 for right, the coding the report reads back.
void DiaryCorner::matched(Ear ear, float hz, float low, float high) {
  m_diary->addMatch({now(), ear == Ear::Left ? 0 : 1, hz, low, high});
}

void DiaryCorner::follow(PlaybackControl& playback) {
  playback.listen([this, &playback](const PlaybackChange& change) {
    if (change.state == PlayState::Playing) {
      if (m_playingSince == 0) m_playingSince = now();
      return;
    }
    if (change.state != PlayState::Stopped || m_playingSince == 0) return;
    const bool long_enough = now() - m_playingSince >= 60;
    m_playingSince = 0;
    if (!long_enough) return;
    // A session that ended by itself (its timer or its fade) may have ended in sleep: the
    // check-in is offered when the window is next shown, not now.
    if (playback.finishedByItself()) {
      WriteConfigNumber(m_ctx.configFile(), kOfferWaitsKey, 1);
      return;
    }
    offer();
  });
}

bool DiaryCorner::offer() {
  const int today = static_cast<int>(LocalDay(now()));
  if (m_dialog->isVisible() || ReadConfigNumber(m_ctx.configFile(), kOfferDayKey) == today) return false;
  const auto entries = m_diary->entries();
  if (std::any_of(entries.begin(), entries.end(), [today](const DiaryEntry& e) { return LocalDay(e.at) == today; }))
    return false;
  WriteConfigNumber(m_ctx.configFile(), kOfferDayKey, today);
  m_dialog->present(m_diary->surveyDue(now()));
  return true;
}

void DiaryCorner::offerWaiting() {
  if (ReadConfigNumber(m_ctx.configFile(), kOfferWaitsKey) != 1) return;
  QTimer::singleShot(0, this, [this] {
    if (!m_window->isVisible() || m_window->isMinimized()) return;
    if (ReadConfigNumber(m_ctx.configFile(), kOfferWaitsKey) != 1) return;
    WriteConfigNumber(m_ctx.configFile(), kOfferWaitsKey, 0);
    offer();
  });
}

bool DiaryCorner::eventFilter(QObject* watched, QEvent* event) {
  // The window shown or restored from its minimised state (the next start, or brought back in
  // the morning): a check-in that waited.
  if (watched == m_window &&
      (event->type() == QEvent::Show || (event->type() == QEvent::WindowStateChange && !m_window->isMinimized())))
    offerWaiting();
  return QObject::eventFilter(watched, event);
}

bool DiaryCorner::writeReport(const std::string& file) {
  DiaryReport report;
  report.now = now();
  const int64_t today = LocalDay(report.now);
  int64_t earliest = today;
  for (const DiaryEntry& e : m_diary->entries()) earliest = std::min(earliest, LocalDay(e.at));
  // The range as chosen: the report itself begins at the diary's first day when that is later, and says so.
  const ProgressWindow::Range range = m_progress->range();
  report.firstDay = range == ProgressWindow::Range::All ? earliest : ProgressWindow::RangeStart(range, today);
  // The user's own setting, not a programme's lent for its session: what the exit writes as hers.
  if (const auto own = m_ctx.session.ownSettingBehindProgramme()) {
    report.setting = TEinstellung::fromBytes(*own);
    report.musicFile = report.setting.musikDateiText();
  } else {
    report.setting = m_ctx.einstellung();
    report.musicFile = m_ctx.session.musikdateiAktuell;
  }
  report.sprache = m_ctx.sprache();
  report.name = m_progress->reportName().toStdString();
  // Rows of a damaged file that could not be read are missing from it: the report says so.
  report.rowsMissing = m_ctx.userDatabase->rowsUnread();
  // Seconds for a year of entries; the window waits with a busy pointer meanwhile.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = WriteDiaryReport(file, *m_diary, report);
  QGuiApplication::restoreOverrideCursor();
  if (!written) say(kReportFailed, QString::fromStdString(file));
  return written;
}

}  // namespace sv
