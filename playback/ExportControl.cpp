#include "playback/ExportControl.h"

namespace sv {

ExportControl::ExportControl(MixInputs inputs, TimerFactory& timers, ExportHost& host, PlaybackView& view,
                             FilePlayer& player, Meldungen& meldungen)
    : m_in(inputs),
      m_timer(timers.make("TimerExport", 1, [this] { TimerExportTimer(); })),
      m_host(host),
      m_view(view),
      m_player(player),
      m_meldungen(meldungen) {}

void ExportControl::SpeedButtonSpeichernClick(const std::optional<std::string>& chosen,
                                              const std::string& durationText) {
  if (m_timer->isEnabled()) {
    secondExport(chosen, durationText);
    return;
  }
  m_view.setExportProgress(0);
  if (!chosen) {
    m_exportFileName.clear();
    return;
  }
  m_exportFileName = ExportFileNameRule(*chosen);
  m_host.pauseForExport();
  const auto started = m_export.start(m_exportFileName, durationText, m_in, m_meldungen, m_in.einstellung.Sprache);
  if (started != MixExport::Start::Started) {
    m_host.exportChanged();  // a refused export still paused what played
    return;
  }
  m_view.ShowLamp(Lamp::Red);
  m_timer->setEnabled(true);
  m_host.exportChanged();
}

void ExportControl::secondExport(const std::optional<std::string>& chosen, const std::string& durationText) {
  // The running export ends only once the new one's duration and file are accepted; a
  // cancelled dialog or a refused start leaves it, its progress and its name as they are.
  if (!chosen) return;
  const std::string name = ExportFileNameRule(*chosen);
  if (!ExportFrames(durationText)) {
    m_meldungen.zeigen(text::kMeldungZeitdauer.in(m_in.einstellung.Sprache));
    return;
  }
  // The same file: the running export must let go of it before it is created anew.
  if (name == m_exportFileName) stopRunning();
  auto opened = MixExport::Open(name, durationText, m_meldungen, m_in.einstellung, m_in.einstellung.Sprache);
  if (!opened) {
    if (!running()) m_host.exportChanged();  // the old one has ended for the new one's file
    return;
  }
  stopRunning();
  m_exportFileName = name;
  m_view.setExportProgress(0);
  m_export.begin(std::move(*opened), m_in);
  m_view.ShowLamp(Lamp::Red);
  m_timer->setEnabled(true);
  // One export follows the other: the session the first paused stays paused, nothing is told.
}

void ExportControl::TimerExportTimer() {
  m_view.setExportProgress(m_export.progress());
  bool clipped = false;
  const auto t = m_export.tick(m_in, clipped, m_meldungen);
  if (t == MixExport::Tick::Rendered) {
    if (clipped) m_host.exportClipped();
    return;
  }
  m_timer->setEnabled(false);
  m_view.ShowLamp(Lamp::Green);
  if (t == MixExport::Tick::Finished) m_view.announce(Announcement::ExportFinished);
  m_host.exportChanged();
}

void ExportControl::stopRunning() {
  if (!m_timer->isEnabled()) return;
  m_timer->setEnabled(false);
  m_export.stop();
  m_view.setExportProgress(1000);
  m_view.ShowLamp(Lamp::Green);
}

void ExportControl::BitBtnStopExportClick() {
  if (!m_timer->isEnabled()) return;
  stopRunning();
  m_host.exportChanged();
}

void ExportControl::abandon() {
  m_timer->setEnabled(false);
  m_export.stop();
}

void ExportControl::BitBtnAnhoerenClick() {
  if (m_exportFileName.empty()) {
    m_meldungen.zeigen(text::kMeldungErstExport.in(m_in.einstellung.Sprache));
    return;
  }
  m_player.play(m_exportFileName);
}

void ExportControl::BitBtn_StopClick() { m_player.stop(); }

}  // namespace sv
