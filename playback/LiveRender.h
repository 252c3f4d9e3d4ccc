// The live sound's own side: the output stream, the mixer's own copies of the setting and the
// tone, the play positions, the fades, the ear's guard and meter, and the guided match's sound.
// It runs on a thread of its own, a little ahead of the device, so a busy window never starves
// the output. The window reaches it only through lock-free hand-overs: commands in order, the
// newest setting, the sources a loader is replacing; what happened comes back as news.
#pragma once

#include <readerwriterqueue/readerwriterqueue.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>

#include "core/TripleBuffer.h"
#include "engine/EarGuard.h"
#include "engine/EarLevel.h"
#include "engine/Fade.h"
#include "engine/Mixer.h"
#include "playback/OutputStream.h"
#include "playback/TakeMaker.h"

namespace sv {

// The window's wishes, taken in order on the sound's thread.
struct RenderCommand {
  enum class Kind : uint8_t {
    Open,          // open the output unless it is open or opening
    Pause,         // `on`: the output pauses; else it runs on
    ClearBuffers,  // what the device still holds is dropped; the next two blocks take its place
    Start,         // every source from its start; `on`: from silence (the fade from 0, the guard anew)
    FadeIn,        // the fade rises to full
    FadeOut,       // the fade falls to silence, then says so
    HoldFade,      // the fade stays where it is (an export pauses the session)
    LongFade,      // the long fade over `seconds`; `on`: down to the quiet floor, which it holds
    RiseBack,      // a long fade under way rises back to full
    Louder,        // the question was answered: `on` louder for this session
    Protection,    // the figures of the ear's estimate
    Match,         // `sound` plays instead of the mix
    MatchOff,      // `sound` no longer plays (if it still does)
    Emphasis,      // source `seconds` (-1: every one) brought forward by `emphasisDb`
  } kind = Kind::Open;
  uint32_t generation = 0;  // of the window's start or stop this belongs to
  bool on = false;
  int seconds = 0;
  double calibrationDbA = 0, limitDbA = 0;
  OwnSound* sound = nullptr;
  const std::atomic<double>* volumeDb = nullptr;  // Protection: the system volume in dB (none: full)
  double emphasisDb = 0;
};

// What happened on the sound's side, for the window.
struct RenderNews {
  enum class Kind : uint8_t {
    Opened,         // the device confirmed the open
    OpenFailed,     // the device could not be opened
    Lost,           // the device went away; the stream is closed
    Block,          // a block went to the device (`ms` its rendering took, `clipped`)
    FadedOut,       // the fade-out of `generation` reached silence
    LongFadeOver,   // the long fade reached silence, or its quiet floor
    AskLouder,      // a rise was held at the limit: `dbA` the level asked for
    Second,         // a second of sound went out: `dbA` the louder ear's level (NaN: silent)
    SoundReleased,  // `sound` is no longer rendered and may go
  } kind = Kind::Block;
  uint32_t generation = 0;
  bool clipped = false;
  double ms = 0, dbA = 0;
  OwnSound* sound = nullptr;
};

// What the sound's side measures, the newest always at hand for the window.
struct RenderReport {
  std::array<std::array<double, 2>, 2> meterDbFS{};  // [ear][0: last second, 1: last 10 seconds]
  std::array<float, 2> toneReached{}, natureReached{}, musicReached{};
  std::array<std::array<float, 2>, kNoiseCount> noiseReached{};
  float fadeFactor = 0;
  bool longRunning = false, longRising = false;
  long longFramesLeft = 0;
};

// The setting as the mixer sees it: the record and the tone generator's figures.
struct SettingImage {
  TEinstellung einstellung;
  TToneGenerator tone;
};

// Told on the sound's thread that news waits for the window; it must neither wait nor allocate.
class NewsBell {
 public:
  virtual ~NewsBell() = default;
  virtual void ring() = 0;
};

class LiveRender {
 public:
  LiveRender(const CosTable& cosTable, const SoundSlots& slots, AudioDevice& device);
  LiveRender(const LiveRender&) = delete;
  LiveRender& operator=(const LiveRender&) = delete;

  // The window's side. None of these waits, except setAway() for a block being rendered.
  void send(const RenderCommand& command) { m_commands.enqueue(command); }
  void publish(const TEinstellung& e, const TToneGenerator& tone);
  bool takeNews(RenderNews& news) { return m_news.try_dequeue(news); }
  // Rung once when news comes after the window last began to take it (set before the sound's
  // side is served).
  void setBell(NewsBell* bell) { m_bell = bell; }
  // The window begins to take the news: the next news rings again.
  void listening() { m_rung.exchange(false); }  // (an exchange: what was told before is seen)
  // News the sound's side could not hand over (the queue was full and it never allocates).
  long droppedNews() const { return m_droppedNews.load(std::memory_order_relaxed); }
  // The newest report, taken when there is one.
  bool takeReport() { return m_report.take(); }
  const RenderReport& report() const { return m_report.reading(); }
  // The sources in `mask` are not read from the next block on: returns once no block that
  // may still read them is being rendered, so a loader can write them.
  void setAway(unsigned mask);
  // The sources in `mask` come back from their starts.
  void comeBack(unsigned mask);
  // The sources in `mask` glide out to silence from the next block on; true once a block begun
  // after the first ask has found them silent, so that setAway() cuts nothing that is heard.
  bool letGo(unsigned mask);

  // The sound's side: takes the window's commands (called on its thread between blocks).
  void serve();

  // How the joins of "Immer neu" went (for the benchmark).
  const EverNew& everNew() const { return m_everNew; }

 private:
  void take(const RenderCommand& c);
  void render(OutBlock& out);
  void tell(RenderNews news);
  void guardAndAsk(OutBlock& out);
  void secondsPassed();
  void release(OwnSound* before);
  double volume() const { return m_volume ? m_volume->load(std::memory_order_relaxed) : 0.0; }

  moodycamel::ReaderWriterQueue<RenderCommand> m_commands{256};
  moodycamel::ReaderWriterQueue<RenderNews> m_news{1024};
  TripleBuffer<SettingImage> m_setting;
  TripleBuffer<RenderReport> m_report;
  std::atomic<unsigned> m_away{0}, m_fromStart{0};
  std::atomic<unsigned> m_leaving{0}, m_silentLeaving{0};  // the latter: found silent by the last block
  uint64_t m_letGoDoneAt = 0;                              // the window's: the block count that answers
  std::atomic<uint64_t> m_blocks{0};                       // odd while a block is being rendered
  std::atomic<long> m_droppedNews{0};
  NewsBell* m_bell = nullptr;
  std::atomic<bool> m_rung{false};

  // "Immer neu": the takes made beside the sound, joined on the sound's thread.
  TakeMaker m_takes;
  EverNew m_everNew{m_takes};
  // Everything below belongs to the sound's thread.
  TEinstellung m_e;
  TToneGenerator m_tone;
  MixerState m_state;
  MixInputs m_in;
  OutputStream m_stream;
  LiveFade m_fade;
  uint32_t m_generation = 0;
  bool m_fadingOut = false, m_longOverTold = false;
  int m_silentBlocks = 0;  // rendered silent since the fade-out reached silence
  EarGuard m_guard;
  EarLevelMeter m_meter;
  double m_calibrationDbA = kDefaultCalibrationDbA, m_limitDbA = kDefaultLimitDbA;
  const std::atomic<double>* m_volume = nullptr;
  bool m_louderAllowed = false, m_askingLouder = false, m_guardAsked = false;
  // The system volume of the last block sent unheld at full fade (NaN before one): where it was
  // before a rise the guard holds.
  double m_playedVolume = kNoLevel;
  // After "Leiser bleiben" to a louder system volume: the volume the sound plays as if at, at most
  // (NaN: none), and the gain that gives back the rise, as the last block ended.
  double m_quietVolume = kNoLevel, m_quietGain = 1.0;
  static constexpr double kNoLevel = std::numeric_limits<double>::quiet_NaN();
  int m_framesInSecond = 0;
  static constexpr double kGuardMarginDb = 0.2, kGlideUnderGuardDb = 0.3;
};

}  // namespace sv
