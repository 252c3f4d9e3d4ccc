#include "ui/match/MatchDialog.h"

#include <QAccessible>
#include <QGridLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "engine/EarLevel.h"
#include "ui/TextTable.h"
#include "ui/kit/AccessibleNotice.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Keyboard.h"
#include "ui/listening/ListeningLevel.h"

namespace sv {

namespace {

// The rows of the instruction's texts (the text table's formats of "LabelMatchAnleitung").
enum Row {
  kLoudnessFirst = 0,
  kQuestion,
  kOctave,
  kLoudnessAgain,
  kResult,
  kVaries,
  kLeftEar,
  kRightEar,
  kTitle,
  kHeadingLeft,
  kHeadingRight,
  kConsistent,
  kInconsistent,
  kAtTop,
  kMostlyConsistent
};
// The progress line's rows (formats of "LabelMatchSchritt") and the level bar's.
enum ProgressRow { kStepLoudness = 0, kStepPitch, kStepLoudnessAgain, kStepResult };
// These rows go on after kStepResult (3) in the same label's formats, so a step added to
// ProgressRow moves them too.
enum LevelRow { kLevelDb = 4, kLevelSilent };

// A typical run asks about twenty questions (pitch, its checks, the octave): the count shown
// starts there and only grows, so "about" never shrinks under the user's eyes.
constexpr int kTypicalQuestions = 20;

// Whole hertz, padded with spaces to three characters: 95.4 becomes " 95", 4000 stays "4000".
QString hz(double f) { return QString::fromStdString(FormatC("%3.0f", f)); }

}  // namespace

MatchDialog::MatchDialog(QWidget* window, PageContext& ctx) : QDialog(window), m_ctx(ctx) {
  setObjectName("MatchDialog");
  setWindowModality(Qt::WindowModal);
  new FocusRing(this);  // the keyboard focus as plainly marked as in the window
  setMinimumWidth(620);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(14);
  m_heading = new QLabel(this);
  m_heading->setObjectName("LabelMatchOhr");
  m_heading->setStyleSheet("font: bold 20px 'Tahoma'; color: #1c3f60;");
  m_progress = new QLabel(this);
  m_progress->setObjectName("LabelMatchSchritt");
  m_level = new QProgressBar(this);
  m_level->setObjectName("ProgressBarMatchPegel");
  m_level->setRange(static_cast<int>(LoudnessMatch::kFloorDb), static_cast<int>(LoudnessMatch::kCeilingDb));
  m_level->setTextVisible(true);
  m_instruction = new QLabel(this);
  m_instruction->setObjectName("LabelMatchAnleitung");
  m_instruction->setWordWrap(true);
  m_instruction->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // under the step line, without a gap
  m_instruction->setStyleSheet("font: 17px 'Tahoma';");
  m_advanced = new QCheckBox(this);
  m_advanced->setObjectName("CheckBoxMatchBis16000");
  connect(m_advanced, &QCheckBox::toggled, this, [this](bool on) {
    if (m_match) m_match->setAdvanced(on);
  });
  layout->addWidget(m_heading);
  layout->addWidget(m_progress);
  layout->addWidget(m_instruction);
  layout->addWidget(m_level);
  layout->addWidget(m_advanced);
  auto* grid = m_buttons = new QGridLayout;
  grid->setSpacing(10);
  MakeGridButtons(this, grid,
                  {
                      {"ButtonMatchLauter", &m_louder, 0, 0},
                      {"ButtonMatchLeiser", &m_quieter, 0, 1},
                      {"ButtonMatchA", &m_a, 1, 0},
                      {"ButtonMatchB", &m_b, 1, 1},
                      {"ButtonMatchNochmal", &m_replay, 2, 0},
                      {"ButtonMatchWeiter", &m_next, 2, 1},
                      {"ButtonMatchUebernehmen", &m_use, 3, 0},
                      {"ButtonMatchNochEinDurchgang", &m_again, 3, 1},
                      {"ButtonMatchAbbrechen", &m_cancel, 4, 1},
                  },
                  52, 16);
  layout->addLayout(grid);
  // Held down (mouse or space bar), "Lauter" repeats: about 6 dB a second.
  m_louder->setAutoRepeat(true);
  m_louder->setAutoRepeatDelay(300);
  m_louder->setAutoRepeatInterval(static_cast<int>(1000 / LoudnessMatch::kRisePerSecond));
  connect(m_louder, &QPushButton::clicked, this, [this] { louder(true); });
  connect(m_quieter, &QPushButton::clicked, this, [this] { louder(false); });
  connect(m_next, &QPushButton::clicked, this, [this] {
    m_match->loudnessDone();
    showStep();
  });
  connect(m_a, &QPushButton::clicked, this, [this] { answer(MatchAnswer::A); });
  connect(m_b, &QPushButton::clicked, this, [this] { answer(MatchAnswer::B); });
  connect(m_replay, &QPushButton::clicked, this, [this] { play(); });
  connect(m_use, &QPushButton::clicked, this, [this] {
    const auto& runs = m_match->runs();
    const auto [low, high] = std::minmax_element(runs.begin(), runs.end());
    if (take && !runs.empty())
      take(m_ear, static_cast<float>(m_match->result()), m_match->loudness().level(), static_cast<float>(*low),
           static_cast<float>(*high));
    accept();
  });
  connect(m_again, &QPushButton::clicked, this, [this] {
    m_match->oneMoreRun();
    showStep();
  });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  hide();
}

// The window ends the session (and with it the mixer's pointer) before its dialogs go.
MatchDialog::~MatchDialog() = default;

QString MatchDialog::format(int row) const { return FormatText(m_instruction, row); }

void MatchDialog::present(Ear ear) {
  auto tone = std::make_shared<MatchTone>(ear);
  if (m_ctx.playback && !m_ctx.playback->beginMatch(tone)) {
    m_ctx.meldungen.zeigen(text::kMeldungAbgleichExport.in(m_ctx.sprache()));
    return;
  }
  m_ear = ear;
  m_match = std::make_unique<PitchMatch>(false, static_cast<unsigned>(std::random_device{}()));
  m_tone = std::move(tone);
  setWindowTitle(format(kTitle).arg(format(ear == Ear::Left ? kLeftEar : kRightEar)));
  m_heading->setText(format(ear == Ear::Left ? kHeadingLeft : kHeadingRight));
  m_shownTotal = 0;
  showStep();
  show();
  raise();
  activateWindow();
}

// accept() and reject() both end here, and so do Escape and closing the window, which QDialog
// turns into reject(). Match and tone are kept until the next present() replaces them.
void MatchDialog::done(int result) {
  // Whatever ends the match, the playback hands the output back.
  if (m_ctx.playback) m_ctx.playback->endMatch();
  QDialog::done(result);
}

void MatchDialog::showStep() {
  const MatchStep step = m_match->step();
  const bool loudness = step == MatchStep::Loudness, asking = step == MatchStep::Pitch || step == MatchStep::Octave,
             result = step == MatchStep::Result;
  m_louder->setVisible(!result);
  m_quieter->setVisible(!result);
  m_next->setVisible(loudness);
  // The range is chosen before the first question.
  m_advanced->setVisible(loudness && m_match->runs().empty() && m_match->asked() == 0);
  m_advanced->setChecked(m_match->advanced());
  m_a->setVisible(asking);
  m_b->setVisible(asking);
  m_replay->setVisible(asking);
  m_use->setVisible(result);
  m_again->setVisible(result && m_match->canRunAgain());
  arrangeButtons();
  QString text;
  if (loudness) {
    text = m_match->runs().empty() && m_match->asked() == 0
               ? format(kLoudnessFirst)
               : format(kLoudnessAgain).arg(hz(m_match->loudnessFrequency()));
  } else if (asking) {
    text = format(step == MatchStep::Octave ? kOctave : kQuestion);
  } else {
    QStringList runs;
    for (double f : m_match->runs()) runs << hz(f) + " Hz";
    const QString db = QString::fromStdString(FormatC("%.0f", m_match->loudness().db()));
    text = format(kResult).arg(hz(m_match->result()), db, runs.join(", "));
    text += "\n" + format(m_match->inconsistent() ? kInconsistent
                          : m_match->agreed()     ? kConsistent
                                                  : kMostlyConsistent);
    if (m_match->varies()) text += "\n" + format(kVaries);
    if (m_match->atTopOfRange()) text += "\n" + format(kAtTop);
  }
  showProgress();
  // Every new step is read out by a screen reader.
  AnnounceInstruction(m_instruction, text);
  if (asking)
    m_a->setFocus();
  else if (loudness)
    m_louder->setFocus();
  else
    m_use->setFocus();
  // As tall as this step's text and buttons, no taller (a longer result made it grow).
  if (isVisible()) adjustSize();
  play();
}

void MatchDialog::arrangeButtons() {
  // The step's buttons two by two in their order, "Abbrechen" closing the last row on the right:
  // no empty cell between them.
  int cell = 0;
  for (QPushButton* b : {m_louder, m_quieter, m_a, m_b, m_replay, m_next, m_use, m_again, m_cancel}) {
    m_buttons->removeWidget(b);
    if (b == m_cancel) cell += 1 - cell % 2;  // the right column
    if (b->isHidden()) continue;
    m_buttons->addWidget(b, cell / 2, cell % 2);
    ++cell;
  }
}

void MatchDialog::showProgress() {
  const MatchStep step = m_match->step();
  QString line;
  if (step == MatchStep::Loudness) {
    line = m_match->runs().empty() && m_match->asked() == 0
               ? FormatText(m_progress, kStepLoudness)
               : FormatText(m_progress, kStepLoudnessAgain).arg(hz(m_match->loudnessFrequency()));
  } else if (step == MatchStep::Result) {
    line = FormatText(m_progress, kStepResult).arg(m_match->runs().size());
    m_shownTotal = 0;  // a further run counts anew
  } else {
    // asked() + 1 keeps the total from falling below the question on show. With 5 asked and 14
    // expected it reads 6 of 20; with 22 asked and 21 expected, 23 of 23.
    m_shownTotal = std::max({m_shownTotal, kTypicalQuestions, m_match->expectedSteps(), m_match->asked() + 1});
    line = FormatText(m_progress, kStepPitch).arg(m_match->asked() + 1).arg(m_shownTotal);
  }
  m_progress->setText(line);
  m_level->setVisible(step == MatchStep::Loudness);
  showLevel();
}

void MatchDialog::showLevel() {
  const LoudnessMatch& l = m_match->loudness();
  m_level->setValue(static_cast<int>(std::lround(l.db())));
  m_level->setFormat(l.silent()
                         ? FormatText(m_progress, kLevelSilent)
                         : FormatText(m_progress, kLevelDb).arg(QString::fromStdString(FormatC("%.0f", l.db()))));
  // text() puts the value into the format, so it is read after both are set.
  m_level->setAccessibleDescription(m_level->text());
}

void MatchDialog::play() {
  const float level = m_match->loudness().level();
  switch (m_match->step()) {
    case MatchStep::Loudness:
      m_tone->steady(m_match->loudnessFrequency(), level);
      break;
    case MatchStep::Pitch:
    case MatchStep::Octave:
      m_tone->pair(m_match->question().a, m_match->question().b, level);
      break;
    case MatchStep::Result:
      m_tone->steady(m_match->result(), level);
      break;
  }
}

// Only a rise is checked against the limit; going quieter needs no question.
void MatchDialog::louder(bool up) {
  LoudnessMatch& loudness = m_match->loudness();
  const MatchStep step = m_match->step();
  if (!up) {
    loudness.quieter();
  } else {
    // Silence has no level to return to, so it is kept as nullopt.
    const std::optional<double> before = loudness.silent() ? std::nullopt : std::optional(loudness.db());
    loudness.louder();
    // Held to the loudness limit of the playback: above it the same question as for the mix.
    const double hz = step == MatchStep::Loudness ? m_match->loudnessFrequency()
                      : step == MatchStep::Result ? m_match->result()
                                                  : m_match->question().a;
    // The estimate depends on frequency as well as level, so it uses the tone that will be heard
    // after this step.
    const double predicted = m_ctx.playback ? m_ctx.playback->estimatedEarLevel(SineDbAFS(loudness.level(), hz)) : 0;
    if (m_ctx.listening && !m_ctx.listening->mayReach(predicted)) {
      // As loud as the limit allows (whole decibels), never louder than before the step.
      const double allowed = std::floor(loudness.db() - (predicted - m_ctx.playback->earProtection().limitDbA));
      if (allowed >= before.value_or(LoudnessMatch::kFloorDb))
        loudness.setDb(allowed);
      else if (before)
        loudness.setDb(*before);
      else
        loudness = LoudnessMatch{};
      // The question may have opened while the button was held, and without this its repeat would
      // go on.
      m_louder->setDown(false);  // a held button repeats no further
    }
  }
  showLevel();
  // Re-matched during a question: the held tone at the first of the two tones.
  if (step == MatchStep::Loudness || step == MatchStep::Result)
    play();
  else
    m_tone->steady(m_match->question().a, m_match->loudness().level());
}

void MatchDialog::answer(MatchAnswer which) {
  m_match->answer(which);
  showStep();
}

// The shortcuts work only during a question and click the buttons themselves, so keys and mouse
// share one path. m_match is null until the first present().
void MatchDialog::keyPressEvent(QKeyEvent* e) {
  const bool asking = m_match && (m_match->step() == MatchStep::Pitch || m_match->step() == MatchStep::Octave);
  if (asking && e->key() == Qt::Key_1) return m_a->click();
  if (asking && e->key() == Qt::Key_2) return m_b->click();
  if (asking && e->key() == Qt::Key_R) return m_replay->click();
  QDialog::keyPressEvent(e);  // Escape cancels
}

}  // namespace sv
