#include "engine/EverNew.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {

// One frame of a loop, wrapping at its end.
inline void Frame(const int16_t* samples, int32_t frames, int32_t& pos, float& l, float& r) {
  if (pos >= frames) pos = 0;
  l = samples[2 * pos];
  r = samples[2 * pos + 1];
  ++pos;
}

// The correlation of the next `count` frames of two loops from their positions (every fourth
// frame is enough for a figure that only shapes the cross-fade), 0 when they are unrelated or
// opposed: tones in step make it near their share of the sound's power.
double Alike(const int16_t* a, int32_t aFrames, int32_t aPos, const int16_t* b, int32_t bFrames, int32_t bPos,
             int32_t count) {
  double ab = 0, aa = 0, bb = 0;
  aPos %= aFrames;
  bPos %= bFrames;
  for (int32_t k = 0; k < count; k += 4) {
    const std::size_t i = 2 * static_cast<std::size_t>(aPos), j = 2 * static_cast<std::size_t>(bPos);
    if ((aPos += 4) >= aFrames) aPos %= aFrames;  // no division but where a loop wraps
    if ((bPos += 4) >= bFrames) bPos %= bFrames;
    for (std::size_t c = 0; c < 2; ++c) {
      ab += static_cast<double>(a[i + c]) * b[j + c];
      aa += static_cast<double>(a[i + c]) * a[i + c];
      bb += static_cast<double>(b[j + c]) * b[j + c];
    }
  }
  return aa > 0 && bb > 0 ? std::clamp(ab / std::sqrt(aa * bb), 0.0, 1.0) : 0.0;
}

// The cross-fade's gains turn by this angle a frame (a quarter turn over the cross-fade).
const double kTurnCos = std::cos(M_PI / 2 / kEverNewCrossFrames), kTurnSin = std::sin(M_PI / 2 / kEverNewCrossFrames);

inline int16_t Sample(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0))); }

}  // namespace

int32_t JoinPoint(int32_t frames, double random, int32_t grid) {
  grid = std::max<int32_t>(1, grid);
  const int32_t latest = std::max<int32_t>(1, frames - kEverNewCrossFrames);
  const int32_t earliest = std::min(latest, frames / 2);
  if (grid == 1) return earliest + static_cast<int32_t>(random * (latest - earliest));
  // The whole numbers of the grid in [earliest, latest], one drawn of them.
  const int32_t first = (earliest + grid - 1) / grid, last = latest / grid;
  if (last < first) return last * grid;
  return (first + std::min(last - first, static_cast<int32_t>(random * (last - first + 1)))) * grid;
}

EverNew::EverNew(TakeSource& source) : m_source(source) {}

void EverNew::allocate() {
  // Made once: no block allocates.
  if (allocated()) return;
  for (Track& t : m_tracks) {
    t.out.samples.assign(2 * 8192, 0);
    t.out.frames = 8192;
  }
  m_allocated.store(true, std::memory_order_release);
}

EverNew::~EverNew() {
  for (int s = 0; s < kEverNewSources; ++s) reset(s);
}

void EverNew::reset(int source) {
  Track& t = m_tracks[static_cast<std::size_t>(source)];
  if (t.current) m_source.giveBack(t.current);
  if (t.next) m_source.giveBack(t.next);
  t.current = t.next = nullptr;
  t.scene = -1;
  t.crossLeft = 0;
  t.number = 0;
  t.asked = false;
  t.late = false;
}

void EverNew::resetAll() {
  for (int s = 0; s < kEverNewSources; ++s) reset(s);
}

void EverNew::begin(Track& t, int source) {
  t.asked = true;
  m_source.prepare(source, t.scene, t.number + 1);
}

const SoundSlot& EverNew::block(int source, int scene, const SoundSlot& recording, int32_t& recordingPos, int frames) {
  Track& t = m_tracks[static_cast<std::size_t>(source)];
  if (t.scene != scene) {
    // Another scene (or the first block): its recording first, from where the mixer stands.
    reset(source);
    t.scene = scene;
    t.grid = std::max<int32_t>(1, m_source.joinGrid(scene));
    t.pos = recordingPos / 2;
  }
  frames = std::clamp(frames, 0, static_cast<int>(t.out.samples.size() / 2));
  t.out.frames = frames;
  int16_t* out = t.out.samples.data();
  if (recording.empty()) {
    // No recording (no library): nothing plays, as without "Immer neu".
    std::fill(out, out + 2 * frames, int16_t{0});
    return t.out;
  }
  if (!t.asked) begin(t, source);
  const int16_t* now = t.current ? t.current->samples.data() : recording.samples.data();
  int32_t nowFrames = t.current ? t.current->frames : recording.frames;
  // The recording plays once whole before the first join.
  const int32_t recordingJoin = std::max<int32_t>(0, recording.frames - kEverNewCrossFrames);
  int32_t joinAt = t.current ? t.current->joinAt : recordingJoin - recordingJoin % t.grid;
  double fadeOut = 0, fadeIn = 0;  // cos and sin of the cross-fade's angle, turned frame by frame
  bool fading = false;
  for (int n = 0; n < frames; ++n) {
    // The join begins once the take playing has reached its point and the next is there (a take
    // late for it waits for the next step of the grid).
    if (t.crossLeft == 0 && t.pos >= joinAt && (t.pos - joinAt) % t.grid == 0 && !t.next) {
      if (Take* next = m_source.ready(source, scene, t.number + 1)) {
        m_joins.fetch_add(1, std::memory_order_relaxed);
        t.late = false;
        t.next = next;
        t.nextPos = 0;
        t.crossLeft = kEverNewCrossFrames;
        if (nowFrames > 0 && next->frames > 0)
          t.alike = Alike(now, nowFrames, t.pos, next->samples.data(), next->frames, 0, kEverNewCrossFrames);
      } else if (!t.late) {
        t.late = true;
        m_late.fetch_add(1, std::memory_order_relaxed);
      }
    }
    float l = 0, r = 0;
    if (nowFrames > 0) Frame(now, nowFrames, t.pos, l, r);
    if (t.crossLeft > 0) {
      // Equal power for unrelated noise, whose powers add; tones in step add as amplitudes, so the
      // gains are brought down by what the two have in common (the power of a sum of parts
      // correlated `alike` is out^2 + in^2 + 2 alike out in).
      if (!fading) {  // set right once a block, turned between
        const double x = static_cast<double>(kEverNewCrossFrames - t.crossLeft) / kEverNewCrossFrames;
        fadeOut = std::cos(x * M_PI / 2), fadeIn = std::sin(x * M_PI / 2), fading = true;
      }
      const double c = fadeOut, s = fadeIn;
      const double k = t.alike > 0 ? 1 / std::sqrt(1 + 2 * t.alike * c * s) : 1.0;
      const double out_ = k * c, in = k * s;
      fadeOut = c * kTurnCos - s * kTurnSin;
      fadeIn = s * kTurnCos + c * kTurnSin;
      float nl = 0, nr = 0;
      Frame(t.next->samples.data(), t.next->frames, t.nextPos, nl, nr);
      out[2 * n] = Sample(out_ * l + in * nl);
      out[2 * n + 1] = Sample(out_ * r + in * nr);
      if (--t.crossLeft == 0) {
        fading = false;
        // The next take plays on alone; the one before goes back, and the one after is asked for.
        if (t.current) m_source.giveBack(t.current);
        t.current = t.next;
        t.next = nullptr;
        t.pos = t.nextPos;
        ++t.number;
        now = t.current->samples.data();
        nowFrames = t.current->frames;
        joinAt = t.current->joinAt;
        begin(t, source);
      }
    } else {
      out[2 * n] = static_cast<int16_t>(l);
      out[2 * n + 1] = static_cast<int16_t>(r);
    }
  }
  // While the recording plays, the mixer's position follows it.
  if (!t.current) recordingPos = 2 * (t.pos >= recording.frames ? 0 : t.pos);
  return t.out;
}

}  // namespace sv
