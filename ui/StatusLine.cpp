/*
 * Runs the strip that shows short messages, the playback's state and time left, and the progress
 * of a long task. A message is remembered by the address of its text object, so withdrawing it,
 * saying it only once and repeating it in another language all compare or reuse that pointer.
 * Setting changes arrive through the listener set up in the constructor, playback changes through
 * the one set up in follow(); until follow() has run there is no time text. The time's formats are
 * read from the page's label, so that label needs its texts before the time is shown.
 */
#include "ui/StatusLine.h"

#include <algorithm>

#include "engine/Titles.h"
#include "ui/TextTable.h"
#include "ui/kit/AccessibleNotice.h"
#include "ui/kit/Style.h"

namespace sv {

namespace {
// Warnings in dark red, news (what just happened) in the headings' blue.
constexpr const char* kWarning = "color: #8a1c1c; font: 12px 'Tahoma';";
// Also the colour of the time label, which say() does not touch.
constexpr const char* kNews = "color: #1c3f60; font: 12px 'Tahoma';";
// The time line's rows (its "format" texts).
enum TimeRow { kTimeLeft = 0, kEndless, kFadingOut, kPausedForExport, kFadingLong, kQuiet };

// Tells showTime() whether the text holds a running count; an endless session has lengthMs 0 and
// needs no tick.
bool Counting(const PlaybackChange& c) {
  return (c.state == PlayState::Playing || c.state == PlayState::Matching) && c.lengthMs > 0;
}
}  // namespace

StatusLine::StatusLine(QWidget* window, Setting& setting) : QWidget(window), m_setting(setting.record()) {
  setting.listen([this](SettingParts parts) {
    // A change that carries the saved flag goes only to settingSaved(), so the record just saved
    // is not compared with an older copy first.
    if (parts & kSaved)
      settingSaved();
    else
      settingChanged();
  });
  setObjectName("StatusLine");
  setGeometry(0, style::kScrolledContent.height(), style::kWindowContent.width(), style::kStatusLineHeight);
  // Without this the white Window colour set below would not be painted behind the labels.
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  m_text = new QLabel(this);
  m_text->setObjectName("LabelStatus");
  m_text->setGeometry(8, 0, 620, 28);
  m_text->setStyleSheet(kWarning);
  m_time = new QLabel(this);
  m_time->setObjectName("LabelStatusZeit");
  m_time->setGeometry(632, 0, 237, 28);
  m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_time->setStyleSheet(kNews);
  // Single shot, because showTime() works out a new delay for each step of the count.
  m_tick.setSingleShot(true);
  connect(&m_tick, &QTimer::timeout, this, [this] { showTime(false); });
  // A long task's bar and cancel button, at the right end of the text's part.
  m_work = new QProgressBar(this);
  m_work->setObjectName("ProgressBarArbeit");
  m_work->setGeometry(430, 7, 110, 14);
  // Whole percent, matching the factor 100 in showWork().
  m_work->setRange(0, 100);
  m_work->setTextVisible(false);
  m_work->hide();
  m_cancelWork = new QPushButton(this);
  m_cancelWork->setObjectName("KnopfArbeitAbbrechen");
  m_cancelWork->setGeometry(546, 3, 80, 22);
  m_cancelWork->hide();
  connect(m_cancelWork, &QPushButton::clicked, this, [this] {
    // The copy keeps the function alive during the call: a cancel that leads to endWork() empties
    // m_cancel while its code is still running.
    if (auto cancel = m_cancel) cancel();
  });
}

void StatusLine::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The time at the right end, however wide the window is; the text takes what is left.
  m_time->setGeometry(width() - 245, 0, 237, height());
  // During a task the text keeps the narrow width from showWork(), or it would run under the bar;
  // endWork() widens it again. At a width of 877 the text gets 877 - 257 = 620 and the time starts
  // at 632.
  if (m_work->isHidden()) m_text->setGeometry(8, 0, std::max(0, width() - 257), height());
}

void StatusLine::showWork(const text::Zweisprachig& what, double part, std::function<void()> cancel) {
  // Progress calls with the same text object skip this, so screen readers hear the task once and
  // not at every step.
  if (m_said != &what) {
    say(what);
    m_text->setGeometry(8, 0, 418, 28);
  }
  m_cancel = std::move(cancel);
  // Cut down to whole percent: 0.456 shows 45, and 1.2 is held at 100.
  m_work->setValue(static_cast<int>(std::clamp(part, 0.0, 1.0) * 100));
  m_work->show();
  m_cancelWork->show();
}

// Leaves the message itself standing; whoever ends the task says what comes next or withdraws it.
void StatusLine::endWork() {
  m_cancel = nullptr;
  m_work->hide();
  m_cancelWork->hide();
  m_text->setGeometry(8, 0, std::max(0, width() - 257), height());
}

void StatusLine::say(const text::Zweisprachig& what, bool warning) {
  // Only the address is kept, so the text object has to outlive its time on the line.
  m_said = &what;
  m_saidWarning = warning;
  m_text->setStyleSheet(warning ? kWarning : kNews);
  const std::string_view text = what.in(m_setting.Sprache);
  Announce(m_text, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void StatusLine::clear() {
  // Forgetting the text as well keeps textsApplied() from bringing it back.
  m_said = nullptr;
  m_text->clear();
}

void StatusLine::withdraw(const text::Zweisprachig& what) {
  // A newer message stays, since its address differs.
  if (m_said == &what) clear();
}

// Call it after the page's label has its formats in the new language, as timeText() reads them
// from there.
void StatusLine::textsApplied() {
  if (m_said) say(*m_said, m_saidWarning);
  if (m_playback) showTime(false);
}

void StatusLine::follow(PlaybackControl& playback, QLabel* pageTimeLine) {
  m_playback = &playback;
  m_pageTimeLine = pageTimeLine;
  playback.listen([this](const PlaybackChange&) {
    showTime(true);
    followAudibility();
    // The window's title shows that sound plays, for the task bar.
    const bool playing = m_playback->status() == PlaybackStatus::Playing;
    const QString title = playing ? QStringLiteral("▶ ") + style::Title() : style::Title();
    // Playback changes that leave the title as it is do not set it again.
    if (window()->windowTitle() != title) window()->setWindowTitle(title);
  });
  showTime(true);
}

QString StatusLine::timeText() const {
  auto format = [this](int row) { return FormatText(m_pageTimeLine, row); };
  const PlaybackChange now = m_playback->now();
  switch (now.state) {
    case PlayState::Stopped:
      return {};
    case PlayState::PausedForExport:
      return format(kPausedForExport);
    case PlayState::FadingOut:
      return format(kFadingOut);
    case PlayState::Playing:
    case PlayState::Matching:
      break;
  }
  // Tested before the length, so a session playing on quietly does not read as a plain endless
  // one.
  if (now.quiet) return format(kQuiet);
  if (now.lengthMs == 0) return format(kEndless);
  // Rounded up, so the count reaches 0:00 only when nothing is left: 59001 ms gives 60 and shows
  // 1:00, 1 ms shows 0:01. Minutes are not split into hours, so 3600 s shows 60:00.
  const int seconds = (m_playback->timeLeft() + 999) / 1000;
  return format(now.fadingLong ? kFadingLong : kTimeLeft)
      .arg(QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void StatusLine::showTime(bool announce) {
  const QString text = timeText();
  m_pageTimeLine->setText(text);
  Q_EMIT timeShown(text);
  // A change of state is announced; the count's steps are only shown.
  if (announce && text != m_time->text())
    Announce(m_time, text);
  else
    m_time->setText(text);
  if (!Counting(m_playback->now())) {
    m_tick.stop();
    return;
  }
  // The next tick just after the count shown changes.
  const int left = std::max(1, m_playback->timeLeft());
  // With 59001 ms left the delay is 5 ms, after which 58996 ms round up to 59; with 60000 ms it is
  // 1004 ms and ends at the same point. The lower bound of 1 keeps the remainder from going
  // negative at the end.
  m_tick.start((left - 1) % 1000 + 5);
}

void StatusLine::followAudibility() {
  // While the mix plays, the line says when nothing of it can be heard.
  const bool silent = m_playback && m_playback->state() == PlayState::Playing && !AnythingAudible(m_setting);
  // The comparison avoids a fresh announcement at each change while the mix stays silent.
  if (silent && m_said != &text::kStatusNichtsZuHoeren) say(text::kStatusNichtsZuHoeren);
  if (!silent) withdraw(text::kStatusNichtsZuHoeren);
}

void StatusLine::say(Announcement what) {
  // In the order of the announcements.
  static constexpr const text::Zweisprachig* kSaid[] = {
      &text::kStatusWiedergabeLaeuft, &text::kStatusWiedergabeBeendet, &text::kStatusExportFertig,
      &text::kStatusUebersteuert,     &text::kStatusNichtsZuHoeren,    &text::kStatusExportPause,
      &text::kStatusSitzungBeendet,
  };
  // The enum's value is the index, so a new announcement needs its entry in the table at the same
  // place.
  say(*kSaid[static_cast<std::size_t>(what)]);
}

void StatusLine::showOutputLost(bool lost) {
  if (lost)
    say(text::kStatusTonausgabeUnterbrochen, true);
  else
    withdraw(text::kStatusTonausgabeUnterbrochen);
}

void StatusLine::settingSaved() {
  say(text::kStatusGespeichert);
  // The bytes are kept because a later change notice does not say whether the record really
  // differs.
  m_savedRecord = m_setting.toBytes();
  m_savedNote = true;
}

void StatusLine::settingChanged() {
  // A notice that leaves the bytes equal keeps the note. Once it is withdrawn, going back to the
  // saved values does not bring it back, because m_savedNote is then false.
  if (m_savedNote && m_setting.toBytes() != m_savedRecord) {
    m_savedNote = false;
    withdraw(text::kStatusGespeichert);
  }
  followAudibility();
}

}  // namespace sv
