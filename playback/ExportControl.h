// The export controls of the play page: the save button, the export timer, its stop button and
// the player of the finished file. An export shares the mixer with the live playback, which it
// pauses while it renders.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Meldungen.h"
#include "engine/Mixer.h"
#include "playback/Export.h"
#include "playback/PlaybackView.h"

namespace sv {

// What the export needs of the live playback it shares the mixer with.
class ExportHost {
 public:
  virtual ~ExportHost() = default;
  // The live fades stop and sound that plays is paused for the export.
  virtual void pauseForExport() = 0;
  // An export runs now, or none does; the live side's state follows and is told once.
  virtual void exportChanged() = 0;
  // A rendered block was clipped: the lamp turns red.
  virtual void exportClipped() = 0;
};

class ExportControl {
 public:
  ExportControl(MixInputs inputs, TimerFactory& timers, ExportHost& host, PlaybackView& view, FilePlayer& player,
                Meldungen& meldungen);
  ExportControl(const ExportControl&) = delete;
  ExportControl& operator=(const ExportControl&) = delete;

  // `chosen` is the save dialog's file name, nullopt when it was cancelled.
  void SpeedButtonSpeichernClick(const std::optional<std::string>& chosen, const std::string& durationText);
  void TimerExportTimer();
  void BitBtnStopExportClick();
  void BitBtnAnhoerenClick();
  void BitBtn_StopClick();
  // The window goes: a running export is given up without telling anyone.
  void abandon();

  bool running() const { return m_export.ExportRunning == 1; }
  int32_t ExportRunning() const { return m_export.ExportRunning; }
  const std::string& ExportFileName() const { return m_exportFileName; }
  MixExport& job() { return m_export; }

 private:
  void secondExport(const std::optional<std::string>& chosen, const std::string& durationText);
  // Ends the running export: the bar full, the lamp green.
  void stopRunning();

  MixInputs m_in;
  std::unique_ptr<Timer> m_timer;
  ExportHost& m_host;
  PlaybackView& m_view;
  FilePlayer& m_player;
  Meldungen& m_meldungen;
  MixExport m_export;
  std::string m_exportFileName;
};

}  // namespace sv
