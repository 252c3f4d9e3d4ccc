/*
 * Guides the user through a measurement of one ear: hearing thresholds, loudness match, masking by
 * noise and the effect after the noise, then shows and logs the result. present(Ear) resets the
 * state, startMeasuring claims the live output and lowers the system volume, and ready works out
 * the playable levels and starts the thresholds. From there nextStage files what the stage being
 * left has found and opens the next, passing over those whose basis is missing, until finish
 * saves. Four timers drive it: the pause before a presentation, the clock of the noise stages, the
 * wait for the lowered volume and its delayed return. showStage derives widgets, texts and focus
 * from the state, so it follows each change of state.
 */
#include "ui/assessment/AssessmentDialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#include "core/Format.h"
#include "engine/ControlTable.h"
#include "engine/EarLevel.h"
#include "ui/TextTable.h"
#include "ui/assessment/AssessmentResultView.h"
#include "ui/kit/AccessibleNotice.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Keyboard.h"
#include "ui/listening/ListeningLevel.h"
#include "userdata/AssessmentLog.h"

namespace sv {

namespace {

// The rows of the instruction's texts (the text table's formats of "LabelMessungAnleitung").
enum Row {
  // The value is the row number handed to FormatText, so the order here has to match the rows of
  // the text table; a row put in the middle would shift all the texts after it.
  kRowSetup = 0,
  kRowPitch,
  kRowNoPitch,
  kRowThresholds,
  kRowLoudness,
  kRowNoiseThreshold,
  kRowRise,
  kRowRiNoise,
  kRowRiSilence,
  kRowRiRate,
  kRowAtCeiling,
  kRowRiAtCeiling,
  kRowTitle,
  kRowLeftEarIn,
  kRowRightEarIn,
  kRowHeadingLeft,
  kRowHeadingRight,
  kRowPreparing,
  kRowMeaning,
  kRowUncertain,
  kRowResultPitch,
  kRowResultPitchOnly,
  kRowResultLoudness,
  kRowResultMixing,
  kRowResultMml,
  kRowResultRi,
  kRowResultRiNotBack,
  // The four ratings from here on have to stand in the order of AfterNoise's values: showStage
  // finds the text by adding the stored rating to this row.
  kRowGone,
  kRowQuieter,
  kRowUnchanged,
  kRowLouder,
  kRowNotMeasured,
  kRowNotHeardAt,
  kRowPitchLabel,
  kRowAxis,
  kRowSaved,
  kRowNotSaved,
  kRowNoiseSet,
  kRowMaskedNot,
  kRowThresholdLine,
  kRowAtFloor,
  kRowEarlier,
};
// The progress line's rows (formats of "LabelMessungSchritt").
enum Step { kStepSetup = 0, kStepThresholds, kStepLoudness, kStepMasking, kStepInhibition, kStepResult };

// The quietest level sent in the samples, with room above a 16-bit step for a level within
// half a decibel; the sink is lowered by as much as the quietest wanted level needs, at most
// kMostBoostDb. A normal ear hears about 110 dB under full scale at full volume (the default
// figure): the floor lies 10 dB below that at the volume read.
constexpr double kQuietestSampleDb = -75, kMostBoostDb = 30, kNormalThresholdDbA = 0, kBelowNormalDb = 10;
// The headroom of a sine (peak at full scale) and of the band noise (its peaks 13 dB over its RMS).
constexpr double kToneHeadroomDb = 4, kNoiseHeadroomDb = 16;
// The A-curve's highest gain (near 2.5 kHz) and the guard's margin: the ceiling holds at every frequency.
constexpr double kAPeakDb = 1.3, kMarginDb = 0.5;
// The first tone is meant to be plainly heard: about 40 dB(A) by the estimate.
constexpr double kFirstToneDbA = 40;

QString Hz(double f) { return QString::fromStdString(FormatC("%.0f", f)); }
QString Db(double d) { return QString::fromStdString(FormatC("%.0f", d)); }

// The caption of noise `n` in the window's text table.
QString NoiseTitle(const NoiseRow& n, int sprache) {
  // The caption is found by the name of the noise's group box, "GroupBox" plus its stem, so the
  // choice list here says the same as that box.
  const std::string box = std::string("GroupBox") + n.stem;
  for (const InterfaceText& t : InterfaceTexts())
    if (t.property == TextProperty::Caption && box == t.control)
      return QString::fromUtf8(sprache == 2 ? t.english : t.deutsch);
  // Without a caption in the table the bare stem still gives the entry a text.
  return QString::fromLatin1(n.stem);
}

// The RMS level in dBFS (a full-scale sine -3.0) of one channel of a noise's slot.
std::optional<double> SlotDbFS(const SoundSlot& slot, int channel) {
  // No level exists for an empty slot, and none for a silent one further down, where the logarithm
  // of zero would give minus infinity.
  if (slot.empty()) return std::nullopt;
  double sum = 0;
  const std::size_t frames = static_cast<std::size_t>(slot.frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Left and right samples alternate: frame 5 has its left value at index 10 and its right one
    // at 11.
    const double v = slot.samples[2 * i + static_cast<std::size_t>(channel)];
    sum += v * v;
  }
  if (sum <= 0) return std::nullopt;
  // The RMS is set against the 16-bit full scale of 32767: an RMS of 3276.7 is a tenth of it and
  // gives -20 dB. A sine peaking at full scale has an RMS of 0.707 of it, hence the -3.0.
  return 20 * std::log10(std::sqrt(sum / static_cast<double>(frames)) / 32767.0);
}

}  // namespace

// Builds the widgets of all stages once; showStage later shows those a stage needs. The handlers
// check that their stage's object exists, as the buttons outlive the measurements they serve.
AssessmentDialog::AssessmentDialog(QWidget* window, PageContext& ctx) : QDialog(window), m_ctx(ctx) {
  setObjectName("AssessmentDialog");
  setWindowModality(Qt::WindowModal);
  new FocusRing(this);
  setMinimumWidth(660);
  setMinimumHeight(640);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(12);
  m_heading = new QLabel(this);
  m_heading->setObjectName("LabelMessungOhr");
  m_heading->setStyleSheet("font: bold 20px 'Tahoma'; color: #1c3f60;");
  m_progress = new QLabel(this);
  m_progress->setObjectName("LabelMessungSchritt");
  m_instruction = new QLabel(this);
  m_instruction->setObjectName("LabelMessungAnleitung");
  m_instruction->setWordWrap(true);
  m_instruction->setStyleSheet("font: 16px 'Tahoma';");
  m_instruction->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  m_headphones = new QComboBox(this);
  m_headphones->setObjectName("ComboBoxMessungKopfhoerer");
  // Editable, so a new pair of headphones can be typed while the logged names are offered.
  // NoInsert keeps Enter from adding the typed text to the list; startMeasuring reads the text
  // itself.
  m_headphones->setEditable(true);
  m_headphones->setInsertPolicy(QComboBox::NoInsert);
  m_view = new AssessmentResultView(this);
  m_noise = new QComboBox(this);
  m_noise->setObjectName("ComboBoxMessungGeraeusch");
  layout->addWidget(m_heading);
  layout->addWidget(m_progress);
  // The words may be long (the result): they scroll, the buttons stay in view.
  auto* words = new QScrollArea(this);
  words->setObjectName("ScrollMessungAnleitung");
  words->setWidget(m_instruction);
  words->setWidgetResizable(true);
  words->setFrameShape(QFrame::NoFrame);
  // Keeps the scroll area itself out of the tab order; the label inside can still take the
  // keyboard for selecting text.
  words->setFocusPolicy(Qt::NoFocus);
  words->setMinimumHeight(150);
  layout->addWidget(words, 3);
  layout->addWidget(m_headphones);
  layout->addWidget(m_view, 4);
  auto* grid = new QGridLayout;
  grid->setSpacing(10);
  // Fills the button members through their addresses, so this has to come before the connections
  // below.
  MakeGridButtons(this, grid,
                  {
                      {"ButtonMessungGehoert", &m_heard, 0, 0},
                      {"ButtonMessungNichtGehoert", &m_notHeard, 0, 1},
                      {"ButtonMessungLauter", &m_louder, 1, 0},
                      {"ButtonMessungLeiser", &m_quieter, 1, 1},
                      {"ButtonMessungSoLaut", &m_asLoud, 2, 0},
                      {"ButtonMessungMischt", &m_blends, 3, 0},
                      {"ButtonMessungWeg", &m_gone, 3, 1},
                      {"ButtonMessungWiederDa", &m_back, 4, 0},
                      {"ButtonMessungRiWeg", &m_riGone, 5, 0},
                      {"ButtonMessungRiLeiser", &m_riQuieter, 5, 1},
                      {"ButtonMessungRiGleich", &m_riSame, 6, 0},
                      {"ButtonMessungRiLauter", &m_riLouder, 6, 1},
                      {"ButtonMessungGeraeuschpegel", &m_useNoise, 7, 1},
                      {"ButtonMessungWeiter", &m_start, 8, 0},
                      {"ButtonMessungUeberspringen", &m_skip, 8, 1},
                      {"ButtonMessungSchliessen", &m_close, 9, 1},
                  },
                  44, 15);
  // Takes the cell to the left of ButtonMessungGeraeuschpegel, which the table above leaves free;
  // the two are shown and hidden together.
  grid->addWidget(m_noise, 7, 0);
  layout->addLayout(grid);
  // Held down, the button steps again after 300 ms and then four times a second. The quieter
  // button has no repeat and moves one step per click.
  m_louder->setAutoRepeat(true);
  m_louder->setAutoRepeatDelay(300);
  m_louder->setAutoRepeatInterval(250);
  connect(m_heard, &QPushButton::clicked, this, [this] { answer(true); });
  connect(m_notHeard, &QPushButton::clicked, this, [this] { answer(false); });
  connect(m_louder, &QPushButton::clicked, this, [this] { louder(true); });
  connect(m_quieter, &QPushButton::clicked, this, [this] { louder(false); });
  // Files the matched level and, after a match at the pitch, asks for a second one at 1000 Hz if a
  // threshold was found there. With a pitch of 6000 Hz the stage thus runs twice; with a pitch of
  // exactly 1000 Hz once, filed as the loudness at the pitch.
  connect(m_asLoud, &QPushButton::clicked, this, [this] {
    if (!m_loudness) return;
    (m_loudnessAt1k ? m_result.loudness1kDb : m_result.loudnessPitchDb) = m_loudness->level();
    if (!m_loudnessAt1k) m_result.loudnessAtCeiling = m_loudness->atCeiling();
    const auto at1k = m_result.thresholdAt(1000);
    if (!m_loudnessAt1k && at1k && m_result.pitchHz != 1000) {
      m_loudnessAt1k = true;
      m_loudness.emplace(1000, *at1k, m_toneCeiling);
      showStage();
    } else {
      nextStage();
    }
  });
  // Marks the mixing point but stays in the stage: the noise goes on rising until it covers the
  // tone.
  connect(m_blends, &QPushButton::clicked, this, [this] {
    if (m_rise) m_rise->blends();
    showStage();
  });
  connect(m_gone, &QPushButton::clicked, this, [this] {
    if (!m_rise) return;
    // Has to come before nextStage, which reads the masking level from m_rise.
    m_rise->gone();
    nextStage();
  });
  connect(m_back, &QPushButton::clicked, this, [this] {
    if (!m_ri) return;
    // Counts the time since the last tick first, otherwise the moment of return could be up to a
    // tick (100 ms) too early. restart() also resets the stopwatch, so the next tick does not
    // count this span again.
    m_ri->advance(static_cast<double>(m_since.restart()) / 1000 * m_tickSeconds);
    m_ri->back();
    showStage();
  });
  const std::pair<QPushButton*, AfterNoise> ratings[] = {{m_riGone, AfterNoise::Gone},
                                                         {m_riQuieter, AfterNoise::Quieter},
                                                         {m_riSame, AfterNoise::Unchanged},
                                                         {m_riLouder, AfterNoise::Louder}};
  for (const auto& [button, how] : ratings)
    connect(button, &QPushButton::clicked, this, [this, how = how] {
      if (!m_ri) return;
      m_ri->rate(how);
      nextStage();
    });
  connect(m_start, &QPushButton::clicked, this, [this] {
    if (m_stage == Stage::Setup)
      startMeasuring();
    else
      nextStage();
  });
  connect(m_skip, &QPushButton::clicked, this, [this] { nextStage(); });
  connect(m_useNoise, &QPushButton::clicked, this, [this] { useAsNoiseLevel(); });
  connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
  m_clock.setInterval(100);
  connect(&m_clock, &QTimer::timeout, this, [this] { tick(); });
  // The single shot leads to present() without an ear, the overload that plays the next tone or
  // noise.
  m_pause.setSingleShot(true);
  connect(&m_pause, &QTimer::timeout, this, [this] { present(); });
  m_restore.setSingleShot(true);
  connect(&m_restore, &QTimer::timeout, this, [this] {
    if (m_ctx.listening) m_ctx.listening->outputVolume().restoreSink();
  });
  m_wait.setInterval(100);
  connect(&m_wait, &QTimer::timeout, this, [this] {
    // The sink lowered: the volume reads that much less. Not within three seconds (no sound
    // server, a sink that keeps its volume): nothing is made louder in the samples.
    if (m_ctx.listening) m_ctx.listening->outputVolume().refresh();
    const double now = m_ctx.listening ? m_ctx.listening->volumeDb() : m_volume;
    // With a volume of -20 dB and 12 dB to be taken off, the wait ends once the reading lies
    // within half a decibel of -32.
    if (std::fabs(now - (m_volume - m_boost)) < 0.5) return ready(m_boost);
    if (++m_waited > 30) {
      // The request to lower the sink may still have been carried out, so it is taken back even
      // though the reading did not show it.
      giveBackVolume();
      ready(0);
    }
  });
  hide();
}

// The window ends the session (and with it the mixer's pointer) before its dialogs go; the
// system volume, when it is still lowered, is given back by its own end (OutputVolume), which
// comes before this one.
AssessmentDialog::~AssessmentDialog() = default;

QString AssessmentDialog::words(int row) const { return FormatText(m_instruction, row); }

// Starts a new sitting for one ear. The dialog is reused, so whatever an earlier sitting left
// behind has to be cleared here.
void AssessmentDialog::present(Ear ear) {
  m_ear = ear;
  m_stage = Stage::Setup;
  m_result = {};
  m_result.ear = ear == Ear::Left ? 0 : 1;
  const TEinstellung& e = m_ctx.einstellung();
  const bool left = ear == Ear::Left;
  // The two ends of the range kept from the pitch match; both zero means that no match was made
  // for this ear.
  const float low = left ? e.AbgleichVonL : e.AbgleichVonR, high = left ? e.AbgleichBisL : e.AbgleichBisR;
  // A pitch only from a match (a range stored); a tone never matched has none.
  if (low != 0 || high != 0) {
    m_result.pitchHz = FieldOf(e, Field::TinnFreq, ear);
    m_result.pitchLowHz = low, m_result.pitchHighHz = high;
  }
  // The handlers and showStage take an empty optional as "not reached yet", so objects of the
  // previous sitting must not survive.
  m_thresholds.reset(), m_loudness.reset(), m_noiseThreshold.reset(), m_rise.reset(), m_ri.reset();
  m_loudnessAt1k = false;
  // The user's own volume: a sink still lowered by the sitting just ended (its volume given
  // back in a moment) reads that much less.
  m_volume = (m_ctx.listening ? m_ctx.listening->volumeDb() : 0.0) + (m_restore.isActive() ? m_boost : 0.0);
  // Kept with the result, because the levels in it are relative to full scale and only mean
  // something together with the volume they were played at.
  m_result.volumeDb = m_volume;
  m_headphones->clear();
  // Refilled in startMeasuring, once it is known which headphones are worn.
  m_earlier.clear();
  if (m_ctx.userDatabase) {
    AssessmentLog log(m_ctx.userDatabase);
    for (const std::string& name : log.headphones()) m_headphones->addItem(QString::fromStdString(name));
  }
  m_noise->clear();
  // Each entry carries the noise's index as its data; useAsNoiseLevel reads it back to find the
  // slot, independent of the order in the list.
  for (const NoiseRow& n : NoiseRows()) m_noise->addItem(NoiseTitle(n, m_ctx.sprache()), n.index);
  setWindowTitle(words(kRowTitle).arg(words(left ? kRowLeftEarIn : kRowRightEarIn)));
  m_heading->setText(words(left ? kRowHeadingLeft : kRowHeadingRight));
  showStage();
  show();
  raise();
  activateWindow();
  m_headphones->setFocus();
}

// Claims the output for the measurement, reads the earlier results for the same ear and headphones
// and works out how far to lower the sink. It ends in ready, at once or through the m_wait timer.
void AssessmentDialog::startMeasuring() {
  // Trims the name and joins runs of spaces, since it is compared letter for letter with the
  // logged ones just below.
  m_result.headphones = m_headphones->currentText().simplified().toStdString();
  auto sound = std::make_shared<AssessmentSound>(m_ear, 0.0, static_cast<unsigned>(std::random_device{}()));
  // The live output first (it may be busy with an export), then the volume.
  if (m_ctx.playback && !m_ctx.playback->beginMatch(sound)) {
    // The dialog stays at the setup stage with nothing changed but the name of the headphones, so
    // starting can be tried again.
    m_ctx.meldungen.zeigen(text::kMeldungAbgleichExport.in(m_ctx.sprache()));
    return;
  }
  m_sound = sound;
  // Read before this sitting is saved, so the result is not counted among its own earlier ones.
  if (m_ctx.userDatabase) {
    AssessmentLog log(m_ctx.userDatabase);
    for (EarAssessment& a : log.all())
      if (a.ear == m_result.ear && a.headphones == m_result.headphones) m_earlier.push_back(std::move(a));
  }
  // Calibration is the sound level in dB(A) that full scale reaches at a volume of 0 dB. A level
  // in dBFS plus calibration plus volume therefore gives dB(A), and the formulas below are this
  // sum turned round.
  const double calibration = m_ctx.playback ? m_ctx.playback->earProtection().calibrationDbA : kDefaultCalibrationDbA;
  const double floorWanted = kNormalThresholdDbA - kBelowNormalDb - calibration - m_volume;
  // With a calibration of 100 and a volume of -20 dB the floor wanted is -10 - 100 + 20 = -90
  // dBFS, 15 dB below what the samples carry, so the boost is 15. At full volume it would be 35
  // and is cut to 30; a floor above -75 needs none.
  const double boost = std::clamp(kQuietestSampleDb - floorWanted, 0.0, kMostBoostDb);
  m_stage = Stage::Preparing;
  showStage();
  if (m_restore.isActive()) {
    // The sitting just ended left the sink lowered: kept so when this one needs the same,
    // else given back now (the server takes the two in order) and lowered anew.
    m_restore.stop();
    if (boost == m_boost) {
      // The pending return was just stopped, so the sink counts as lowered again; without this
      // giveBackVolume would do nothing at the end.
      m_lowered = true;
      return ready(m_boost);
    }
    if (m_ctx.listening) m_ctx.listening->outputVolume().restoreSink();
  }
  m_boost = boost;
  if (m_boost > 0 && m_ctx.listening && m_ctx.listening->outputVolume().connected()) {
    m_ctx.listening->outputVolume().lowerSink(m_boost);
    m_lowered = true;
    m_waited = 0;
    m_wait.start();
  } else {
    // Nothing to lower, or no connection to do it with: the measurement runs at the volume as it
    // is, with the floor at the quietest sample level.
    ready(0);
  }
}

// Fixes floor and ceilings for the sitting and starts the thresholds. Levels are counted at the
// user's own volume: a level L goes out as L + boost in the samples while the sink plays that much
// quieter, so the two cancel out at the ear.
void AssessmentDialog::ready(double boost) {
  m_wait.stop();
  m_boost = boost;
  m_sound->setBoost(boost);
  // The levels this sitting may play: never above the ear's limit at the volume read, never
  // more than the samples carry, never quieter than they carry with resolution.
  const EarProtection protection = m_ctx.playback ? m_ctx.playback->earProtection() : EarProtection{};
  // With a limit of 85 dB(A), a calibration of 110 and a volume of -10 dB this is 85 - 110 + 10 -
  // 1.3 - 0.5 = -16.8 dBFS.
  const double limit = protection.limitDbA - protection.calibrationDbA - m_volume - kAPeakDb - kMarginDb;
  m_floor = kQuietestSampleDb - boost;
  // The lower of the two bounds holds. With the limit at -16.8, no boost leaves the ceiling there,
  // while a boost of 20 pulls it down to -24, where the boosted samples reach their headroom.
  m_toneCeiling = std::min(limit, -kToneHeadroomDb - boost);
  m_noiseCeiling = std::min(limit, -kNoiseHeadroomDb - boost);
  // At the same calibration and volume the first tone would start at 40 - 110 + 10 = -60 dBFS; on
  // a loud setup the ceiling caps it.
  const double start = std::min(kFirstToneDbA - protection.calibrationDbA - m_volume, m_toneCeiling);
  m_thresholds.emplace(HearingThreshold::FrequenciesFor(m_result.pitchHz), start, m_floor, m_toneCeiling,
                       static_cast<unsigned>(std::random_device{}()));
  m_stage = Stage::Thresholds;
  m_heard->setEnabled(false);  // until the first tones play
  m_notHeard->setEnabled(false);
  showStage();
  m_pause.start(m_pauseMs);
}

// Leaves the current stage, finished or skipped: what it has found so far is filed either way. A
// stage that lacks its basis is passed over by calling this method again, so m_stage has to be
// moved on before each such call.
void AssessmentDialog::nextStage() {
  // Timers and sound stop first, so that no pending presentation or clock tick of the old stage
  // runs into the new one.
  m_pause.stop();
  m_clock.stop();
  if (m_sound) m_sound->silence();
  switch (m_stage) {
    case Stage::Setup:
    case Stage::Preparing:
      return;
    case Stage::Thresholds: {
      if (m_thresholds) {
        m_result.thresholds = m_thresholds->points();
        m_result.uncertain = m_thresholds->uncertain();
        m_result.catchTrials = m_thresholds->catchTrials();
        m_result.falseAlarms = m_thresholds->falseAlarms();
      }
      m_stage = Stage::Loudness;
      const auto atPitch = m_result.thresholdAt(m_result.pitchHz);
      const auto at1k = m_result.thresholdAt(1000);
      // Without a threshold at the pitch there is nothing to measure the loudness against, so the
      // match is made at 1000 Hz only; with neither threshold the stage is passed over.
      m_loudnessAt1k = !atPitch;
      if (atPitch)
        m_loudness.emplace(m_result.pitchHz, *atPitch, m_toneCeiling);
      else if (at1k)
        m_loudness.emplace(1000, *at1k, m_toneCeiling);
      else
        return nextStage();
      break;
    }
    case Stage::Loudness:
      m_loudness.reset();
      m_stage = Stage::Masking;
      // Masking needs the pitch. Without one the calls run on through masking and inhibition,
      // neither of which finds anything to file, and end in finish.
      if (m_result.pitchHz <= 0) return nextStage();
      // The noise gets its own threshold by the same procedure as the tones, with the pitch as its
      // single frequency and the lower ceiling of the noise.
      m_noiseThreshold.emplace(
          std::vector<double>{m_result.pitchHz},
          std::min(kFirstToneDbA -
                       (m_ctx.playback ? m_ctx.playback->earProtection().calibrationDbA : kDefaultCalibrationDbA) -
                       m_volume,
                   m_noiseCeiling),
          m_floor, m_noiseCeiling, static_cast<unsigned>(std::random_device{}()));
      m_heard->setEnabled(false);
      m_notHeard->setEnabled(false);
      showStage();
      m_pause.start(m_pauseMs);
      // Returns rather than breaks, since the stage has been shown already and its first
      // presentation is on the way.
      return;
    case Stage::Masking:
      if (m_rise) {
        m_result.mixingPointDb = m_rise->mixingPoint();
        m_result.mmlDb = m_rise->mml();
        // Set only when the noise reached its ceiling and the tone was still heard; masked exactly
        // at the ceiling counts as masked.
        m_result.maskingAtCeiling = m_rise->atCeiling() && !m_rise->mml();
      }
      m_stage = Stage::Inhibition;
      // The noise of the next stage takes its level from the masking level, so without one that
      // stage is passed over.
      if (!m_result.mmlDb) return nextStage();
      m_ri.emplace(*m_result.mmlDb, m_noiseCeiling);
      m_result.riLevelDb = m_ri->level();
      m_result.riAtCeiling = m_ri->atCeiling();
      m_sound->noise(m_result.pitchHz, m_ri->level());
      // The stopwatch starts together with the noise, ahead of the clock, so the first tick counts
      // the time from here.
      m_since.start();
      m_clock.start();
      break;
    case Stage::Inhibition:
      if (m_ri && m_ri->seconds()) {
        m_result.riSeconds = m_ri->seconds();
        m_result.riNotBack = m_ri->notBackInTime();
        m_result.riRating = m_ri->rating();
      } else {
        // Skipped before a time was known: the level noted at the start is dropped, as it would
        // stand for a measurement that has no outcome.
        m_result.riLevelDb.reset();
      }
      return finish();
    case Stage::Result:
      return;
  }
  showStage();
}

// Ends the sitting. The result is logged here only, so closing the dialog at an earlier stage
// saves nothing.
void AssessmentDialog::finish() {
  m_stage = Stage::Result;
  m_result.when = static_cast<int64_t>(std::time(nullptr));
  if (m_sound) m_sound->silence();
  giveBackVolume();
  QString saved;
  // A sitting skipped from start to end is not worth an entry. One threshold that was actually
  // asked for is enough, even if the tone was not heard at the ceiling.
  const bool anything = std::any_of(m_result.thresholds.begin(), m_result.thresholds.end(),
                                    [](const HearingThreshold::Point& p) { return !p.skipped; }) ||
                        m_result.loudness1kDb || m_result.loudnessPitchDb || m_result.mmlDb;
  if (anything && m_ctx.userDatabase) {
    AssessmentLog log(m_ctx.userDatabase);
    saved = log.add(m_result) ? words(kRowSaved) : words(kRowNotSaved).arg(QString::fromStdString(log.lastError()));
  }
  showStage();
  // showStage has just rewritten the label, so the line about saving can only be added after it.
  if (!saved.isEmpty()) m_instruction->setText(m_instruction->text() + "\n\n" + saved);
}

// Starts the delayed return of the system volume. m_lowered lets it act once per lowering: finish
// and then done both call it, and the second call must not start the delay afresh. While m_restore
// runs, the sink is still lowered.
void AssessmentDialog::giveBackVolume() {
  if (!m_lowered || !m_ctx.listening) return;
  m_lowered = false;
  // After what the device still holds of the louder samples has played (a second and a half).
  m_restore.start(1500);
}

// Accepting and Escape both come through here, so the output is released and the volume given back
// however the dialog is closed.
void AssessmentDialog::done(int result) {
  m_pause.stop();
  m_clock.stop();
  m_wait.stop();
  if (m_sound) m_sound->silence();
  if (m_ctx.playback) m_ctx.playback->endMatch();
  giveBackVolume();
  // At this stage nextStage does nothing, so a late call cannot carry the closed sitting on.
  m_stage = Stage::Setup;
  QDialog::done(result);
}

// Plays the next presentation of the threshold procedure in progress, for tones or for the noise,
// and only then unlocks the answers. It runs from the m_pause timer, so the stage may have changed
// in the meantime and is looked up anew.
void AssessmentDialog::present() {
  HearingThreshold* h = m_stage == Stage::Thresholds ? (m_thresholds ? &*m_thresholds : nullptr)
                        : m_stage == Stage::Masking  ? (m_noiseThreshold ? &*m_noiseThreshold : nullptr)
                                                     : nullptr;
  if (!h || h->done() || !m_sound) return;
  // Not while the output's fade-in still rises: the first tones would come out quieter than asked.
  if (m_ctx.playback && m_ctx.playback->fadeFactor() < 1.0f) return m_pause.start(50);
  const Presentation p = h->presentation();
  // A catch trial plays nothing for as long.
  if (p.silent)
    m_sound->silence();
  else if (m_stage == Stage::Masking)
    m_sound->noisePulses(p.hz, p.dbfs);
  else
    m_sound->pulses(p.hz, p.dbfs);
  // For a catch trial the buttons open just the same, so the screen does not tell it from a real
  // one.
  m_heard->setEnabled(true);
  m_notHeard->setEnabled(true);
  showStage();
}

// Takes the reply to one presentation, then waits for the next or ends the procedure. After the
// tones nextStage takes over; after the noise's threshold the rise begins within the same stage.
void AssessmentDialog::answer(bool heard) {
  // One reply per presentation: a second press, or one during the pause, would be counted for a
  // sound not yet played.
  if (m_pause.isActive() || !m_heard->isEnabled()) return;
  HearingThreshold* h = m_stage == Stage::Thresholds ? (m_thresholds ? &*m_thresholds : nullptr)
                        : m_stage == Stage::Masking  ? (m_noiseThreshold ? &*m_noiseThreshold : nullptr)
                                                     : nullptr;
  if (!h || h->done()) return;
  h->answer(heard);
  m_heard->setEnabled(false);
  m_notHeard->setEnabled(false);
  if (!h->done()) {
    // A pause of its own length before each presentation, so the rhythm tells nothing.
    std::uniform_int_distribution<int> jitter(0, m_pauseMs);
    // Seeded once and kept between calls, so that successive pauses go on along one random
    // sequence.
    static std::mt19937 rng(std::random_device{}());
    // With m_pauseMs at 800 the pause lies between 800 and 1600 ms.
    m_pause.start(m_pauseMs + jitter(rng));
    return;
  }
  if (m_stage == Stage::Thresholds) return nextStage();
  // The noise's own threshold found: the rise begins below it.
  const auto& point = m_noiseThreshold->points().front();
  m_result.noiseThresholdDb = point.dbfs;
  // The noise was not heard even at its ceiling, so there is no level for the rise to start from
  // and the stage ends.
  if (!point.dbfs) return nextStage();
  m_rise.emplace(*point.dbfs, m_noiseCeiling);
  // Time gathered towards the next step; a remainder from an earlier rise would bring the first
  // step too soon.
  m_riseSeconds = 0;
  m_sound->noise(m_result.pitchHz, m_rise->level());
  m_since.start();
  m_clock.start();
  showStage();
}

// Moves the rise or the inhibition on by the time really passed, read from the stopwatch and
// scaled by m_tickSeconds. A late timer event therefore loses nothing.
void AssessmentDialog::tick() {
  const double seconds = static_cast<double>(m_since.restart()) / 1000 * m_tickSeconds;
  if (m_stage == Stage::Masking && m_rise && !m_rise->done()) {
    // One decibel each second of the rise.
    m_riseSeconds += seconds;
    bool moved = false;
    // After a delay several steps are made up in one go: at one second a step, 2.3 seconds give
    // two steps and 0.3 stays for the next tick. At the ceiling nothing is taken off any more, so
    // m_riseSeconds goes on to measure how long it is held.
    while (m_riseSeconds >= MaskingRise::kStepSeconds && !m_rise->atCeiling()) {
      m_riseSeconds -= MaskingRise::kStepSeconds;
      m_rise->step();
      moved = true;
    }
    if (m_rise->atCeiling() && m_riseSeconds >= 3 * MaskingRise::kStepSeconds) {
      // Held at the ceiling for three seconds without "Nicht mehr zu hören": the step ends there.
      m_rise->stopAtCeiling();
      return nextStage();
    }
    if (moved) {
      // The noise is set anew only when the level has changed, not at each tick.
      m_sound->noise(m_result.pitchHz, m_rise->level());
      showStage();
    }
    return;
  }
  if (m_stage == Stage::Inhibition && m_ri) {
    const auto before = m_ri->phase();
    m_ri->advance(seconds);
    // Catches the one tick at which the noise phase ends; the silence that follows is what is
    // being timed.
    if (before == ResidualInhibition::Phase::Noise && m_ri->phase() != before) m_sound->silence();
    if (m_ri->phase() == ResidualInhibition::Phase::Rating || m_ri->phase() == ResidualInhibition::Phase::Done)
      m_clock.stop();
    // Needed at each tick for the seconds in the text; say drops the call when the text is the
    // same.
    showStage();
  }
}

// One step of the loudness match, for the buttons and the arrow keys alike. The tone is played
// after the step, at the level the match then allows.
void AssessmentDialog::louder(bool up) {
  if (!m_loudness) return;
  if (up)
    m_loudness->louder();
  else
    m_loudness->quieter();
  if (m_loudness->atCeiling()) m_louder->setDown(false);  // a held button repeats no further
  m_sound->tone(m_loudness->hz(), m_loudness->level());
  showStage();
}

// Sets the chosen noise of the main setting, for this ear, to just below the mixing point and
// switches it on.
void AssessmentDialog::useAsNoiseLevel() {
  if (!m_result.mixingPointDb) return;
  const int n = m_noise->currentData().toInt();
  const int channel = m_ear == Ear::Left ? 0 : 1;
  const auto slot = m_ctx.session.slots.noise.size() > static_cast<std::size_t>(n)
                        ? SlotDbFS(m_ctx.session.slots.noise[static_cast<std::size_t>(n)], channel)
                        : std::nullopt;
  // An empty or silent noise has no level to scale, so the setting stays as it is.
  if (!slot) return;
  // Just below the mixing point (1 dB), as the noise plays at the volume read.
  const double target = *m_result.mixingPointDb - 1;
  // The setting is a factor on the samples: a target of -50 with a slot at -20 dBFS gives
  // 10^(-30/20), about 0.032. A target above the slot's own level is cut to 1, as the noise cannot
  // play louder than it is.
  const float level = static_cast<float>(std::clamp(std::pow(10.0, (target - *slot) / 20), 0.0, 1.0));
  m_ctx.setting().setNoiseLevel(n, m_ear, level);
  m_ctx.setting().setNoiseOn(n, m_ear, true);
  // Names the level really reached, which lies below the target when the factor was cut. The lower
  // bound of 1e-6 keeps the logarithm away from zero.
  const QString line = words(kRowNoiseSet)
                           .arg(m_noise->currentText(), words(m_ear == Ear::Left ? kRowLeftEarIn : kRowRightEarIn),
                                Db(20 * std::log10(std::max(level, 1e-6f)) + *slot));
  say(m_instruction->text() + "\n\n" + line);
}

QString AssessmentDialog::progressLine() const {
  switch (m_stage) {
    case Stage::Setup:
    case Stage::Preparing:
      return FormatText(m_progress, kStepSetup);
    case Stage::Thresholds: {
      // Past the last frequency the index may equal the count; it is held at the last one, so the
      // line does not read "8 of 7".
      const std::size_t i = m_thresholds ? std::min(m_thresholds->index(), m_thresholds->count() - 1) : 0;
      const double hz = m_thresholds && m_thresholds->count() ? m_thresholds->presentation().hz : 0;
      return FormatText(m_progress, kStepThresholds)
          .arg(Hz(hz))
          .arg(i + 1)
          .arg(m_thresholds ? m_thresholds->count() : 0);
    }
    case Stage::Loudness:
      return FormatText(m_progress, kStepLoudness).arg(Hz(m_loudness ? m_loudness->hz() : 1000));
    case Stage::Masking:
      return FormatText(m_progress, kStepMasking);
    case Stage::Inhibition:
      return FormatText(m_progress, kStepInhibition);
    case Stage::Result:
      return FormatText(m_progress, kStepResult);
  }
  return {};
}

// Skips an unchanged text. showStage comes here up to ten times a second while the clock runs, and
// a screen reader would otherwise start over each time.
void AssessmentDialog::say(const QString& instruction) {
  if (m_instruction->text() != instruction) AnnounceInstruction(m_instruction, instruction);
}

// Redraws the dialog from m_stage and the stage objects alone and changes none of them, so it may
// be called at any time and as often as needed.
void AssessmentDialog::showStage() {
  const Stage s = m_stage;
  // While tones or the noise are being judged. In the masking stage this ends as soon as m_rise
  // exists, so the answers and the buttons of the rise do not show together.
  const bool asking = (s == Stage::Thresholds && m_thresholds && !m_thresholds->done()) ||
                      (s == Stage::Masking && m_noiseThreshold && !m_noiseThreshold->done() && !m_rise);
  const bool rising = s == Stage::Masking && m_rise && !m_rise->done();
  const auto riPhase = m_ri ? m_ri->phase() : ResidualInhibition::Phase::Done;
  QWidget* focus = nullptr;
  // The first widget marked and shown gets the focus, so the order of the calls below decides: at
  // setup the headphones win over the start button, and once "ButtonMessungMischt" is hidden the
  // focus goes to "ButtonMessungWeg".
  auto visible = [&focus](QWidget* w, bool on, bool first = false) {
    w->setVisible(on);
    if (on && first && !focus) focus = w;
  };
  visible(m_headphones, s == Stage::Setup, true);
  visible(m_heard, asking, true);
  visible(m_notHeard, asking);
  visible(m_louder, s == Stage::Loudness, true);
  visible(m_quieter, s == Stage::Loudness);
  visible(m_asLoud, s == Stage::Loudness);
  visible(m_blends, rising && !m_rise->mixingPoint(), true);
  visible(m_gone, rising, true);
  visible(m_back, s == Stage::Inhibition && riPhase == ResidualInhibition::Phase::Silence, true);
  const bool rating = s == Stage::Inhibition && riPhase == ResidualInhibition::Phase::Rating;
  visible(m_riGone, rating, true);
  visible(m_riQuieter, rating);
  visible(m_riSame, rating);
  visible(m_riLouder, rating);
  visible(m_view, s == Stage::Result);
  visible(m_useNoise, s == Stage::Result && m_result.mixingPointDb.has_value());
  visible(m_noise, s == Stage::Result && m_result.mixingPointDb.has_value());
  visible(m_start, s == Stage::Setup, true);
  visible(m_skip, s != Stage::Setup && s != Stage::Preparing && s != Stage::Result);
  visible(m_close, s == Stage::Result, true);
  m_progress->setText(progressLine());
  m_progress->setAccessibleName(m_progress->text());
  QString t;
  switch (s) {
    case Stage::Setup:
      t = words(kRowSetup).arg(words(m_ear == Ear::Left ? kRowLeftEarIn : kRowRightEarIn), Db(m_volume));
      t += "\n\n" + (m_result.pitchHz > 0 ? words(kRowPitch).arg(Hz(m_result.pitchHz)) : words(kRowNoPitch));
      break;
    case Stage::Preparing:
      t = words(kRowPreparing);
      break;
    case Stage::Thresholds:
      t = words(kRowThresholds);
      break;
    case Stage::Loudness:
      t = words(kRowLoudness).arg(Hz(m_loudness ? m_loudness->hz() : 1000));
      if (m_loudness) t += "\n" + words(kRowResultLoudness).arg(Db(m_loudness->aboveThreshold()), Hz(m_loudness->hz()));
      if (m_loudness && m_loudness->atCeiling()) t += "\n\n" + words(kRowAtCeiling);
      break;
    case Stage::Masking:
      if (rising) {
        // Levels in the texts count from the ear's own threshold: a noise at -42 dBFS with a
        // threshold of -60 is shown as 18 dB.
        t = words(kRowRise).arg(Db(m_rise->level() - m_rise->noiseThreshold()));
        if (m_rise->mixingPoint())
          t += "\n" + words(kRowResultMixing).arg(Db(*m_rise->mixingPoint() - m_rise->noiseThreshold()));
        if (m_rise->atCeiling()) t += "\n\n" + words(kRowAtCeiling);
      } else {
        t = words(kRowNoiseThreshold);
      }
      break;
    case Stage::Inhibition:
      if (m_ri && riPhase == ResidualInhibition::Phase::Noise) {
        // The countdown is rounded up, so 12.3 seconds left read 13 and 0 does not appear before
        // the noise is over. The time of silence below is rounded down: 4.9 seconds read 4.
        t = words(kRowRiNoise)
                .arg(Db(m_ri->level() - m_result.noiseThresholdDb.value_or(m_ri->level())),
                     Db(std::ceil(ResidualInhibition::kNoiseSeconds - m_ri->elapsed())));
        if (m_ri->atCeiling()) t += "\n" + words(kRowRiAtCeiling).arg(Db(m_ri->level() - m_result.mmlDb.value_or(0)));
      } else if (riPhase == ResidualInhibition::Phase::Silence) {
        t = words(kRowRiSilence).arg(Db(std::floor(m_ri->elapsed())));
      } else {
        t = words(kRowRiRate);
      }
      break;
    case Stage::Result: {
      const EarAssessment& a = m_result;
      QStringList lines;
      if (a.pitchHz > 0)
        lines << (a.pitchLowHz > 0 && a.pitchHighHz > 0
                      ? words(kRowResultPitch).arg(Hz(a.pitchHz), Hz(a.pitchLowHz), Hz(a.pitchHighHz))
                      : words(kRowResultPitchOnly).arg(Hz(a.pitchHz)));
      QStringList thresholds;
      for (const auto& p : a.thresholds) {
        // Skipped points were never asked for and are left out, while a tone not heard at the
        // ceiling is a finding and gets its own wording.
        if (p.skipped) continue;
        if (p.notHeardAtCeiling)
          thresholds << words(kRowNotHeardAt).arg(Hz(p.hz));
        else if (p.dbfs)
          thresholds << words(p.atFloor ? kRowAtFloor : kRowThresholdLine).arg(Hz(p.hz), Db(*p.dbfs + a.volumeDb));
      }
      if (!thresholds.isEmpty()) lines << thresholds.join("; ");
      const std::vector<AssessmentRow> rows = AssessmentRows(a);
      for (const AssessmentRow& r : rows) {
        // A measure without a threshold to compare it with gets no line, as the texts give levels
        // above the threshold only.
        if (!r.aboveThreshold) continue;
        if (r.measure == "loudness") lines << words(kRowResultLoudness).arg(Db(*r.aboveThreshold), Hz(r.hz));
        if (r.measure == "mixing_point") lines << words(kRowResultMixing).arg(Db(*r.aboveThreshold));
        if (r.measure == "mml") lines << words(kRowResultMml).arg(Db(*r.aboveThreshold));
      }
      if (a.maskingAtCeiling) lines << words(kRowMaskedNot);
      if (a.riSeconds) {
        // The rating picks its text by its distance from kRowGone: a value of 2 gives
        // kRowUnchanged. A time measured without a rating reads as not measured.
        const QString how = a.riRating ? words(kRowGone + static_cast<int>(*a.riRating)) : words(kRowNotMeasured);
        lines << (a.riNotBack ? words(kRowResultRiNotBack).arg(how) : words(kRowResultRi).arg(how, Db(*a.riSeconds)));
        if (a.riAtCeiling && a.riLevelDb && a.mmlDb) lines << words(kRowRiAtCeiling).arg(Db(*a.riLevelDb - *a.mmlDb));
      }
      if (a.uncertain) lines << words(kRowUncertain).arg(a.falseAlarms);
      if (!m_earlier.empty()) lines << words(kRowEarlier).arg(m_earlier.size());
      lines << words(kRowMeaning);
      t = lines.join("\n");
      m_view->show(a, m_earlier, words(kRowPitchLabel), words(kRowAxis));
      // The drawn thresholds are given in words as well, for those who cannot see the picture.
      m_view->setAccessibleDescription(thresholds.join("; "));
      break;
    }
  }
  say(t);
  // The focus moves only when it is not in place already, and while a question is open either
  // answer button may keep it, so a user who stays on "not heard" is not sent back to "heard" at
  // each presentation.
  if (focus && !focus->hasFocus() && !(asking && (m_heard->hasFocus() || m_notHeard->hasFocus()))) focus->setFocus();
}

// The same digits serve several pairs of buttons, so a key goes to the button visible now. click()
// respects a disabled button, which keeps an early 1 or 2 from counting during a pause.
void AssessmentDialog::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (m_heard->isVisible() && key == Qt::Key_1) return m_heard->click();
  if (m_notHeard->isVisible() && key == Qt::Key_2) return m_notHeard->click();
  if (m_blends->isVisible() && key == Qt::Key_1) return m_blends->click();
  if (m_gone->isVisible() && key == Qt::Key_2) return m_gone->click();
  if (m_back->isVisible() && key == Qt::Key_1) return m_back->click();
  // Calls the step directly rather than clicking, so a held arrow key repeats at the keyboard's
  // own rate.
  if (m_louder->isVisible() && (key == Qt::Key_Up || key == Qt::Key_Plus)) return louder(true);
  if (m_quieter->isVisible() && (key == Qt::Key_Down || key == Qt::Key_Minus)) return louder(false);
  QDialog::keyPressEvent(e);  // Escape closes
}

}  // namespace sv
