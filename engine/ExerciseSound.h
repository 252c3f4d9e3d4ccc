// The course's exercises in sound, played live instead of the mix as the guided match's tones
// are (so the ear's guard, the fades and a session's fading out first all apply): the breathing
// exercise's surf that swells on the in-breath and ebbs on the out-breath, the relaxations' quiet
// bed with a soft chime at each new step and the rapid relaxation's cue, and the quiet (or silent)
// bed of listening to the tinnitus. Made from fixed seeds, so the same on every computer.
#pragma once

#include <cstdint>

#include "core/Einstellung.h"
#include "engine/MatchTone.h"
#include "engine/PinkFilter.h"

namespace sv {

// The breath at `seconds` from the start at `perMinute` breaths a minute (4-8; 0.4 of each
// breath in, 0.6 out): 0 at the end of an out-breath, 1 at the top of an in-breath, a raised
// cosine between.
double BreathEnvelope(double seconds, double perMinute);
bool Inhaling(double seconds, double perMinute);
inline constexpr double kMinBreaths = 4, kMaxBreaths = 8, kDefaultBreaths = 6;
inline constexpr double kInBreathShare = 0.4;

// The exercise's level from the user's setting: the level of the loudest source playing (noise,
// nature sound or music, either ear); one half when none plays.
float ExerciseLevel(const TEinstellung& e);

class ExerciseSound : public OwnSound {
 public:
  enum class Bed {
    Silent,  // nothing but the chimes (listening to the tinnitus in silence)
    Quiet,   // the bed 20 dB under a relaxation's (listening with a very quiet bed)
    Surf,    // the relaxations' quiet bed of distant surf
    Breath,  // the breathing exercise: surf whose level and brightness follow the breath
  };
  struct Choice {
    Bed bed = Bed::Surf;
    double breathsPerMinute = kDefaultBreaths;
    float level = 0.5f;  // ExerciseLevel()
  };
  // At the top of an in-breath at level 1, the breathing surf's RMS in dBFS; the bed's.
  static constexpr double kBreathPeakDbFS = -20.0, kBreathFloorDb = -18.0, kSurfDbFS = -32.0;
  static constexpr double kQuietBedDb = -20.0, kChimeDbFS = -24.0, kEdgeSeconds = 0.5;

  explicit ExerciseSound(Choice choice);
  const Choice& choice() const { return m_choice; }
  // The window's orders: a soft chime (a new step begins), the cue of the rapid relaxation.
  void chime() { give({Order::Cue, 0}); }
  void cue() { give({Order::Cue, 1}); }

 private:
  void take(const Order& order) override;
  void play(float* block, int frames, const CosTable& table) override;
  bool sounding() const override { return m_target > 0.0; }
  double noise(int side);
  double bell(long frame) const;

  Choice m_choice;
  uint32_t m_seed[2] = {0x9E3779B9u, 0x7F4A7C15u};
  PinkFilter m_pink[2];
  double m_low[2][2] = {};  // two one-pole low-passes per side
  long m_frame = 0;         // played since the start
  double m_gain = 0, m_target = 1;
  // The bells under way: when each began and its pitch.
  struct Ring {
    long start = -1;
    double hz = 0;
  };
  Ring m_rings[4];
  int m_nextRing = 0;
};

}  // namespace sv
