#include "playback/PlaybackControl.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Wav.h"
#include "engine/Titles.h"

namespace sv {

PlaybackControl::PlaybackControl(MixInputs inputs, AudioDevice& device, TimerFactory& timers, PlaybackView& view,
                                 ShutdownRequest& shutdown, FilePlayer& player, Meldungen& meldungen)
    : m_in(inputs),
      m_timers{timers.make("StopTimer", 900000, [this] { StopTimerTimer(); }),
               timers.make("EinblendTimer", 20, [this] { EinblendTimerTimer(); }),
               timers.make("AusblendTimer", 20, [this] { AusblendTimerTimer(); }),
               timers.make("TimerClippingInfo", 500, [this] { TimerClippingInfoTimer(); })},
      m_view(view),
      m_shutdown(shutdown),
      m_meldungen(meldungen),
      m_stream(
          device, [this](OutBlock& out) { RenderPlaybackBlock(out); },
          [this] {
            // Only a German text exists for this failure.
            m_view.warningBeep();
            m_meldungen.zeigen("Fehler beim Öffnen des Ausgabegeräts");
          },
          [this] { outputLost(); }, [this] { enter(soundingState()); }),
      m_exporter(
          std::make_unique<ExportControl>(inputs, timers, static_cast<ExportHost&>(*this), view, player, meldungen)) {}

PlaybackControl::~PlaybackControl() = default;

PlayState PlaybackControl::soundingState() const {
  if (m_timers.ausblend->isEnabled()) return PlayState::FadingOut;
  return m_matchTone ? PlayState::Matching : PlayState::Playing;
}

void PlaybackControl::enter(PlayState s) {
  m_state = s;
  changed();
}

void PlaybackControl::outputLost() {
  // Playback has stopped with its stream: no fade or stop timer runs on for it.
  m_timers.einblend->setEnabled(false);
  m_timers.ausblend->setEnabled(false);
  m_timers.stop->setEnabled(false);
  m_in.state.FadeFactor = 0.0f;
  m_lostOutput = true;
  m_view.showOutputLost(true);
  enter(PlayState::Stopped);
}

void PlaybackControl::RenderPlaybackBlock(OutBlock& out) {
  const auto t0 = std::chrono::steady_clock::now();
  // How far each ear may still rise before the estimate reaches the limit, from the last block.
  LevelGlide& glide = m_in.state.glide;
  const double volume = m_protection.volumeDb ? m_protection.volumeDb() : 0.0;
  // A glide stops a little under where the guard below begins, so that the guard stays idle while
  // the glide holds, and "Lauter" lets one thing rise, not two.
  const double limitDbFS =
      m_protection.limitDbA - kGuardMarginDb - kGlideUnderGuardDb - m_protection.calibrationDbA - volume;
  // (The sound as it came, before the guard, so that a rise the guard holds does not creep on; over
  // the last 20 ms, where a rising ramp's average lags its end by a fifth of a dB.)
  for (int ear = 0; ear < 2; ++ear)
    glide.riseBudgetDb[static_cast<std::size_t>(ear)] =
        m_louderAllowed ? LevelGlide::kNoBudgetLimit : limitDbFS - m_guard.recentLevel(ear, 2);
  const bool clipped = sv::RenderPlaybackBlock(out, m_in);
  applyLongFade(out);
  // Whatever made it louder, the block that is sent stays at the limit (after "Lauter", at the
  // ceiling no answer passes), a little under it so that the estimate shown never reads above.
  const double guardDbA = (m_louderAllowed ? kCeilingDbA : m_protection.limitDbA) - kGuardMarginDb;
  // (The level calibration's noise is measured at the ear as it is: never guarded.)
  if (!(m_in.state.match && m_in.state.match->measured()))
    m_guard.process(out.data(), kBlockFrames, guardDbA - m_protection.calibrationDbA - volume);
  m_meter.add(out.data(), kBlockFrames);
  if (!m_louderAllowed && !m_askingLouder && (glide.held[0] || glide.held[1])) {
    // A rise held by its glide: the level the setting asks for, from what each held ear's
    // sources reach and are asked for (as if they were of one loudness; exact for one source).
    double predicted = -1e9;
    for (int ear = 0; ear < 2; ++ear) {
      const auto e = static_cast<std::size_t>(ear);
      if (glide.held[e])
        predicted = std::max(predicted, EstimatedEarLevel(m_guard.recentLevel(ear) + glide.askedRiseDb(ear), volume,
                                                          m_protection.calibrationDbA));
    }
    m_askingLouder = true;
    m_guardAsked = true;
    m_view.askLouder(predicted);
  } else if (!m_louderAllowed && !m_askingLouder && !m_guardAsked && m_guard.held() && m_in.state.FadeFactor >= 1.0f) {
    // Held by the guard once a start's fade-in is over: asked once a session when what comes asks
    // for more than the limit over a second, not for a passing peak; the figure is the level of
    // this block as it came, at the louder ear.
    double second = -1e9, block = -1e9;
    for (int ear = 0; ear < 2; ++ear) {
      second = std::max(second, m_guard.askedLevel(ear));
      block = std::max(block, m_guard.blockLevel(ear));
    }
    const double predicted = EstimatedEarLevel(block, volume, m_protection.calibrationDbA);
    if (EstimatedEarLevel(second, volume, m_protection.calibrationDbA) > m_protection.limitDbA + EarGuard::kHeldDb) {
      m_askingLouder = true;
      m_guardAsked = true;
      m_view.askLouder(predicted);
    }
  }
  m_framesInSecond += kBlockFrames;
  for (; m_framesInSecond >= kSampleRate; m_framesInSecond -= kSampleRate) {
    if (!m_onSecond) continue;
    const std::optional<double> left = earLevel(0, 1), right = earLevel(1, 1);
    m_onSecond(left && right ? std::max(*left, *right) : left ? left : right);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  ++m_refillStats.count;
  m_refillStats.totalMs += ms;
  m_refillStats.maxMs = std::max(m_refillStats.maxMs, ms);
  if (clipped) clippingReport();
}

void PlaybackControl::clippingReport() {
  // Said once as the lamp turns red, not for every clipped block after it.
  if (!m_timers.clippingInfo->isEnabled()) m_view.announce(Announcement::Clipping);
  m_view.ShowLamp(Lamp::Red);
  // Every clipped block starts the lamp's 500 ms anew, so sustained clipping keeps it red.
  m_timers.clippingInfo->restart();
}

void PlaybackControl::startFor(int ms) { play(ms, m_fadeOutChoice); }

void PlaybackControl::startIfIdle() {
  if (m_state == PlayState::Stopped || m_state == PlayState::PausedForExport) startFor(kEndless);
}

void PlaybackControl::play(int ms, int fadeSeconds) {
  m_length = ms;
  m_longFade = {};
  m_longFade.seconds = ms == kEndless ? 0 : std::clamp(fadeSeconds, 0, ms / 1000);
  // A long fade counts inside the length: the stop timer begins it that much earlier.
  m_timers.stop->setInterval(ms - m_longFade.seconds * 1000);
  StartPlayback();
}

bool PlaybackControl::longFadeApplies() const { return m_longFade.seconds > 0 && m_length != kEndless; }

namespace {
constexpr double kLongFadeDepthDb = 60.0;  // then silence
constexpr double kRiseBackDbPerSecond = 20.0;
}  // namespace

void PlaybackControl::applyLongFade(OutBlock& out) {
  LongFade& f = m_longFade;
  if (!f.running) return;
  const double up = std::pow(10.0, kRiseBackDbPerSecond / 20.0 / kSampleRate);
  for (int n = 0; n < kBlockFrames; ++n) {
    if (f.rising) {
      f.gain = std::min(1.0, f.gain * up);
    } else if (f.framesLeft > 0) {
      f.gain *= f.step;
      --f.framesLeft;
    } else {
      f.gain = 0.0;
    }
    for (int ear = 0; ear < 2; ++ear) {
      int16_t& v = out[static_cast<std::size_t>(2 * n + ear)];
      v = static_cast<int16_t>(std::lround(v * f.gain));
    }
  }
  if (f.rising && f.gain >= 1.0) {
    f.running = f.rising = false;
    return;
  }
  // Silent: the session ends as a timed one does, with the short fade-out (in silence now).
  if (!f.rising && f.gain == 0.0 && !m_timers.ausblend->isEnabled()) {
    m_timers.ausblend->setEnabled(true);
    m_timers.einblend->setEnabled(false);
    m_timedEnd = true;
    enter(PlayState::FadingOut);
  }
}

bool PlaybackControl::canExtend() const {
  return m_length != kEndless && m_length != 0 && state() == PlayState::Playing;
}

void PlaybackControl::extend(int ms) {
  if (!canExtend()) return;
  m_length += ms;
  LongFade& f = m_longFade;
  long leftMs = (m_timers.stop->isEnabled() ? m_timers.stop->remaining() : 0) + ms;
  if (f.running) {
    // The level rises back; the new fade begins at the new end less its own length.
    f.rising = true;
    leftMs = std::max<long>(0, f.framesLeft * 1000 / kSampleRate + ms - f.seconds * 1000L);
  }
  m_timers.stop->setInterval(static_cast<int>(std::min<long>(leftMs, kEndless)));
  m_timers.stop->restart();
  changed();
}

std::optional<double> PlaybackControl::earLevel(int ear, int seconds) const {
  const double level = m_meter.level(ear, seconds);
  if (level <= kSilenceDbFS) return std::nullopt;
  return estimatedEarLevel(level);
}

double PlaybackControl::estimatedEarLevel(double dbAFS) const {
  const double volume = m_protection.volumeDb ? m_protection.volumeDb() : 0.0;
  return EstimatedEarLevel(dbAFS, volume, m_protection.calibrationDbA);
}

void PlaybackControl::louderAnswered(bool louder, Setting& setting) {
  m_askingLouder = false;
  if (louder)
    m_louderAllowed = true;
  else
    setting.keepReachedLevels(m_in.state);
}

PlaybackChange PlaybackControl::now() const {
  PlaybackChange c;
  c.state = m_state;
  c.exporting = exporting();
  if (Sounding(m_state)) c.lengthMs = m_length == kEndless ? 0 : m_length;
  return c;
}

// Holds the listeners' news while one operation runs through others: they hear its outcome only.
struct PlaybackControl::OneChange {
  PlaybackControl& p;
  bool outer;
  explicit OneChange(PlaybackControl& owner) : p(owner), outer(!owner.m_holding) { p.m_holding = true; }
  ~OneChange() {
    if (!outer) return;
    p.m_holding = false;
    p.changed();
  }
  OneChange(const OneChange&) = delete;
  OneChange& operator=(const OneChange&) = delete;
};

void PlaybackControl::changed() {
  if (m_holding) return;
  const PlaybackChange c = now();
  if (c == m_told) return;
  m_told = c;
  for (const Listener& l : m_listeners) l(c);
}

PlaybackStatus PlaybackControl::status() const {
  switch (state()) {
    case PlayState::Stopped:
      return PlaybackStatus::Stopped;
    case PlayState::PausedForExport:
      return PlaybackStatus::Paused;
    case PlayState::Playing:
    case PlayState::FadingOut:
    case PlayState::Matching:
      break;
  }
  return PlaybackStatus::Playing;
}

int PlaybackControl::timedLength() const { return now().lengthMs; }

int PlaybackControl::timeLeft() const {
  const PlayState s = state();
  if (timedLength() == 0 || (s != PlayState::Playing && s != PlayState::Matching)) return 0;
  // A long fade counts inside the length: the time left runs to its end.
  if (m_longFade.running && !m_longFade.rising) return static_cast<int>(m_longFade.framesLeft * 1000 / kSampleRate);
  if (!m_timers.stop->isEnabled()) return 0;
  return std::max(0, m_timers.stop->remaining()) + (longFadeApplies() ? m_longFade.seconds * 1000 : 0);
}

bool PlaybackControl::beginMatch(OwnSound& tone) {
  if (exporting()) return false;
  const OneChange one(*this);
  m_matchStarted = m_stream.OutOpen == 0 || m_stream.OutPaused == 1;
  if (m_matchStarted) KnopfSeite2MinEndlosClick();
  m_in.state.match = &tone;  // after the start, which begins every source anew
  m_matchTone = &tone;
  if (m_state == PlayState::Playing) enter(PlayState::Matching);
  return true;
}

void PlaybackControl::endMatch() {
  OwnSound* tone = m_matchTone;
  if (!tone) return;
  const OneChange one(*this);
  m_matchTone = nullptr;
  if (m_state == PlayState::Matching) enter(PlayState::Playing);
  if (m_in.state.match == tone) {
    if (m_matchStarted) {
      tone->silence();
      KnopfSeite2StopClick();
    } else if (m_stream.OutOpen == 1) {
      tone->handBack();
    } else {
      m_in.state.match = nullptr;
    }
  }
  m_matchStarted = false;
}

void PlaybackControl::StartPlayback() {
  if (exporting()) return;
  m_pausedForExport = false;
  m_timedEnd = false;
  m_finishedByItself = false;
  m_louderAllowed = false;  // a new session asks again
  m_guardAsked = false;
  m_longFade.running = m_longFade.rising = false;
  m_longFade.gain = 1.0;
  m_askingLouder = false;
  m_lostOutput = false;
  m_meter.reset();
  m_framesInSecond = 0;
  m_view.showOutputLost(false);
  if (m_stream.OutOpen == 0 || m_stream.OutPaused == 1) {
    m_guard.reset();  // a sound that goes on keeps its guard: a new start cannot jump past it
    m_in.state.FadeFactor = 0.0f;
    m_in.state.ToneFactor = 1.0f;
    m_timers.einblend->setEnabled(true);
    m_stream.ClearOutBuffers();
  }
  m_timers.stop->setEnabled(true);
  m_timers.ausblend->setEnabled(false);
  m_timers.einblend->setEnabled(true);
  m_in.state.resetPositions();
  m_stream.KnopfTestInitDAClick();
  m_exporter->BitBtn_StopClick();
  if (m_stream.OutOpen == 1 && m_stream.OutPaused == 1) m_stream.KnopfTestDAPauseClick();
  if (m_stream.openOrOpening())
    m_view.announce(AnythingAudible(m_in.einstellung) ? Announcement::PlaybackStarted : Announcement::NothingToHear);
  // An output still opening plays once it is open.
  enter(streamRunning() ? soundingState() : PlayState::Stopped);
}

void PlaybackControl::KnopfSeite2StopClick() {
  m_timedEnd = false;
  m_longFade.powerOff = false;  // stopped by hand
  m_pausedForExport = false;
  if (streamRunning()) m_timers.ausblend->setEnabled(true);
  m_timers.einblend->setEnabled(false);
  if (streamRunning())
    enter(PlayState::FadingOut);
  else if (m_state == PlayState::PausedForExport)
    enter(PlayState::Stopped);  // the export goes on; the session it held is over
}

void PlaybackControl::EinblendTimerTimer() {
  float& fade = m_in.state.FadeFactor;
  m_in.state.ToneFactor = 1.0f;
  fade = static_cast<float>(double{fade} + 0.02);
  if (fade >= 1.0f) {
    fade = 1.0f;
    m_timers.einblend->setEnabled(false);
  }
}

void PlaybackControl::AusblendTimerTimer() {
  float& fade = m_in.state.FadeFactor;
  m_in.state.ToneFactor = 1.0f;
  fade = static_cast<float>(double{fade} - 0.02);
  if (fade <= 0.0f) {
    m_timers.ausblend->setEnabled(false);
    m_stream.KnopfTestDAPauseClick();
    fade = 0.0f;
    m_view.announce(m_timedEnd ? Announcement::SessionFinished : Announcement::PlaybackEnded);
    m_finishedByItself = m_timedEnd;
    m_timedEnd = false;
    const bool powerOff = m_longFade.running && m_longFade.powerOff;
    m_longFade.running = false;
    enter(PlayState::Stopped);
    if (powerOff) m_shutdown.powerOff();
  }
}

void PlaybackControl::StopTimerTimer() {
  if (longFadeApplies() && state() == PlayState::Playing && !m_longFade.running) {
    // The long fade begins; the session ends when it is over, and only then powers off.
    LongFade& f = m_longFade;
    f.running = true;
    f.rising = false;
    f.framesLeft = static_cast<long>(f.seconds) * kSampleRate;
    f.step = std::pow(10.0, -kLongFadeDepthDb / 20.0 / static_cast<double>(f.framesLeft));
    f.powerOff = m_view.shutdownChecked();
    m_timers.stop->setEnabled(false);
    changed();  // the time left now counts down the fade
    return;
  }
  if (m_longFade.running) return;
  KnopfSeite2StopClick();
  m_timedEnd = m_timers.ausblend->isEnabled();  // the session fades out by itself
  if (m_view.shutdownChecked()) m_shutdown.powerOff();
}

void PlaybackControl::TimerClippingInfoTimer() {
  m_view.ShowLamp(Lamp::Green);
  m_timers.clippingInfo->setEnabled(false);
}

void PlaybackControl::pauseForExport() {
  m_timers.einblend->setEnabled(false);
  m_timers.ausblend->setEnabled(false);
  if (!streamRunning()) return;
  m_stream.KnopfTestDAPauseClick();
  m_pausedForExport = true;
}

void PlaybackControl::exportChanged() {
  if (!exporting()) {
    // The session an export paused is over with it (or with its refusal): it does not come
    // back by itself.
    m_pausedForExport = false;
    enter(streamRunning() ? m_state : PlayState::Stopped);
    return;
  }
  if (m_pausedForExport && m_state != PlayState::PausedForExport) {
    m_view.announce(Announcement::PausedForExport);
    enter(PlayState::PausedForExport);
    return;
  }
  changed();  // an export runs beside silence
}

}  // namespace sv
