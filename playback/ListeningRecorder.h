#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "playback/PlaybackControl.h"
#include "userdata/ListeningLog.h"

namespace sv {

// Keeps the listening log of the playback: a session for every stretch from a start to the
// stop, every second of sound with the louder ear's estimated level, and the week's dose.
// Without a log that can be written the dose is counted in memory for this run.
class ListeningRecorder {
 public:
  using Clock = std::function<int64_t()>;  // Unix seconds
  // Logs into the user database `db` (shared with the diary); without one the dose is counted
  // in memory for this run.
  ListeningRecorder(PlaybackControl& playback, std::shared_ptr<UserDatabase> db, Clock clock = {});
  ~ListeningRecorder();
  ListeningRecorder(const ListeningRecorder&) = delete;
  ListeningRecorder& operator=(const ListeningRecorder&) = delete;

  // Sound exposure of the last seven days in Pa^2 h, and as a share of the weekly dose (1.0 = 100 %)
  // of the hearing protection's mode (WHO-ITU H.870 mode 1 or 2).
  double weekExposure() const;
  double weekDose() const;
  void setDoseMode(int mode) { m_weeklyDosePa2h = WeeklyDosePa2h(mode); }
  const ListeningLog* log() const { return m_log.get(); }

 private:
  void changed(const PlaybackChange& now);
  void second(std::optional<double> dBA);

  PlaybackControl& m_playback;
  Clock m_clock;
  std::unique_ptr<ListeningLog> m_log;
  bool m_open = false;          // a session runs
  double m_memoryExposure = 0;  // without a log: this run's seconds
  double m_weeklyDosePa2h = kWeeklyDosePa2h;
};

}  // namespace sv
