#include "playback/LiveRender.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

#include "core/Wav.h"

namespace sv {

LiveRender::LiveRender(const CosTable& cosTable, const SoundSlots& slots, AudioDevice& device)
    : m_takes(std::random_device{}()),
      m_in{m_e, m_tone, cosTable, slots, m_state},
      m_stream(
          device, [this](OutBlock& out) { render(out); }, [this] { tell({RenderNews::Kind::OpenFailed}); },
          [this] {
            // Playback has stopped with its stream: no fade runs on for it.
            m_fade = {};
            m_fadingOut = false;
            tell({RenderNews::Kind::Lost});
          },
          [this] { tell({RenderNews::Kind::Opened}); }) {
  m_state.ToneFactor = 1.0f;
  m_state.everNew = &m_everNew;
}

void LiveRender::publish(const TEinstellung& e, const TToneGenerator& tone) {
  if (e.immerNeu()) m_everNew.allocate();  // before the setting that asks for it is handed over
  SettingImage& image = m_setting.writing();
  image.einstellung = e;
  image.tone = tone;
  m_setting.publish();
}

void LiveRender::setAway(unsigned mask) {
  m_away.fetch_or(mask);
  // A block that began before the mask was set may still read the sources: wait for its end
  // (a block takes milliseconds to render). Blocks begun after it see the mask.
  const uint64_t now = m_blocks.load();
  if (now % 2 == 0) return;
  while (m_blocks.load() == now) std::this_thread::yield();
}

void LiveRender::comeBack(unsigned mask) {
  // The positions go back to the start before the sources are read again.
  m_fromStart.fetch_or(mask);
  m_away.fetch_and(~mask);
  m_leaving.fetch_and(~mask);
}

bool LiveRender::letGo(unsigned mask) {
  const uint64_t blocks = m_blocks.load();
  if ((m_leaving.fetch_or(mask) & mask) != mask) {
    // Asked now: only a block that begins after this one has been seen can answer (a block being
    // rendered began before the ask; the count is odd while it is).
    m_letGoDoneAt = blocks + (blocks % 2 == 0 ? 2 : 3);
    return false;
  }
  return m_blocks.load() >= m_letGoDoneAt && (m_silentLeaving.load() & mask) == mask;
}

void LiveRender::serve() {
  RenderCommand c;
  while (m_commands.try_dequeue(c)) take(c);
}

void LiveRender::take(const RenderCommand& c) {
  using K = RenderCommand::Kind;
  switch (c.kind) {
    case K::Open:
      m_stream.KnopfTestInitDAClick();
      return;
    case K::Pause:
      if ((m_stream.OutPaused == 1) != c.on) m_stream.KnopfTestDAPauseClick();
      return;
    case K::ClearBuffers:
      m_stream.ClearOutBuffers();
      return;
    case K::Start: {
      m_generation = c.generation;
      OwnSound* before = m_state.match;
      m_state.resetPositions();
      release(before);
      m_meter.reset();
      m_framesInSecond = 0;
      m_louderAllowed = m_askingLouder = m_guardAsked = false;
      m_playedVolume = m_quietVolume = kNoLevel;
      m_quietGain = 1.0;
      m_fade.longRunning = m_fade.longRising = false;
      m_fade.longGain = 1.0;
      m_longOverTold = false;
      m_fadingOut = false;
      if (c.on) {
        m_guard.reset();  // a sound that goes on keeps its guard: a new start cannot jump past it
        m_fade.factor = 0.0f;
        m_state.ToneFactor = 1.0f;
      }
      m_fade.heading = 1;
      return;
    }
    case K::FadeIn:
      m_fade.heading = 1;
      m_fadingOut = false;
      return;
    case K::FadeOut:
      m_generation = c.generation;
      m_fade.heading = -1;
      m_fadingOut = true;
      m_silentBlocks = 0;
      return;
    case K::HoldFade:
      m_generation = c.generation;
      m_fade.heading = 0;
      m_fadingOut = false;
      return;
    case K::LongFade:
      m_fade.beginLong(c.seconds, c.on ? LiveFade::kQuietFloorDb : LiveFade::kLongDepthDb, c.on);
      m_longOverTold = false;
      return;
    case K::RiseBack:
      if (m_fade.longRunning) m_fade.longRising = true;
      return;
    case K::Louder:
      m_askingLouder = false;
      m_louderAllowed = c.on;
      // "Leiser bleiben" to a rise the guard held plays on as if the system volume were still
      // where it was before (a rise of the sound itself stays held at the limit).
      if (!c.on && m_guardAsked) m_quietVolume = m_playedVolume;
      return;
    case K::Protection:
      m_calibrationDbA = c.calibrationDbA;
      m_limitDbA = c.limitDbA;
      m_volume = c.volumeDb;
      return;
    case K::Match:
      m_state.match = c.sound;
      return;
    case K::Emphasis: {
      const auto gain = static_cast<float>(std::pow(10.0, c.emphasisDb / 20.0));
      for (int place = 0; place < MixerState::kEmphasisPlaces; ++place)
        if (c.seconds < 0 || c.seconds == place) m_state.emphasis[static_cast<std::size_t>(place)] = gain;
      return;
    }
    case K::MatchOff:
      if (m_state.match == c.sound) {
        m_state.match = nullptr;
        release(c.sound);
      }
      return;
  }
}

void LiveRender::release(OwnSound* before) {
  if (before && m_state.match != before) tell({RenderNews::Kind::SoundReleased, 0, false, 0, 0, before});
}

void LiveRender::tell(RenderNews news) {
  news.generation = m_generation;
  // Never a new block of the queue on this thread: news that finds it full is counted, not kept.
  if (!m_news.try_enqueue(news)) m_droppedNews.fetch_add(1, std::memory_order_relaxed);
  if (m_bell && !m_rung.exchange(true)) m_bell->ring();
}

void LiveRender::render(OutBlock& out) {
  const auto t0 = std::chrono::steady_clock::now();
  m_blocks.fetch_add(1);  // odd: a block is being rendered
  m_state.away = m_away.load();
  m_state.leaving = m_leaving.load();
  const unsigned fromStart = m_fromStart.exchange(0);
  // A recording or a title that comes back (another one loaded while sound plays) rises from
  // silence as a level glides, rather than entering at its full level.
  if (fromStart & kNatureAway) m_state.NaturklangPos = 0, m_state.glide.nature = {}, m_everNew.reset(kEverNewNature);
  if (fromStart & kMusicAway) m_state.MusikPos = 0, m_state.glide.music = {};
  if (m_setting.take()) {
    // The setting's figures; the tone's phases run on.
    const SettingImage& image = m_setting.reading();
    m_e = image.einstellung;
    TToneGenerator t = image.tone;
    t.PhaseL = m_tone.PhaseL, t.PhaseR = m_tone.PhaseR;
    t.VibPhaseL = m_tone.VibPhaseL, t.VibPhaseR = m_tone.VibPhaseR;
    t.TremPhaseL = m_tone.TremPhaseL, t.TremPhaseR = m_tone.TremPhaseR;
    m_tone = t;
  }
  // How far each ear may still rise before the estimate reaches the limit, from the last block.
  // A glide stops a little under where the guard begins, so that the guard stays idle while the
  // glide holds, and "Lauter" lets one thing rise, not two.
  LevelGlide& glide = m_state.glide;
  const double limitDbFS = m_limitDbA - kGuardMarginDb - kGlideUnderGuardDb - m_calibrationDbA - volume();
  // (The sound as it came, before the guard, so that a rise the guard holds does not creep on; over
  // the last 20 ms, where a rising ramp's average lags its end by a fifth of a dB.)
  for (int ear = 0; ear < 2; ++ear)
    glide.riseBudgetDb[static_cast<std::size_t>(ear)] =
        m_louderAllowed ? LevelGlide::kNoBudgetLimit : limitDbFS - m_guard.recentLevel(ear, 2);
  OwnSound* matchBefore = m_state.match;
  const bool clipped = RenderLiveBlock(out, m_in, m_fade);
  // What glides out and has fallen silent on both ears can be taken away now.
  auto silent = [](const std::array<GlidingGain, 2>& g) { return g[0].reached <= 0.0f && g[1].reached <= 0.0f; };
  m_silentLeaving.store(((m_state.leaving & kNatureAway) && silent(glide.nature) ? kNatureAway : 0u) |
                        ((m_state.leaving & kMusicAway) && silent(glide.music) ? kMusicAway : 0u));
  release(matchBefore);
  guardAndAsk(out);
  m_blocks.fetch_add(1);  // even: the sources are free again
  if (m_fade.longOver() && !m_longOverTold) {
    m_longOverTold = true;
    tell({RenderNews::Kind::LongFadeOver});
  }
  // Silent now; the blocks queued before this one still hold the fade's end. Only once they have
  // been played is the fade-out over, so a pause or a close after it cuts nothing that is heard.
  if (m_fadingOut && m_fade.factor <= 0.0f && ++m_silentBlocks > kBlocksQueued) {
    m_fadingOut = false;
    tell({RenderNews::Kind::FadedOut});
  }
  secondsPassed();
  RenderReport& r = m_report.writing();
  for (int ear = 0; ear < 2; ++ear) {
    const auto e = static_cast<std::size_t>(ear);
    r.meterDbFS[e] = {m_meter.level(ear, 1), m_meter.level(ear, 10)};
    r.toneReached[e] = glide.tone[e].reached;
    r.natureReached[e] = glide.nature[e].reached;
    r.musicReached[e] = glide.music[e].reached;
    for (std::size_t n = 0; n < r.noiseReached.size(); ++n) r.noiseReached[n][e] = glide.noise[n][e].reached;
  }
  r.fadeFactor = m_fade.factor;
  r.longRunning = m_fade.longRunning;
  r.longRising = m_fade.longRising;
  r.longFramesLeft = m_fade.longFramesLeft;
  m_report.publish();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  tell({RenderNews::Kind::Block, 0, clipped, ms});
}

void LiveRender::guardAndAsk(OutBlock& out) {
  LevelGlide& glide = m_state.glide;
  const double vol = volume();
  // Whatever made it louder, the block that is sent stays at the limit (after "Lauter", at the
  // ceiling no answer passes), a little under it so that the estimate shown never reads above.
  const double guardDbA = (m_louderAllowed ? kCeilingDbA : m_limitDbA) - kGuardMarginDb;
  // After "Leiser bleiben" to a louder system volume, the stream gives back what it rose by
  // (moved over the block from the last block's gain).
  const bool measured = m_state.match && m_state.match->measured();
  const double quiet =
      std::isnan(m_quietVolume) || measured ? 1.0 : std::min(1.0, std::pow(10.0, (m_quietVolume - vol) / 20.0));
  if (quiet != 1.0 || m_quietGain != 1.0) {
    for (int i = 0; i < kBlockFrames; ++i) {
      const double g = m_quietGain + (quiet - m_quietGain) * (i + 1) / kBlockFrames;
      for (int e = 0; e < 2; ++e) out[2 * i + e] = static_cast<int16_t>(std::lround(out[2 * i + e] * g));
    }
    m_quietGain = quiet;
  }
  // (The level calibration's noise is measured at the ear as it is: never guarded.)
  if (!measured) m_guard.process(out.data(), kBlockFrames, guardDbA - m_calibrationDbA - vol);
  m_meter.add(out.data(), kBlockFrames);
  if (!m_guard.held() && m_fade.factor >= 1.0f) m_playedVolume = vol;
  if (m_louderAllowed || m_askingLouder) return;
  if (glide.held[0] || glide.held[1]) {
    // A rise held by its glide: the level the setting asks for, from what each held ear's
    // sources reach and are asked for (as if they were of one loudness; exact for one source).
    double predicted = -1e9;
    for (int ear = 0; ear < 2; ++ear) {
      const auto e = static_cast<std::size_t>(ear);
      if (glide.held[e])
        predicted = std::max(
            predicted, EstimatedEarLevel(m_guard.recentLevel(ear) + glide.askedRiseDb(ear), vol, m_calibrationDbA));
    }
    m_askingLouder = m_guardAsked = true;
    tell({RenderNews::Kind::AskLouder, 0, false, 0, predicted});
  } else if (!m_guardAsked && m_guard.held() && m_fade.factor >= 1.0f) {
    // Held by the guard once a start's fade-in is over: asked once a session when what comes asks
    // for more than the limit over a second, not for a passing peak. The figure is the level that
    // would play at the louder ear: where the system volume rose, the last second as it came at the
    // new volume (the stream itself did not change, and one block of a sound that swells reads
    // louder than it plays); otherwise this block as it came, which a rise of the sound reaches
    // before the second's average does.
    double second = -1e9, block = -1e9;
    for (int ear = 0; ear < 2; ++ear) {
      second = std::max(second, m_guard.askedLevel(ear));
      block = std::max(block, m_guard.blockLevel(ear));
    }
    if (EstimatedEarLevel(second, vol, m_calibrationDbA) > m_limitDbA + EarGuard::kHeldDb) {
      m_askingLouder = m_guardAsked = true;
      const bool volumeRose = vol > m_playedVolume + EarGuard::kHeldDb;  // false while NaN
      tell({RenderNews::Kind::AskLouder, 0, false, 0,
            EstimatedEarLevel(volumeRose ? second : block, vol, m_calibrationDbA)});
    }
  }
}

void LiveRender::secondsPassed() {
  m_framesInSecond += kBlockFrames;
  for (; m_framesInSecond >= kSampleRate; m_framesInSecond -= kSampleRate) {
    double louder = std::numeric_limits<double>::quiet_NaN();
    for (int ear = 0; ear < 2; ++ear) {
      const double level = m_meter.level(ear, 1);
      if (level <= kSilenceDbFS) continue;
      const double dbA = EstimatedEarLevel(level, volume(), m_calibrationDbA);
      if (std::isnan(louder) || dbA > louder) louder = dbA;
    }
    tell({RenderNews::Kind::Second, 0, false, 0, louder});
  }
}

}  // namespace sv
