/*
 * Runs one course exercise at a time, from its choices to its record. present() fills the dialog,
 * begin() asks the play hook for sound and creates m_run, and the timer then calls tick(), which
 * reads the clock hook, shows the step and the time left and ends the run when it is over. Stopped
 * or completed, a run ends in finish(), which stops the sound and reports through the done hook.
 * m_run alone marks a running exercise. The plan has no run: its save button records it directly.
 */
#include "ui/course/ExerciseDialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "engine/ExerciseSound.h"
#include "ui/TextTable.h"
#include "ui/kit/AccessibleNotice.h"
#include "ui/kit/Keyboard.h"

namespace sv {

namespace {

// The dialog's Format rows.
enum Row { kLeft, kBreathing, kListenTo, kToTinnitus, kWide, kOver, kStopped, kCannotBegin, kSaved };

using course::Kind;

// The kinds whose step changes are marked by a chime; tick() adds Listening to them.
bool Timed(Kind k) { return k == Kind::Deep || k == Kind::WholeBody || k == Kind::Rapid || k == Kind::Situations; }

}  // namespace

BreathRing::BreathRing(QWidget* parent) : QWidget(parent) {
  setObjectName("RingAtem");
  setMinimumSize(180, 180);
  setFocusPolicy(Qt::NoFocus);
}

void BreathRing::setBreath(double breath) {
  // Skips repaints for changes too small to see. The comparison is with the last value accepted,
  // so slow changes add up until they pass the threshold.
  if (std::fabs(breath - m_breath) < 0.002) return;
  m_breath = breath;
  update();
}

void BreathRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The margin of 6 leaves room for the thick pen, half of which lies outside the radius. At 220 x
  // 220 the outer circle has radius 104, and the ring goes from 36.4 (breath 0) to 104 (breath 1).
  const double most = std::min(width(), height()) / 2.0 - 6;
  const double r = most * (0.35 + 0.65 * m_breath);
  const QPointF c(width() / 2.0, height() / 2.0);
  p.setPen(QPen(QColor(120, 160, 190), 1.5, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, most, most);
  p.setPen(QPen(QColor(28, 63, 96), 6));
  p.setBrush(QColor(120, 180, 215, 90));
  p.drawEllipse(c, r, r);
}

ExerciseDialog::ExerciseDialog(QWidget* window) : QDialog(window) {
  setObjectName("DialogUebung");
  setModal(true);
  new FocusRing(this);
  auto* layout = new QVBoxLayout(this);
  auto label = [this](const char* name, bool wrap) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setWordWrap(wrap);
    // Plain text shows the course's words as written, even where they look like markup.
    l->setTextFormat(Qt::PlainText);
    return l;
  };
  m_title = label("LabelUebungName", false);
  m_title->setStyleSheet("font: bold 18px;");
  m_intro = label("LabelUebungText", true);
  m_intro->setMinimumWidth(520);
  layout->addWidget(m_title);
  layout->addWidget(m_intro);
  auto* choices = new QHBoxLayout;
  m_breathsLabel = label("LabelAtemzuege", false);
  m_breaths = new QSpinBox(this);
  m_breaths->setObjectName("SpinAtemzuege");
  m_breaths->setRange(static_cast<int>(kMinBreaths), static_cast<int>(kMaxBreaths));
  m_breaths->setValue(static_cast<int>(kDefaultBreaths));
  m_breathsLabel->setBuddy(m_breaths);
  m_minutesLabel = label("LabelUebungMinuten", false);
  m_minutes = new QSpinBox(this);
  m_minutes->setObjectName("SpinUebungMinuten");
  m_minutesLabel->setBuddy(m_minutes);
  m_quietBed = new QCheckBox(this);
  m_quietBed->setObjectName("CheckBoxLeiserKlang");
  for (QWidget* w : std::initializer_list<QWidget*>{m_breathsLabel, m_breaths, m_minutesLabel, m_minutes, m_quietBed})
    choices->addWidget(w);
  choices->addStretch(1);
  layout->addLayout(choices);
  m_ring = new BreathRing(this);
  layout->addWidget(m_ring, 0, Qt::AlignHCenter);
  m_step = label("LabelUebungSchritt", true);
  m_step->setMinimumHeight(72);
  m_step->setStyleSheet("font: 16px;");
  m_step->setAlignment(Qt::AlignCenter);
  layout->addWidget(m_step);
  m_plan = new QPlainTextEdit(this);
  m_plan->setObjectName("EditPlan");
  m_plan->setTabChangesFocus(true);
  layout->addWidget(m_plan);
  m_time = label("LabelUebungZeit", false);
  m_status = label("LabelUebungStatus", true);
  layout->addWidget(m_time);
  layout->addWidget(m_status);
  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default; left so, Enter in a spin box could press one of
    // them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  m_begin = button("KnopfUebungLos");
  m_stop = button("KnopfUebungBeenden");
  m_save = button("KnopfPlanSpeichern");
  buttons->addStretch(1);
  m_close = button("KnopfUebungSchliessen");
  layout->addLayout(buttons);
  connect(m_begin, &QPushButton::clicked, this, &ExerciseDialog::begin);
  connect(m_stop, &QPushButton::clicked, this, &ExerciseDialog::stop);
  connect(m_close, &QPushButton::clicked, this, &ExerciseDialog::reject);
  connect(m_save, &QPushButton::clicked, this, [this] {
    if (m_hooks.savePlan) m_hooks.savePlan(m_plan->toPlainText());
    // Saving counts as a completed exercise of 0 seconds, and each click on the button reports
    // one.
    if (m_hooks.done) m_hooks.done({m_hooks.now ? m_hooks.now() : 0, Kind::Plan, 0, true});
    say(FormatText(this, kSaved));
  });
  // The interval only sets how often the display moves on. Elapsed time comes from the clock hook,
  // so late ticks don't add up to a drift.
  m_timer.setInterval(100);
  connect(&m_timer, &QTimer::timeout, this, &ExerciseDialog::tick);
}

void ExerciseDialog::present(Kind kind, const course::ExerciseText* text, std::vector<Focus> focus) {
  // Must come before m_kind changes, so that the broken-off run is recorded under its own kind.
  if (running()) finish(false);
  m_kind = kind;
  const course::KindInfo& info = course::Info(kind);
  m_name = text ? QString::fromStdString(text->name) : QString();
  m_title->setText(m_name);
  setWindowTitle(m_name);
  m_intro->setText(text ? QString::fromStdString(text->intro) : QString());
  // The steps are copied, so `text` is needed only during this call.
  m_steps = text ? text->steps : std::vector<course::Step>{};
  m_focus = std::move(focus);
  const bool breathing = kind == Kind::Breathing, listening = kind == Kind::Listening, plan = kind == Kind::Plan;
  m_breathsLabel->setVisible(breathing);
  m_breaths->setVisible(breathing);
  m_minutesLabel->setVisible(breathing || listening);
  m_minutes->setVisible(breathing || listening);
  // The range goes first because setValue() clamps to it. Kinds with limits under a minute still
  // get a valid range starting at 1.
  m_minutes->setRange(std::max(1, info.minSeconds / 60), std::max(1, info.maxSeconds / 60));
  m_minutes->setValue(info.defaultSeconds / 60);
  m_quietBed->setVisible(listening);
  m_ring->setVisible(breathing);
  m_ring->setBreath(0);
  m_plan->setVisible(plan);
  m_save->setVisible(plan);
  m_begin->setVisible(!plan);
  m_stop->setVisible(!plan);
  QString questions;
  if (plan && text)
    for (const std::string& q : text->questions) questions += QStringLiteral("• ") + QString::fromStdString(q) + '\n';
  m_step->setText(questions.trimmed());
  m_step->setAlignment(plan ? Qt::AlignLeft : Qt::AlignCenter);
  m_time->clear();
  // How long it takes, before it begins.
  if (!plan) {
    int total = course::Run(m_steps, 0).totalSeconds();
    if (breathing || listening) total = m_minutes->value() * 60;
    // The mix decides the length here: four steps of 15 seconds show 1:00.
    if (kind == Kind::Attention) {
      total = 0;
      for (const Focus& f : m_focus) total += f.seconds;
    }
    showTimeLeft(total);
  }
  m_status->clear();
  m_begin->setEnabled(true);
  m_stop->setEnabled(false);
}

void ExerciseDialog::begin() {
  if (running() || m_kind == Kind::Plan) return;
  const float level = m_hooks.level ? m_hooks.level() : 0.5f;
  ExerciseSound::Choice choice{ExerciseSound::Bed::Surf, kDefaultBreaths, level};
  int total = 0;
  // A copy, since m_steps must survive for the next begin().
  std::vector<course::Step> steps = m_steps;
  switch (m_kind) {
    case Kind::Breathing:
      choice.bed = ExerciseSound::Bed::Breath;
      choice.breathsPerMinute = m_breaths->value();
      total = m_minutes->value() * 60;
      // Breathing is led by the ring and has no steps to read out, so its length comes from the
      // minutes alone.
      steps.clear();
      break;
    case Kind::Listening:
      choice.bed = m_quietBed->isChecked() ? ExerciseSound::Bed::Quiet : ExerciseSound::Bed::Silent;
      total = m_minutes->value() * 60;
      break;
    case Kind::Attention:
      steps.clear();
      // One step for each focus, in the same order; tick() relies on this when it uses the step
      // number as an index into m_focus.
      for (const Focus& f : m_focus) steps.push_back({f.seconds, f.text.toStdString()});
      break;
    default:
      break;
  }
  m_sound = m_kind == Kind::Attention ? nullptr : std::make_shared<ExerciseSound>(choice);
  // Asked before m_run exists: on a refusal running() stays false, the buttons keep their state
  // and a new try is possible.
  if (!m_hooks.play || !m_hooks.play(m_sound)) {
    m_sound.reset();
    say(FormatText(this, kCannotBegin));
    return;
  }
  m_run.emplace(std::move(steps), total);
  m_began = m_hooks.seconds ? m_hooks.seconds() : 0;
  // The rapid relaxation begins with its cue; the others' steps are marked by a chime.
  if (m_sound && (m_kind == Kind::Rapid || m_kind == Kind::Situations)) m_sound->cue();
  m_begin->setEnabled(false);
  m_stop->setEnabled(true);
  // The button that had the focus may just have been disabled, so the keyboard is taken to the one
  // now useful.
  m_stop->setFocus();
  m_status->clear();
  // The breathing's pace is said once, at the start, not at every breath.
  if (m_kind == Kind::Breathing) say(FormatText(this, kBreathing).arg(m_breaths->value()));
  m_timer.start();
  // Shows the first step at once instead of one timer interval later.
  tick();
}

void ExerciseDialog::tick() {
  if (!m_run) return;
  const double t = (m_hooks.seconds ? m_hooks.seconds() : 0) - m_began;
  const course::Run::Moment m = m_run->at(t);
  if (m.newStep) {
    const QString text = QString::fromStdString(m_run->steps()[static_cast<std::size_t>(m.step)].text);
    m_step->setText(text);
    Announce(m_step, text);
    // The first step has no chime, as it belongs to the start. The attention training has no
    // m_sound and so stays without one.
    if (m_sound && m.step > 0 && (Timed(m_kind) || m_kind == Kind::Listening)) m_sound->chime();
    if (m_kind == Kind::Attention && m_hooks.emphasise && m.step < static_cast<int>(m_focus.size())) {
      const int place = m_focus[static_cast<std::size_t>(m.step)].place;
      // The whole mix is set first, which takes back the previous step's emphasis; only then is
      // one source raised. Going from place 2 to place 0 sends (-1, 0 dB), then (0, +6 dB); place
      // -2 sends only (-1, -6 dB).
      m_hooks.emphasise(-1, place == -2 ? -6.0 : 0.0);
      if (place >= 0) m_hooks.emphasise(place, 6.0);
    }
  }
  if (m_kind == Kind::Breathing) m_ring->setBreath(BreathEnvelope(t, m_breaths->value()));
  showTimeLeft(std::max(0.0, m_run->totalSeconds() - t));
  // Last, because finish() clears m_run, which the lines above still read.
  if (m.over) finish(true);
}

void ExerciseDialog::showTimeLeft(double seconds) {
  // Rounded up, so 0:00 appears only when the time is really over: 59.2 seconds left show as 1:00.
  const int s = static_cast<int>(std::ceil(seconds));
  const QString time = QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
  m_time->setText(FormatText(this, kLeft).arg(time));
}

// Does nothing without a run, so stop() and reject() may be called at any time.
void ExerciseDialog::finish(bool completed) {
  if (!m_run) return;
  m_timer.stop();
  const double t = (m_hooks.seconds ? m_hooks.seconds() : 0) - m_began;
  // The last tick usually comes a little late: 300.6 seconds of a 300-second run are recorded as
  // 300. The total has to be read before m_run is reset.
  const int seconds = std::clamp(static_cast<int>(std::lround(t)), 0, m_run->totalSeconds());
  // Cleared before the hooks are called, so a hook that calls stop() or closes the dialog doesn't
  // end and record the run twice.
  m_run.reset();
  if (m_hooks.stopSound) m_hooks.stopSound();
  m_sound.reset();
  if (m_hooks.done) m_hooks.done({m_hooks.now ? m_hooks.now() : 0, m_kind, seconds, completed});
  m_begin->setEnabled(true);
  m_stop->setEnabled(false);
  m_ring->setBreath(0);
  say(FormatText(this, completed ? kOver : kStopped));
  m_begin->setFocus();
}

void ExerciseDialog::say(const QString& text) {
  m_status->setText(text);
  Announce(m_status, text);
}

void ExerciseDialog::reject() {
  // Escape and the window's close button also arrive here, so a run is stopped and recorded
  // whichever way the user closes the dialog.
  finish(false);
  QDialog::reject();
}

}  // namespace sv
