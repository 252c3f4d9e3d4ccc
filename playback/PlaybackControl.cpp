#include "playback/PlaybackControl.h"

#include <algorithm>
#include <cmath>

#include "core/Wav.h"
#include "engine/Titles.h"

namespace sv {

PlaybackControl::PlaybackControl(MixInputs inputs, AudioDevice& device, RenderRunner& runner, TimerFactory& timers,
                                 PlaybackView& view, ShutdownRequest& shutdown, FilePlayer& player,
                                 Meldungen& meldungen)
    : m_in(inputs),
      m_timers{timers.make("StopTimer", 900000, [this] { StopTimerTimer(); }),
               timers.make("TimerClippingInfo", 500, [this] { TimerClippingInfoTimer(); }),
               timers.make("RenderNews", 20, [this] { takeNews(); })},
      m_view(view),
      m_shutdown(shutdown),
      m_meldungen(meldungen),
      m_runner(runner),
      m_live(std::make_unique<LiveRender>(inputs.cosTable, inputs.slots, device)),
      m_exporter(
          std::make_unique<ExportControl>(inputs, timers, static_cast<ExportHost&>(*this), view, player, meldungen)) {
  settingChanged();
  send({RenderCommand::Kind::Protection, 0, false, 0, m_protection.calibrationDbA, m_protection.limitDbA});
  // The news are taken when the sound's side says it has some; only a runner that cannot say
  // so leaves them to the timer.
  if (!m_runner.tellsNews([this] { takeNews(); })) m_timers.news->setEnabled(true);
  m_runner.start(*m_live);
}

PlaybackControl::~PlaybackControl() {
  m_runner.stop();
  if (!m_session) return;
  m_session->setting.forget(m_settingListener);
  m_session->replaceSource = [](unsigned, const std::function<void()>& write) { write(); };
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

void PlaybackControl::follow(Session& session) {
  m_session = &session;
  m_settingListener = session.setting.listen([this](SettingParts) { settingChanged(); });
  session.replaceSource = [this](unsigned source, const std::function<void()>& write) { replaceSource(source, write); };
}

void PlaybackControl::send(RenderCommand c) {
  m_live->send(c);
  m_runner.wake();
}

void PlaybackControl::settingChanged() { m_live->publish(m_in.einstellung, m_in.tone); }

void PlaybackControl::setEarProtection(EarProtection p) {
  m_protection = std::move(p);
  RenderCommand c{RenderCommand::Kind::Protection, 0, false, 0, m_protection.calibrationDbA, m_protection.limitDbA};
  c.volumeDb = m_protection.volumeDb;
  send(c);
}

void PlaybackControl::replaceSource(unsigned source, const std::function<void()>& write) {
  m_live->setAway(source);
  write();
  m_live->comeBack(source);
}

bool PlaybackControl::letGo(unsigned source) {
  if (m_state != PlayState::Playing && m_state != PlayState::FadingOut) return true;
  return m_live->letGo(source);
}

PlayState PlaybackControl::soundingState() const {
  if (m_fadingOut) return PlayState::FadingOut;
  return m_matchTone ? PlayState::Matching : PlayState::Playing;
}

void PlaybackControl::enter(PlayState s) {
  m_state = s;
  changed();
}

void PlaybackControl::openStream() {
  if (m_stream.OutOpen == 1 || m_stream.opening) return;
  m_stream.opening = true;
  send({RenderCommand::Kind::Open});
}

void PlaybackControl::pauseStream(bool on) {
  m_stream.OutPaused = on ? 1 : 0;
  send({RenderCommand::Kind::Pause, 0, on});
}

void PlaybackControl::takeNews() {
  m_live->listening();
  if (m_live->takeReport()) m_report = m_live->report();
  RenderNews n;
  while (m_live->takeNews(n)) news(n);
}

void PlaybackControl::news(const RenderNews& n) {
  using K = RenderNews::Kind;
  switch (n.kind) {
    case K::Opened:
      m_stream.opening = false;
      m_stream.OutOpen = 1;
      if (m_sayOnOpen) m_view.announce(m_onOpen);
      m_sayOnOpen = false;
      enter(streamRunning() ? soundingState() : m_state);
      return;
    case K::OpenFailed:
      m_stream.opening = false;
      m_sayOnOpen = false;
      // Only a German text exists for this failure; OutOpen stays 0: the next start tries again.
      m_view.warningBeep();
      m_meldungen.zeigen("Fehler beim Öffnen des Ausgabegeräts");
      return;
    case K::Lost:
      outputLost();
      return;
    case K::Block:
      ++m_refillStats.count;
      m_refillStats.totalMs += n.ms;
      m_refillStats.maxMs = std::max(m_refillStats.maxMs, n.ms);
      if (n.clipped) clippingReport();
      return;
    case K::FadedOut:
      if (n.generation != m_generation) return;
      if (m_exportFading) {
        // Silent now: the session rests while the export renders.
        m_exportFading = false;
        pauseStream(true);
      } else if (m_switch) {
        switchNow();
      } else if (m_fadingOut) {
        fadedOut();
      }
      return;
    case K::LongFadeOver:
      if (!m_longFade.running || m_fadingOut || m_switch) return;
      if (m_longFade.quiet) {
        // At its floor the session plays on, endless, until it is stopped.
        m_longFade.atFloor = true;
        m_length = kEndless;
        changed();
        return;
      }
      // Silent: the session ends as a timed one does, with the short fade-out (in silence now).
      ++m_generation;
      send({RenderCommand::Kind::FadeOut, m_generation});
      m_fadingOut = true;
      m_timedEnd = true;
      enter(PlayState::FadingOut);
      return;
    case K::AskLouder:
      if (m_louderAllowed || m_askingLouder || n.generation != m_generation) return;
      m_askingLouder = true;
      m_view.askLouder(n.dbA);
      return;
    case K::Second:
      if (m_onSecond) m_onSecond(std::isnan(n.dbA) ? std::nullopt : std::optional<double>(n.dbA));
      return;
    case K::SoundReleased:
      std::erase_if(m_sounds, [&n](const std::shared_ptr<OwnSound>& s) { return s.get() == n.sound; });
      return;
  }
}

void PlaybackControl::outputLost() {
  // Playback has stopped with its stream: no fade or stop timer runs on for it.
  m_stream = {};
  m_fadingOut = false;
  m_switch.reset();
  m_timers.stop->setEnabled(false);
  m_report.fadeFactor = 0.0f;
  m_lostOutput = true;
  m_view.showOutputLost(true);
  enter(PlayState::Stopped);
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

void PlaybackControl::playProgramme(const Programme& p, std::function<void()> take) {
  begin({p.lengthMinutes > 0 ? p.lengthMinutes * 60000 : kEndless, p.fadeSeconds, p.quietAfter, p.name, {}},
        std::move(take));
}

void PlaybackControl::begin(Plan plan, std::function<void()> take) {
  // Sound a new session would cut into: the mix, or a stop's fade-out under way.
  const bool audible = streamRunning() && !exporting() && !barelyBegun() &&
                       (m_state == PlayState::Playing || m_state == PlayState::FadingOut);
  if (!audible) {
    m_switch.reset();
    if (take) take();
    startPlan(std::move(plan));
    return;
  }
  const bool underWay = m_switch.has_value();
  m_switch = Switch{std::move(plan), std::move(take)};  // the newest wish is the one that plays
  if (underWay) return;
  const OneChange one(*this);
  m_timers.stop->setEnabled(false);  // the session given up no longer ends by itself
  m_longFade.powerOff = false;
  // A stop's fade-out under way goes on down; the silence it reaches starts the new session.
  if (!m_fadingOut) {
    ++m_generation;
    send({RenderCommand::Kind::FadeOut, m_generation});
  }
  m_fadingOut = false;
  enter(PlayState::Playing);
}

void PlaybackControl::switchNow() {
  Switch s = std::move(*m_switch);
  m_switch.reset();
  const OneChange one(*this);
  // What plays is the new session's already while its setting comes (a window that looks meanwhile
  // sees its length).
  std::shared_ptr<OwnSound> own = std::move(s.plan.own);
  prepare(std::move(s.plan));
  if (s.take) s.take();
  startPrepared(std::move(own));
}

void PlaybackControl::startPlan(Plan plan) {
  std::shared_ptr<OwnSound> own = std::move(plan.own);
  prepare(std::move(plan));
  startPrepared(std::move(own));
}

void PlaybackControl::startPrepared(std::shared_ptr<OwnSound> own) {
  if (!own) {
    StartPlayback();
    return;
  }
  // The sound is the session's own from its start: it ends with it, as a match's does.
  m_matchTone = own.get();
  m_matchStarted = true;
  m_sounds.push_back(own);
  StartPlayback();
  send({RenderCommand::Kind::Match, 0, false, 0, 0, 0, m_matchTone});  // after the start, which clears it
}

bool PlaybackControl::beginExercise(std::shared_ptr<OwnSound> sound) {
  if (exporting() || m_matchTone || m_exercising) return false;
  const OneChange one(*this);
  m_exercising = true;
  Plan plan;
  plan.own = std::move(sound);
  begin(std::move(plan), {});
  return true;
}

void PlaybackControl::emphasise(int place, double db) {
  RenderCommand c;
  c.kind = RenderCommand::Kind::Emphasis;
  c.seconds = place;
  c.emphasisDb = db;
  send(c);
}

void PlaybackControl::endExercise() {
  if (!m_exercising) return;
  const OneChange one(*this);
  m_exercising = false;
  emphasise(-1, 0.0);
  if (m_matchTone)
    endMatch();
  else if (Sounding(m_state) || m_switch)
    stop();
}

void PlaybackControl::prepare(Plan plan) {
  m_length = plan.ms;
  m_programme = std::move(plan.programme);
  m_longFade = {};
  m_longFade.seconds = plan.ms == kEndless ? 0 : std::clamp(plan.fadeSeconds, 0, plan.ms / 1000);
  m_longFade.quiet = plan.quietAfter && plan.ms != kEndless;
  // A long fade counts inside the length: the stop timer begins it that much earlier.
  m_timers.stop->setInterval(plan.ms - m_longFade.seconds * 1000);
}

void PlaybackControl::setFadeOut(int seconds) {
  m_fadeOutChoice = std::max(0, seconds);
  if (!canExtend() || m_longFade.running || m_switch || !m_timers.stop->isEnabled()) return;
  const int left = timeLeft();
  m_longFade.seconds = std::min(m_fadeOutChoice, left / 1000);
  m_timers.stop->setInterval(left - m_longFade.seconds * 1000);
  m_timers.stop->restart();
  changed();
}

bool PlaybackControl::barelyBegun() const {
  // The stream opens with the fade-in's first blocks: while no more of it has been rendered than
  // the device holds and half a block, what was heard of it is under -40 dB. A start then takes
  // their place from silence instead of letting them fall silent first.
  constexpr float kQueuedAndHalf = (kBlocksQueued + 0.5f) * kBlockFrames / kSampleRate;
  return m_state == PlayState::Playing && !m_switch && m_fadingIn && m_report.fadeFactor > 0.0f &&
         m_report.fadeFactor <= kQueuedAndHalf;
}

bool PlaybackControl::longFadeApplies() const { return m_longFade.seconds > 0 && m_length != kEndless; }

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
    send({RenderCommand::Kind::RiseBack});
    leftMs = std::max<long>(0, m_report.longFramesLeft * 1000 / kSampleRate + ms - f.seconds * 1000L);
  }
  m_timers.stop->setInterval(static_cast<int>(std::min<long>(leftMs, kEndless)));
  m_timers.stop->restart();
  changed();
}

std::optional<double> PlaybackControl::earLevel(int ear, int seconds) const {
  const double level = m_report.meterDbFS[static_cast<std::size_t>(ear == 0 ? 0 : 1)][seconds >= 10 ? 1 : 0];
  if (level <= kSilenceDbFS) return std::nullopt;
  return estimatedEarLevel(level);
}

double PlaybackControl::estimatedEarLevel(double dbAFS) const {
  const double volume = m_protection.volumeDb ? m_protection.volumeDb->load() : 0.0;
  return EstimatedEarLevel(dbAFS, volume, m_protection.calibrationDbA);
}

void PlaybackControl::louderAnswered(bool louder, Setting& setting) {
  m_askingLouder = false;
  send({RenderCommand::Kind::Louder, 0, louder});
  if (louder) {
    m_louderAllowed = true;
    return;
  }
  // The levels the live side's glides have reached become the setting's.
  MixerState reached;
  LevelGlide& g = reached.glide;
  for (std::size_t ear = 0; ear < 2; ++ear) {
    g.tone[ear].reached = m_report.toneReached[ear];
    g.nature[ear].reached = m_report.natureReached[ear];
    g.music[ear].reached = m_report.musicReached[ear];
    for (std::size_t n = 0; n < g.noise.size(); ++n) g.noise[n][ear].reached = m_report.noiseReached[n][ear];
  }
  setting.keepReachedLevels(reached);
}

PlaybackChange PlaybackControl::now() const {
  PlaybackChange c;
  c.state = m_state;
  c.exporting = exporting();
  if (!Sounding(m_state)) return c;
  if (m_switch) {
    // What the start that waits for silence will play.
    const Plan& next = m_switch->plan;
    c.lengthMs = next.ms == kEndless ? 0 : next.ms;
    c.programme = next.programme;
    c.fadeSeconds = next.ms == kEndless ? 0 : std::clamp(next.fadeSeconds, 0, next.ms / 1000);
    return c;
  }
  c.lengthMs = m_length == kEndless ? 0 : m_length;
  c.programme = m_programme;
  c.fadeSeconds = m_longFade.seconds;
  c.fadingLong = m_longFade.running && !m_longFade.rising && !m_longFade.atFloor;
  c.quiet = m_longFade.atFloor;
  return c;
}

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
  if (m_switch) return m_switch->plan.ms;
  // A long fade counts inside the length: the time left runs to its end.
  if (m_longFade.running && !m_longFade.rising) return static_cast<int>(m_report.longFramesLeft * 1000 / kSampleRate);
  if (!m_timers.stop->isEnabled()) return 0;
  // (A timer may round its remaining time up: never more than the whole length.)
  return std::min(m_length,
                  std::max(0, m_timers.stop->remaining()) + (longFadeApplies() ? m_longFade.seconds * 1000 : 0));
}

bool PlaybackControl::beginMatch(std::shared_ptr<OwnSound> tone) {
  if (exporting() || !tone) return false;
  const OneChange one(*this);
  m_matchStarted = m_stream.OutOpen == 0 || m_stream.OutPaused == 1;
  if (m_matchStarted) KnopfSeite2MinEndlosClick();
  m_matchTone = tone.get();
  m_sounds.push_back(tone);
  send(
      {RenderCommand::Kind::Match, 0, false, 0, 0, 0, m_matchTone});  // after the start, which begins every source anew
  if (m_state == PlayState::Playing) enter(PlayState::Matching);
  return true;
}

void PlaybackControl::endMatch() {
  OwnSound* tone = m_matchTone;
  if (!tone) return;
  const OneChange one(*this);
  m_matchTone = nullptr;
  if (m_state == PlayState::Matching) enter(PlayState::Playing);
  if (m_matchStarted) {
    tone->silence();
    KnopfSeite2StopClick();
  } else if (m_stream.OutOpen == 1) {
    tone->handBack();
  } else {
    send({RenderCommand::Kind::MatchOff, 0, false, 0, 0, 0, tone});
  }
  m_matchStarted = false;
}

void PlaybackControl::StartPlayback(bool announce) {
  if (exporting()) return;
  m_pausedForExport = false;
  m_exportFading = false;
  m_timedEnd = false;
  m_finishedByItself = false;
  m_louderAllowed = false;  // a new session asks again
  m_askingLouder = false;
  m_longFade.running = m_longFade.rising = false;
  m_lostOutput = false;
  m_fadingOut = false;
  m_view.showOutputLost(false);
  const bool fromSilence = !streamRunning() || barelyBegun();
  m_fadingIn = fromSilence;
  if (fromSilence) m_report.fadeFactor = 0.0f;  // the live side's fade begins anew
  ++m_generation;
  send({RenderCommand::Kind::Start, m_generation, fromSilence});
  // What the paused device still holds gives way to the start's first blocks.
  if (fromSilence) send({RenderCommand::Kind::ClearBuffers});
  m_timers.stop->setEnabled(true);
  openStream();
  m_exporter->BitBtn_StopClick();
  if (m_stream.OutOpen == 1 && m_stream.OutPaused == 1) pauseStream(false);
  const Announcement said =
      AnythingAudible(m_in.einstellung) ? Announcement::PlaybackStarted : Announcement::NothingToHear;
  if (!announce) {
    m_sayOnOpen = false;
  } else if (m_stream.OutOpen == 1) {
    m_view.announce(said);
  } else {
    // Said once the output has confirmed its open.
    m_onOpen = said;
    m_sayOnOpen = true;
  }
  // An output still opening plays once it is open.
  enter(streamRunning() ? soundingState() : PlayState::Stopped);
}

void PlaybackControl::KnopfSeite2StopClick() {
  m_switch.reset();  // a start waiting for silence is given up with the sound
  m_timedEnd = false;
  m_longFade.powerOff = false;  // stopped by hand
  m_pausedForExport = false;
  m_exportFading = false;  // a fade-out for an export under way ends the session instead
  if (streamRunning()) {
    ++m_generation;
    send({RenderCommand::Kind::FadeOut, m_generation});
    m_fadingOut = true;
    enter(PlayState::FadingOut);
  } else if (m_state == PlayState::PausedForExport) {
    enter(PlayState::Stopped);  // the export goes on; the session it held is over
  }
}

void PlaybackControl::fadedOut() {
  m_fadingOut = false;
  pauseStream(true);
  m_view.announce(m_timedEnd ? Announcement::SessionFinished : Announcement::PlaybackEnded);
  m_finishedByItself = m_timedEnd;
  m_timedEnd = false;
  const bool powerOff = m_longFade.running && m_longFade.powerOff;
  m_longFade.running = false;
  enter(PlayState::Stopped);
  if (powerOff) m_shutdown.powerOff();
}

void PlaybackControl::StopTimerTimer() {
  // A long fade that "15 minutes more" brought back up begins again at the new end.
  const bool fading = m_longFade.running && !m_longFade.rising;
  if ((longFadeApplies() || m_longFade.quiet) && state() == PlayState::Playing && !fading) {
    // The long fade begins; the session ends when it is over, and only then powers off. A quiet
    // end falls to its floor instead (over a second after the short fade) and plays on there.
    LongFade& f = m_longFade;
    f.running = true;
    f.rising = false;
    f.powerOff = !f.quiet && m_view.shutdownChecked();
    const int seconds = f.seconds > 0 ? f.seconds : 1;
    send({RenderCommand::Kind::LongFade, 0, f.quiet, seconds});
    m_report.longFramesLeft = static_cast<long>(seconds) * kSampleRate;
    m_timers.stop->setEnabled(false);
    changed();  // the time left now counts down the fade
    return;
  }
  if (fading) return;
  KnopfSeite2StopClick();
  m_timedEnd = m_fadingOut;  // the session fades out by itself
  if (m_view.shutdownChecked()) m_shutdown.powerOff();
}

void PlaybackControl::TimerClippingInfoTimer() {
  m_view.ShowLamp(Lamp::Green);
  m_timers.clippingInfo->setEnabled(false);
}

void PlaybackControl::pauseForExport() {
  // A playing session falls silent with the short fade (no cut), then rests while the export
  // renders (the live side has its own positions) and comes back after it. A stop's fade-out
  // under way goes on and ends the session; a start that waited for it is given up.
  const bool playing = streamRunning() && m_state == PlayState::Playing && !m_fadingOut && !m_switch;
  m_switch.reset();
  if (!playing) {
    if (m_fadingOut || !streamRunning()) return;
    ++m_generation;
    send({RenderCommand::Kind::HoldFade, m_generation});
    pauseStream(true);
    m_pausedForExport = true;
    return;
  }
  ++m_generation;
  send({RenderCommand::Kind::FadeOut, m_generation});
  m_exportFading = true;
  m_pausedForExport = true;
}

void PlaybackControl::exportChanged() {
  if (!exporting()) {
    // The session an export paused comes back with its fade-in (also after a refused export);
    // one stopped meanwhile stays over.
    if (m_pausedForExport) {
      StartPlayback(false);
      return;
    }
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
