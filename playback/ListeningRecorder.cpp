/*
 * Turns the playback's notifications into log entries: leaving or reaching the stopped state opens
 * or closes a session, and each second's level feeds the exposure behind the weekly dose, summed
 * in a member when there is no log.
 */
#include "playback/ListeningRecorder.h"

#include <ctime>

#include "engine/Titles.h"

namespace sv {

namespace {
constexpr int64_t kWeekSeconds = 7 * 24 * 3600;
}

ListeningRecorder::ListeningRecorder(PlaybackControl& playback, std::shared_ptr<UserDatabase> db, Clock clock)
    : m_playback(playback),
      m_clock(clock ? std::move(clock) : [] { return static_cast<int64_t>(std::time(nullptr)); }) {
  if (db) m_log = std::make_unique<ListeningLog>(std::move(db));
  m_playback.listen([this](const PlaybackChange& now) { changed(now); });
  m_playback.onSecond([this](std::optional<double> dBA) { second(dBA); });
}

// The playback outlives the recorder (the window ends it first): what still runs is "closed".
ListeningRecorder::~ListeningRecorder() {
  if (m_open && m_log) m_log->endSession(m_clock(), SessionEnd::Closed);
}

void ListeningRecorder::changed(const PlaybackChange& now) {
  const bool running = now.state != PlayState::Stopped;
  // A fade-out or a pause for an export still counts as running, so Playing, FadingOut, Stopped
  // makes one session.
  if (running == m_open) return;
  m_open = running;
  if (!m_log) return;
  if (running) {
    const TEinstellung& e = m_playback.einstellung();
    m_log->beginSession(m_clock(), SessionTitle(e, e.Sprache, e.musikDateiText()), e.kerbAn());
    return;
  }
  // The playback sets these flags before it tells of the stop and clears them at the next start.
  const SessionEnd how = m_playback.lostOutput()         ? SessionEnd::OutputLost
                         : m_playback.finishedByItself() ? SessionEnd::Finished
                                                         : SessionEnd::Stopped;
  m_log->endSession(m_clock(), how);
}

void ListeningRecorder::second(std::optional<double> dBA) {
  // The log gets silent seconds too, as nullopt; the memory sum skips them.
  if (m_log)
    m_log->addSecond(m_clock(), dBA);
  else if (dBA)
    m_memoryExposure += ExposurePa2h(*dBA, 1.0);
}

double ListeningRecorder::weekExposure() const {
  // The log's window slides with the clock; the memory sum never drops old seconds.
  return m_log ? m_log->exposureSince(m_clock() - kWeekSeconds) : m_memoryExposure;
}

double ListeningRecorder::weekDose() const { return weekExposure() / m_weeklyDosePa2h; }

}  // namespace sv
