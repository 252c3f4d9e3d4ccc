/*
 * Gives the playback its ear protection figures and a way to ask for the system volume, then
 * listens to it. Its changes start and stop a one-second timer that refreshes the volume and
 * redraws both ear bars. When a rise reaches the limit, the question is put from the event loop
 * and the answer goes back to the playback.
 */
#include "ui/ListeningLevel.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/UserConfig.h"
#include "ui/TextTable.h"

namespace sv {

ListeningLevel::ListeningLevel(PlaybackControl& playback, TEinstellung& setting, Meldungen& meldungen,
                               const std::string& configFile, std::function<void()> showSetting, QObject* parent)
    : QObject(parent),
      m_playback(playback),
      m_setting(setting),
      m_meldungen(meldungen),
      m_showSetting(std::move(showSetting)),
      m_volume(std::make_unique<OutputVolume>()) {
  const EarProtectionConfig figures = ReadEarProtection(configFile);
  EarProtection p;
  p.calibrationDbA = figures.calibrationDbA;
  p.limitDbA = figures.limitDbA;
  // Asked anew at each call, not copied here, so later volume changes count.
  p.volumeDb = [volume = m_volume.get()] { return volume->decibels(); };
  m_playback.setEarProtection(std::move(p));
  // While sound plays, once a second: the system volume looked up (the answer arrives in the
  // background) and the levels shown.
  m_poll.setInterval(1000);
  connect(&m_poll, &QTimer::timeout, this, [this] {
    m_volume->refresh();
    showLevels();
  });
  m_playback.listen([this](const PlaybackChange& now) {
    const bool sounding = Sounding(now.state);
    // A timer already running is left alone: restarting it on each change would push the next tick
    // back. The first refresh comes at once, since the first tick is a second away.
    if (sounding && !m_poll.isActive()) {
      m_volume->refresh();
      m_poll.start();
    }
    if (!sounding) m_poll.stop();
    showLevels();
  });
}

// The playback outlives this object's use: the window ends playback first.
ListeningLevel::~ListeningLevel() = default;

// Until this has run, showLevels returns early. Bar 0 belongs to ear 0, bar 1 to ear 1.
void ListeningLevel::show(QLabel* heading, std::array<QProgressBar*, 2> bars) {
  m_heading = heading;
  m_bars = bars;
  showLevels();
}

void ListeningLevel::showLevels() {
  if (!m_heading) return;
  const bool sounding = Sounding(m_playback.state());
  for (int ear = 0; ear < 2; ++ear) {
    QProgressBar* bar = m_bars[static_cast<std::size_t>(ear)];
    const std::optional<double> level = sounding ? m_playback.earLevel(ear, 1) : std::nullopt;
    // Formats 0 and 1 carry a number, 2 and 3 stand in when there is no level: ear 1 at 63.6 shows
    // 64 in format 1, and format 3 once silent.
    const QString text = level ? FormatText(m_heading, ear).arg(std::lround(*level)) : FormatText(m_heading, 2 + ear);
    // Just the bar is clamped, not the text: 104 on a bar ending at 100 fills it and still reads
    // 104.
    bar->setValue(level ? std::clamp(static_cast<int>(std::lround(*level)), bar->minimum(), bar->maximum())
                        : bar->minimum());
    bar->setFormat(text);
  }
}

void ListeningLevel::ask(double predictedDbA) {
  // Asked from the event loop: the block being rendered must not wait for the answer.
  QTimer::singleShot(0, this, [this, predictedDbA] {
    // The playback may have stopped asking before this runs; then no question appears.
    if (!m_playback.askingLouder()) return;
    const int s = m_setting.Sprache;
    const std::string question = mitZahl(text::kFrageLauter.in(s), std::lround(predictedDbA));
    const bool louder = m_meldungen.waehlen(question, text::kLauter.in(s), text::kLeiserBleiben.in(s));
    m_playback.louderAnswered(louder, m_setting);
    // Declining can change the setting passed to the playback, so the controls are redrawn from
    // it.
    if (!louder && m_showSetting) m_showSetting();
  });
}

}  // namespace sv
