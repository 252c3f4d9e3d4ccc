// "Immer neu": a noise or a nature scene that never repeats. Its first take is the library's own
// recording, so switching it on changes nothing until that has played once; before a take ends,
// the next take of the same scene (made from a new seed by the same model: the same spectrum and
// loudness) takes over with a long equal-power cross-fade. Each take ends at a point drawn for it,
// so the takes' lengths differ and no period shows. Takes come from a TakeSource: a worker makes
// them while live playback runs, an export makes them when it needs them. Plain C++; the block's
// path neither allocates nor waits (a take not ready yet lets the one playing go on as a loop).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/Einstellung.h"
#include "core/SoundSlots.h"

namespace sv {

// One take of a scene: a seamless loop as the library's recordings are.
struct Take {
  std::vector<int16_t> samples;  // interleaved stereo
  int32_t frames = 0;
  int32_t joinAt = 0;  // the frame at which the cross-fade to the next take begins
  int scene = -1;      // what it is a take of, and which
  uint32_t number = 0;
};

// The sources that can be ever new: the twelve noises, then the nature sound.
inline constexpr int kEverNewSources = kNoiseCount + 1;
inline constexpr int kEverNewNature = kNoiseCount;
inline constexpr int32_t kEverNewCrossFrames = 8 * 44100;  // the cross-fade: eight seconds

// What a scene is: a noise (0-11) or a nature scene (100 + its number).
inline int EverNewScene(int source, const TEinstellung& e) {
  return source < kNoiseCount ? source : 100 + e.NaturklangNr;
}

// Where the takes come from. Called on the thread that renders; neither call may wait.
class TakeSource {
 public:
  virtual ~TakeSource() = default;
  // Take `number` (1 the first made one) of `scene` for `source` is wanted soon.
  virtual void prepare(int source, int scene, uint32_t number) = 0;
  // That take when it is ready, else nullptr (asked again at the next block).
  virtual Take* ready(int source, int scene, uint32_t number) = 0;
  // A take that is no longer played goes back to be freed where freeing may wait.
  virtual void giveBack(Take* take) = 0;
  // The frames a join of `scene` begins on a whole number of (its tones' common period, 1 for
  // any frame): takes whose tones start in step join without the tones cancelling.
  virtual int32_t joinGrid(int /*scene*/) { return 1; }
};

// Where the join between two takes begins in a take of `frames` frames, from a random value in
// [0, 1): between its middle and the cross-fade's length before its end, so a take plays half
// its length at the least and ends before it would loop; on a whole number of `grid` frames (the
// latest before the end's cross-fade when none lies in that span).
int32_t JoinPoint(int32_t frames, double random, int32_t grid = 1);

class EverNew {
 public:
  explicit EverNew(TakeSource& source);
  ~EverNew();
  EverNew(const EverNew&) = delete;
  EverNew& operator=(const EverNew&) = delete;

  // The blocks' room, made where making it may wait (the window's side, before the setting that
  // asks for "Immer neu" is handed over; an export's start). Until then the sources loop.
  void allocate();
  bool allocated() const { return m_allocated.load(std::memory_order_acquire); }
  // The next `frames` frames of `source` (its library recording `recording`, first played from
  // `recordingPos`, the index of a 16-bit value as the mixer keeps it), as a slot of exactly that
  // many frames; the recording's position follows while it plays.
  const SoundSlot& block(int source, int scene, const SoundSlot& recording, int32_t& recordingPos, int frames);
  // Every source from its recording's start again (a new start; another recording loaded).
  void reset(int source);
  void resetAll();

  // How the joins went (read from any thread, for the benchmark): the joins begun, and those of
  // them whose take was not there at the point the join was due (the take playing went on as a
  // loop until it was).
  long joins() const { return m_joins.load(std::memory_order_relaxed); }
  long lateJoins() const { return m_late.load(std::memory_order_relaxed); }

 private:
  struct Track {
    int scene = -1;
    Take* current = nullptr;  // nullptr: the library's recording
    int32_t pos = 0;          // the frame of the current take
    Take* next = nullptr;     // joining in while crossLeft > 0
    int32_t nextPos = 0;
    int32_t crossLeft = 0;
    double alike = 0;     // how alike the two takes are in the cross-fade (their correlation, 0 to 1)
    uint32_t number = 0;  // of the current take (0: the recording)
    bool asked = false;   // the next take was asked for
    bool late = false;    // the join was due and the take not there
    int32_t grid = 1;     // a join begins on a whole number of these frames
    SoundSlot out;
  };
  void begin(Track& t, int source);
  TakeSource& m_source;
  std::array<Track, kEverNewSources> m_tracks;
  std::atomic<bool> m_allocated{false};
  std::atomic<long> m_joins{0}, m_late{0};
};

}  // namespace sv
