#include "ui/listening/ListeningLevel.h"

#include <QComboBox>
#include <QDate>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/UserConfig.h"
#include "ui/TextTable.h"
#include "ui/listening/CalibrationDialog.h"

namespace sv {

ListeningLevel::ListeningLevel(PlaybackControl& playback, Setting& setting, Meldungen& meldungen, Hooks hooks,
                               OutputVolume& volume, QObject* parent)
    : QObject(parent),
      m_playback(playback),
      m_owner(setting),
      m_setting(setting.record()),
      m_meldungen(meldungen),
      m_hooks(std::move(hooks)),
      m_volume(volume) {
  reloadFigures();
  m_recorder = std::make_unique<ListeningRecorder>(m_playback, m_hooks.database);
  m_recorder->setDoseMode(m_doseMode);
  // While sound plays, once a second: the levels shown. The system volume follows the sound
  // server's news of its changes by itself.
  m_poll.setInterval(1000);
  connect(&m_poll, &QTimer::timeout, this, [this] { showLevels(); });
  m_playback.listen([this](const PlaybackChange& now) {
    const bool sounding = Sounding(now.state);
    if (sounding && !m_poll.isActive()) {
      m_volume.refresh();
      m_poll.start();
    }
    if (!sounding) m_poll.stop();
    showLevels();
  });
}

// The playback outlives this object's use: the window ends playback first.
ListeningLevel::~ListeningLevel() = default;

void ListeningLevel::reloadFigures() {
  const EarProtectionConfig figures = ReadEarProtection(m_hooks.configFile);
  EarProtection p;
  p.calibrationDbA = figures.calibrationDbA;
  p.limitDbA = figures.limitDbA;
  m_doseMode = figures.doseMode;
  if (m_recorder) m_recorder->setDoseMode(m_doseMode);
  p.volumeDb = m_volume.level();
  m_playback.setEarProtection(std::move(p));
}

double ListeningLevel::volumeDb() const { return m_volume.decibels(); }

void ListeningLevel::show(const Display& page) {
  m_heading = page.heading;
  m_bars = page.bars;
  m_doseLine = page.doseLine;
  // The hearing protection's mode: kept in the user configuration; mode 2 brings the limit to
  // 80 dB(A) unless the user set one of his own.
  QComboBox* mode = page.doseMode;
  mode->setCurrentIndex(m_doseMode - 1);
  connect(mode, &QComboBox::activated, this, [this](int index) {
    if (!WriteConfigNumber(m_hooks.configFile, kDoseModeKey, index + 1)) {
      m_meldungen.zeigen(mitPfad(text::kCouldNotWritePath.in(m_setting.Sprache), m_hooks.configFile));
      return;
    }
    reloadFigures();
    m_toldLevel.reset();
    showLevels();
  });
  showLevels();
}

void ListeningLevel::showLevels() {
  if (!m_heading) return;
  const bool sounding = Sounding(m_playback.state());
  for (int ear = 0; ear < 2; ++ear) {
    QProgressBar* bar = m_bars[static_cast<std::size_t>(ear)];
    const std::optional<double> level = sounding ? m_playback.earLevel(ear, 1) : std::nullopt;
    const QString text = level ? FormatText(m_heading, ear).arg(std::lround(*level)) : FormatText(m_heading, 2 + ear);
    bar->setValue(level ? std::clamp(static_cast<int>(std::lround(*level)), bar->minimum(), bar->maximum())
                        : bar->minimum());
    bar->setFormat(text);
  }
  showDose();
}

void ListeningLevel::showDose() {
  if (!m_doseLine) return;
  const double dose = m_recorder->weekDose();
  // Whole percent; below one percent one decimal, so the first minutes show that they count.
  const QString percent =
      QString::fromStdString(dose < 0.01 ? FormatC("%.1f", 100 * dose) : FormatC("%.0f", 100 * dose));
  const QString line = FormatText(m_doseLine).arg(percent);
  if (m_doseLine->text() != line) m_doseLine->setText(line);
  // Each further 100 % of the week's dose is told once (100, 200, 300 ...), and a full dose once a
  // day besides; both remembered across starts. A week that rolled on below a told level lets it
  // be told again.
  const int reached = static_cast<int>(std::floor(dose));
  if (!m_toldLevel) m_toldLevel = ReadConfigNumber(m_hooks.configFile, kDoseNoticeLevelKey).value_or(0);
  if (*m_toldLevel > reached) {
    m_toldLevel = reached;
    WriteConfigNumber(m_hooks.configFile, kDoseNoticeLevelKey, reached);
  }
  if (reached < 1) return;
  if (m_hooks.warn) m_hooks.warn(text::kStatusHoerdosisVoll);
  const int today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt();
  const bool further = reached > *m_toldLevel;
  if (!further && m_toldDay == today) return;
  m_toldDay = today;
  if (!further && ReadConfigNumber(m_hooks.configFile, kDoseNoticeDayKey) == today) return;
  WriteConfigNumber(m_hooks.configFile, kDoseNoticeDayKey, today);
  WriteConfigNumber(m_hooks.configFile, kDoseNoticeLevelKey, reached);
  m_toldLevel = reached;
  const int s = m_setting.Sprache;
  const std::string text = mitPfad(mitZahl(text::kMeldungHoerdosisVoll.in(s), 100 * reached),
                                   (m_doseMode == 2 ? text::kDosisEmpfindlich : text::kDosisErwachsene).in(s));
  QTimer::singleShot(0, this, [this, text] { m_meldungen.zeigen(text); });
}

bool ListeningLevel::louderWanted(double predictedDbA) {
  const int s = m_setting.Sprache;
  const std::string question = mitZahl(text::kFrageLauter.in(s), std::lround(predictedDbA));
  return m_meldungen.waehlen(question, text::kLauter.in(s), text::kLeiserBleiben.in(s));
}

void ListeningLevel::ask(double predictedDbA) {
  // Asked from the event loop: the block being rendered must not wait for the answer.
  QTimer::singleShot(0, this, [this, predictedDbA] {
    if (!m_playback.askingLouder()) return;
    const bool louder = louderWanted(predictedDbA);
    m_playback.louderAnswered(louder, m_owner);
    if (louder) return;
    if (m_hooks.showSetting) m_hooks.showSetting();
    if (m_hooks.warn) m_hooks.warn(text::kStatusLeiserGeblieben);
  });
}

bool ListeningLevel::mayReach(double predictedDbA) {
  if (predictedDbA <= m_playback.earProtection().limitDbA || m_playback.louderAllowed()) return true;
  if (!louderWanted(predictedDbA)) return false;
  m_playback.louderAnswered(true, m_owner);
  return true;
}

void ListeningLevel::calibrated(int measuredDbA, double noiseDbAFS) {
  const std::optional<int> figure = CalibrationFigure(measuredDbA, noiseDbAFS, volumeDb());
  if (!figure) {
    m_meldungen.zeigen(text::kMeldungKalibrierungUnplausibel.in(m_setting.Sprache));
    return;
  }
  if (!WriteConfigNumber(m_hooks.configFile, kCalibrationKey, *figure)) {
    m_meldungen.zeigen(mitPfad(text::kCouldNotWritePath.in(m_setting.Sprache), m_hooks.configFile));
    return;
  }
  reloadFigures();
  showLevels();
}

}  // namespace sv
