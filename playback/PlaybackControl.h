#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Meldungen.h"
#include "engine/EarGuard.h"
#include "engine/EarLevel.h"
#include "engine/Mixer.h"
#include "playback/Export.h"
#include "playback/ExportControl.h"
#include "playback/LiveRender.h"
#include "playback/OutputStream.h"
#include "playback/PlaybackView.h"
#include "session/Session.h"
#include "session/Setting.h"
#include "userdata/Programme.h"

namespace sv {

// What the desktop's media controls show.
enum class PlaybackStatus { Playing, Paused, Stopped };

// What the live output does.
enum class PlayState {
  Stopped,
  Playing,          // the mix, endless or for a chosen length
  FadingOut,        // the Stop button or the end of a timed session
  PausedForExport,  // an export holds the session it paused
  Matching,         // a guided match plays its tones instead of the mix
};

// Sound comes out: the mix, its fade-out or the match's tones.
inline bool Sounding(PlayState s) {
  return s == PlayState::Playing || s == PlayState::FadingOut || s == PlayState::Matching;
}

// What the listeners of the playback are told, once for every change.
struct PlaybackChange {
  PlayState state = PlayState::Stopped;
  int lengthMs = 0;         // the chosen length while playing for one; 0 endless or not playing
  bool exporting = false;   // an export runs (the computer must stay awake for it too)
  std::string programme;    // the programme playing; empty when none does
  int fadeSeconds = 0;      // the long fade of the session playing; 0: the short fade of every stop
  bool fadingLong = false;  // its long fade runs: the level falls towards its end
  bool quiet = false;       // past its fade, it plays on quietly until stopped
  bool operator==(const PlaybackChange&) const = default;
};

// What protects the ear: the figures of the estimate and the system volume.
struct EarProtection {
  double calibrationDbA = kDefaultCalibrationDbA;  // dB(A) at the ear for full scale at full volume
  double limitDbA = kDefaultLimitDbA;
  // The system volume for our sound in dB, kept up to date by whoever follows it; none: full volume.
  const std::atomic<double>* volumeDb = nullptr;
};

// Where the live sound's side runs: a thread of its own in the program, the caller's in tests.
class RenderRunner {
 public:
  virtual ~RenderRunner() = default;
  // The sound's side is there: serve its commands from now on.
  virtual void start(LiveRender& live) = 0;
  // Commands wait: serve them soon.
  virtual void wake() = 0;
  // Serve no more; the sound's side is about to go.
  virtual void stop() = 0;
  // Calls `take` on the window's thread whenever the sound's side has news, and says so; a runner
  // that cannot leaves the news to be fetched by a timer.
  virtual bool tellsNews(std::function<void()> /*take*/) { return false; }
};

// The live side served on the caller's thread: commands at once (the tests' fake devices, a
// window given a device of its own).
class SameThreadRunner : public RenderRunner {
 public:
  void start(LiveRender& live) override { m_live = &live; }
  void wake() override {
    if (m_live) m_live->serve();
  }
  void stop() override { m_live = nullptr; }

 private:
  LiveRender* m_live = nullptr;
};

// The output stream as the window knows it: what it asked for and what it was told.
struct StreamView {
  int32_t OutOpen = 0;
  int32_t OutPaused = 0;
  bool opening = false;  // asked to open, not yet confirmed
};

// The owner of the live output: timed playback with its fades, the clipping lamp, the
// optional shutdown, the export controls and the guided match. The sound itself is rendered
// on the live side (LiveRender), which it drives with commands and hears from through news.
// Every change of what plays is told to the listeners once.
class PlaybackControl : private ExportHost {
 public:
  PlaybackControl(MixInputs inputs, AudioDevice& device, RenderRunner& runner, TimerFactory& timers, PlaybackView& view,
                  ShutdownRequest& shutdown, FilePlayer& player, Meldungen& meldungen);
  ~PlaybackControl();
  PlaybackControl(const PlaybackControl&) = delete;
  PlaybackControl& operator=(const PlaybackControl&) = delete;

  // What the window, the media controls and the tray ask for. While sound plays, a new start
  // first lets it fall silent (as a stop does) and rises from there, so no source jumps to its
  // start and no other setting cuts in mid-sound.
  // Plays for `ms` (kEndless: endless) with a fade-out of `fadeSeconds` (0: the short fade).
  void play(int ms, int fadeSeconds) { begin({ms, fadeSeconds, false, {}, {}}, {}); }
  // A programme: `take` brings in its setting (at once, or in the silence between the sound
  // playing and the programme's); then its length (0 minutes: endless), its fade-out and, with
  // `quietAfter`, its quiet end.
  void playProgramme(const Programme& p, std::function<void()> take = {});
  // The short fade-out, then silence (the Stop button).
  void stop() { KnopfSeite2StopClick(); }
  // Endless playback with the chosen fade-out when nothing plays (a page change, the media
  // controls' Play); playing sound goes on as it is.
  void startIfIdle();

  // Duration buttons: set the stop timer's interval, then StartPlayback.
  void KnopfSeite2Min15Click() { startFor(900000); }
  void KnopfSeite2Min30Click() { startFor(1800000); }
  void KnopfSeite2Min60Click() { startFor(3600000); }
  void KnopfSeite2MinEndlosClick() { startFor(kEndless); }
  static constexpr int kEndless = 60000000;  // "endless": a stop timer of 1000 minutes
  // The fade-out of the sessions the duration buttons start: 0 the short fade of every stop, else
  // a long fade over the last `seconds` of the session, inside its length. A timed session
  // playing whose fade has not begun takes it too (its end stays where it is).
  void setFadeOut(int seconds);
  int fadeOut() const { return m_fadeOutChoice; }
  // The long fade of the session now playing, in seconds; 0: the short fade.
  int longFadeSeconds() const { return m_longFade.seconds; }
  // A start waits for the sound playing to fall silent.
  bool switching() const { return m_switch.has_value(); }
  // The setting changed: the live side takes it for its next block.
  void settingChanged();
  // Follows the session's setting and leaves a slot alone while its loader writes it, until
  // this playback goes.
  void follow(Session& session);
  // A loader writes `source` (kNatureAway, kMusicAway) in `write`; live playback leaves it alone
  // meanwhile and plays it from its start after.
  void replaceSource(unsigned source, const std::function<void()>& write);
  // Asked (again and again) before a loader replaces `source` while the mix plays: it glides out
  // first, as every other switch does; true once it is silent (at once when the mix is not heard).
  bool letGo(unsigned source);
  // Takes what the live side has told since (the window's timer calls it).
  void takeNews();
  // The fade's factor of the last block rendered.
  float fadeFactor() const { return m_report.fadeFactor; }
  // "15 Minuten länger": a timed session ends `ms` later; a long fade under way rises back first.
  void extend(int ms);
  static constexpr int kFifteenMinutes = 15 * 60 * 1000;
  // Whether extend() does anything now: a timed session plays.
  bool canExtend() const;
  // Starts the session playing with its fade-in; `announce`: says so in the status line (not when
  // a session paused for an export comes back, after "Export finished.").
  void StartPlayback(bool announce = true);
  void KnopfSeite2StopClick();
  void StopTimerTimer();
  void TimerClippingInfoTimer();

  // A guided match (or the level calibration) takes the live output for its own sound
  // (starting endless playback when nothing plays); false while an export runs, which shares
  // the mixer's positions.
  bool beginMatch(std::shared_ptr<OwnSound> tone);
  // The sound that has the output while a match runs; nullptr when none does.
  const OwnSound* matchSound() const { return m_matchTone; }
  // The match is over: playback it started fades out in silence (the next start plays the mix
  // again); playback that ran before gets its mix back, faded in under the match's last tone.
  void endMatch();

  // A course exercise: `sound` plays alone, or with nullptr the user's mix (the attention
  // training). A session playing fades out first and the exercise rises from silence; false while
  // an export or a guided match runs.
  bool beginExercise(std::shared_ptr<OwnSound> sound);
  // The attention training brings source `place` (noises 0..11, 12 the nature sound, 13 the
  // music; -1 every one) forward by `db` (0: back to its level); the level glides there.
  void emphasise(int place, double db);
  // The exercise is over: its sound fades out and every source is at its own level again.
  void endExercise();
  bool exercising() const { return m_exercising; }

  void setEarProtection(EarProtection p);
  const EarProtection& earProtection() const { return m_protection; }
  // The estimated level at `ear` (0 left, 1 right) over the last 1 or 10 seconds of what was
  // played, in dB(A); nullopt while nothing has been measured or it is silent.
  std::optional<double> earLevel(int ear, int seconds) const;
  // The level at the ear a signal of `dbAFS` (A-weighted, relative to full scale) would give now.
  double estimatedEarLevel(double dbAFS) const;
  // The answer to askLouder: louder for this playback session, or the levels stay at the limit
  // (`setting` takes the levels reached; the window shows it anew).
  void louderAnswered(bool louder, Setting& setting);
  bool askingLouder() const { return m_askingLouder; }
  // "Lauter" was answered in this playback session.
  bool louderAllowed() const { return m_louderAllowed; }
  // Once for every second of sound sent to the output: the louder ear's estimated level over
  // that second (nullopt when silent).
  using SecondListener = std::function<void(std::optional<double> louderDbA)>;
  void onSecond(SecondListener listener) { m_onSecond = std::move(listener); }

  using Listener = std::function<void(const PlaybackChange&)>;
  void listen(Listener listener) { m_listeners.push_back(std::move(listener)); }
  // What plays now, and why.
  PlaybackChange now() const;
  PlayState state() const { return m_state; }
  // The export, which pauses the live session while it renders.
  ExportControl& exporter() { return *m_exporter; }
  bool exporting() const { return m_exporter->running(); }
  // The clipping lamp is red (for 500 ms after the last clipped block).
  bool clippingShown() const { return m_timers.clippingInfo->isEnabled(); }
  // Milliseconds until a timed session begins its fade-out; 0 when none runs.
  int timeLeft() const;
  // The last session ended by itself (its stop timer ran out and its fade-out is over).
  bool finishedByItself() const { return m_finishedByItself; }
  // The length chosen for the last session, in milliseconds.
  int endedSessionLength() const { return m_length; }
  // The last session ended because the sound device went away.
  bool lostOutput() const { return m_lostOutput; }
  const TEinstellung& einstellung() const { return m_in.einstellung; }

  const StreamView& stream() const { return m_stream; }
  // Playing while the output runs; Paused while an export holds the session it paused.
  PlaybackStatus status() const;
  // The playing session's length in milliseconds; 0 for endless playback or none.
  int timedLength() const;

  // Rendering time of the blocks so far, in milliseconds (for the benchmark).
  struct RefillStats {
    long count = 0;
    double totalMs = 0, maxMs = 0;
  };
  const RefillStats& refillStats() const { return m_refillStats; }
  // How the joins of "Immer neu" went (for the benchmark).
  const EverNew& everNew() const { return m_live->everNew(); }
  void resetRefillStats() { m_refillStats = {}; }

 private:
  // A session to play: its length, its fade-out, how it ends and the programme it belongs to.
  struct Plan {
    int ms = kEndless;
    int fadeSeconds = 0;
    bool quietAfter = false;
    std::string programme;
    std::shared_ptr<OwnSound> own;  // an exercise's sound, played instead of the mix
  };
  void begin(Plan plan, std::function<void()> take);
  void startPlan(Plan plan);
  // The session's length, fade and end, before it starts.
  void prepare(Plan plan);
  // The sound fell silent for a start that waited: its setting comes, then the new session.
  void switchNow();
  void startFor(int ms);
  // StartPlayback, with the exercise's own sound of `plan` in place of the mix.
  void startPrepared(std::shared_ptr<OwnSound> own);
  void clippingReport();
  void outputLost();
  void send(RenderCommand c);
  void news(const RenderNews& n);
  // The fade-out reached silence: the output pauses and the session is over.
  void fadedOut();
  // Tells the listeners when what plays differs from what they were told last.
  void changed();
  // The one place the state changes; the listeners are told.
  void enter(PlayState s);
  // The output runs (open, not paused).
  bool streamRunning() const { return m_stream.OutOpen == 1 && m_stream.OutPaused == 0; }
  void openStream();
  void pauseStream(bool on);
  // What a running output plays: the fade-out, the match's tones or the mix.
  PlayState soundingState() const;

  MixInputs m_in;
  struct Timers {
    std::unique_ptr<Timer> stop, clippingInfo, news;
  } m_timers;
  PlayState m_state = PlayState::Stopped;
  PlaybackView& m_view;
  ShutdownRequest& m_shutdown;
  Meldungen& m_meldungen;
  RenderRunner& m_runner;
  Session* m_session = nullptr;  // followed
  std::size_t m_settingListener = 0;
  std::unique_ptr<LiveRender> m_live;
  StreamView m_stream;
  RenderReport m_report;
  uint32_t m_generation = 0;                              // of the last start, stop or hold
  bool m_fadingOut = false;                               // the fade-out runs
  Announcement m_onOpen = Announcement::PlaybackStarted;  // said once a pending open is confirmed
  bool m_sayOnOpen = false;
  // The sounds the live side may still render instead of the mix, kept until it lets them go.
  std::vector<std::shared_ptr<OwnSound>> m_sounds;
  std::unique_ptr<ExportControl> m_exporter;
  // ExportHost
  void pauseForExport() override;
  void exportChanged() override;
  void exportClipped() override { clippingReport(); }
  RefillStats m_refillStats;
  bool m_pausedForExport = false;  // the export paused a playing session, which comes back after it
  bool m_exportFading = false;     // the session's short fade-out runs before it rests for the export
  bool m_timedEnd = false;         // the stop timer, not the user, began the fade-out
  int m_length = 0;                // the length chosen at the start, in milliseconds
  bool m_finishedByItself = false;
  OwnSound* m_matchTone = nullptr;  // the match's sound that has the output, while it runs
  bool m_matchStarted = false;      // the match started playback itself
  bool m_exercising = false;        // a course exercise has the output
  std::vector<Listener> m_listeners;
  PlaybackChange m_told;
  struct OneChange;
  bool m_holding = false;
  EarProtection m_protection;
  bool m_louderAllowed = false;  // "Lauter" was answered in this playback session
  bool m_askingLouder = false;
  SecondListener m_onSecond;
  // The long fade: the session's last seconds lowered in equal steps of dB down to -60 dB, then
  // the short fade-out in silence. Live only; off, it leaves every sample as it was.
  struct LongFade {
    int seconds = 0;        // of this session; 0: the short fade
    bool running = false;   // the stop timer has begun it
    bool rising = false;    // "15 minutes more" brings the level back
    bool powerOff = false;  // power off once it is over
    bool quiet = false;     // the session ends by playing on at its quiet floor
    bool atFloor = false;   // it does so now, endless
  } m_longFade;
  std::string m_programme;  // the programme of the session playing
  // A start waiting for the sound to fall silent: what it plays and the setting it brings.
  struct Switch {
    Plan plan;
    std::function<void()> take;
  };
  std::optional<Switch> m_switch;
  int m_fadeOutChoice = 0;
  bool longFadeApplies() const;
  // The session playing has risen from silence by little more than the blocks queued at the
  // device: a new start replaces them rather than letting them fall silent first.
  bool barelyBegun() const;
  bool m_fadingIn = false;  // the session playing started from silence
  bool m_lostOutput = false;
};

}  // namespace sv
