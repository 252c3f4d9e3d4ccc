#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Einstellung.h"
#include "core/SoundSlots.h"
#include "engine/EverNew.h"
#include "engine/Fade.h"
#include "engine/LevelGlide.h"
#include "engine/MatchTone.h"
#include "engine/Notch.h"
#include "engine/ToneGenerator.h"

namespace sv {

inline constexpr int kBlockFrames = 8192;
inline constexpr int kBlockValues = 2 * kBlockFrames;  // 16384
using MixBlock = std::array<float, kBlockValues>;
using OutBlock = std::array<int16_t, kBlockValues>;
static_assert(kBlockFrames == kNotchBlockFrames, "the notch's buffers are made for the mixer's blocks");

enum class ToneMode { Live, Export };

// The sources a loader replaces while live playback runs.
enum SourceAway : unsigned { kNatureAway = 1u << 0, kMusicAway = 1u << 1 };

// Play positions (index of the next 16-bit value, always even) and the two factors,
// shared by live playback and the export.
struct MixerState {
  std::array<int32_t, kNoisePlaces> GeraeuschPos{};
  int32_t NaturklangPos = 0;
  int32_t MusikPos = 0;
  float FadeFactor = 0.0f;
  float ToneFactor = 1.0f;
  NotchState notch;  // the notch filters' memory from block to block
  // Made with the state, so no block allocates one: the notched path's sources, and the mix's
  // rise under the match's last tone.
  std::vector<MixBlock> apart = std::vector<MixBlock>(2);
  OwnSound* match = nullptr;  // while a guided match or the calibration runs, live playback plays only it
  LevelGlide glide;           // live playback's level glides
  // Sources a loader is writing while live playback runs: not read, their positions stay.
  unsigned away = 0;
  // Live only: sources about to be replaced, gliding out to silence first, so that taking them
  // away makes no step.
  unsigned leaving = 0;
  // Where the noises and the nature sound come from while the setting asks for "Immer neu"
  // (none: they loop as always).
  EverNew* everNew = nullptr;
  // Live only: each source's level brought forward or back by the course's attention training
  // (noises 0..11, the nature sound, the music); 1 leaves every sample as it was.
  static constexpr int kEmphasisPlaces = kNoiseCount + 2;
  std::array<float, kEmphasisPlaces> emphasis = [] {
    std::array<float, kEmphasisPlaces> ones{};
    ones.fill(1.0f);
    return ones;
  }();

  // Every source from its start; the notch starts from silence with them.
  void resetPositions() {
    if (everNew) everNew->resetAll();
    GeraeuschPos.fill(0);
    NaturklangPos = 0;
    MusikPos = 0;
    notch.reset();
    match = nullptr;       // a match that ended silent gives way to what starts now
    glide.primed = false;  // a new start plays the setting's levels at once (under its fade-in)
  }
};

// Everything a block is rendered from.
struct MixInputs {
  const TEinstellung& einstellung;
  TToneGenerator& tone;
  const CosTable& cosTable;
  const SoundSlots& slots;
  MixerState& state;
};

// A source's gain on one ear: its on/off value times its level, clamped to 0..1 (0 when off).
float SourceGain(int32_t on, float level);

// Adds one looped slot to the block with the given gains; an empty slot adds nothing
// and is not read. A position outside the slot (after a refill with a shorter sound)
// starts again at 0.
void MixSlot(MixBlock& block, const SoundSlot& slot, float gainL, float gainR, int32_t& pos);
// The same with a gain per frame on an ear whose `ramp` is given (the other ear's gain stands),
// over the block's first `frames` frames.
void MixSlotGliding(MixBlock& block, const SoundSlot& slot, const float* rampL, float gainL, const float* rampR,
                    float gainR, int32_t& pos, int frames = kBlockFrames);

// The tone (overwriting the block), noises 0..11, the nature sound and the music. With the
// notch on (or fading out), the sources are summed apart, notched per ear and then added
// to the tone, which is never notched. Live, a level that changed glides to its new value.
void RenderSources(MixBlock& block, ToneMode mode, const MixInputs& in);

// FadeFactor, clipping to +-32767 and truncation to 16 bit; true when anything clipped.
bool ConvertBlock(const MixBlock& block, float fadeFactor, OutBlock& out);

// The levels the glides were held at by the loudness limit become the setting's: each held
// source's level (and the tone's amplitude) is scaled down to what the sound has reached.
void KeepReachedLevels(TEinstellung& e, TToneGenerator& tone, MixerState& state);

// One live block: RenderSources (live) then ConvertBlock. Returns the clipping report.
bool RenderPlaybackBlock(OutBlock& out, const MixInputs& in);
// One live block with its fades moved on every frame (FadeFactor follows); the clipping report.
bool RenderLiveBlock(OutBlock& out, const MixInputs& in, LiveFade& fade);

// The clipping rule shared by playback and export: x = factor * v as a float, limited to
// +-32767; sets `clipped` when a limit was applied.
inline int16_t ClipSample(float factor, float v, bool& clipped) {
  float x = factor * v;
  if (x > 32767.0f) {
    x = 32767.0f;
    clipped = true;
  } else if (x < -32767.0f) {
    x = -32767.0f;
    clipped = true;
  }
  return static_cast<int16_t>(x);
}

}  // namespace sv
