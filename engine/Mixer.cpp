#include "engine/Mixer.h"

#include <algorithm>
#include <cmath>

#include "core/EarFields.h"
#include "engine/Fade.h"

namespace sv {

namespace {

const SoundSlot kAway;  // what a source being replaced plays: nothing

float gain(int32_t on, float level) { return SourceGain(on, level); }

}  // namespace

// A gain is the on/off value times the level. Levels are 0..1 and on/off 0 or 1 by
// design; a setting file holding anything else is clamped to that so the mix stays finite.
float SourceGain(int32_t on, float level) {
  if (on == 0 || !(level > 0.0f)) return 0.0f;
  return level > 1.0f ? 1.0f : level;
}

void MixSlot(MixBlock& block, const SoundSlot& slot, float gainL, float gainR, int32_t& pos) {
  MixSlotGliding(block, slot, nullptr, gainL, nullptr, gainR, pos);
}

void MixSlotGliding(MixBlock& block, const SoundSlot& slot, const float* rampL, float gainL, const float* rampR,
                    float gainR, int32_t& pos, int frames) {
  if (slot.empty()) return;
  const int32_t end = 2 * slot.frames;
  const int16_t* s = slot.samples.data();
  int32_t p = (pos >= 0 && pos < end && pos % 2 == 0) ? pos : 0;
  const long double gl = gainL, gr = gainR;
  for (int n = 0; n < 2 * frames; n += 2) {
    const long double l = rampL ? rampL[n / 2] : gl, r = rampR ? rampR[n / 2] : gr;
    block[n] = static_cast<float>(block[n] + s[p] * l);
    block[n + 1] = static_cast<float>(block[n + 1] + s[p + 1] * r);
    p += 2;
    if (p >= end) p = 0;
  }
  pos = p;
}

namespace {

// The tone at the amplitudes the glide has reached: rendered at the larger of where it was and
// where it goes, then each frame scaled to its ramp. An ear that does not glide is untouched.
void RenderGlidingTone(MixBlock& block, const MixInputs& in, LevelGlide& glide, bool priming) {
  TToneGenerator& tone = in.tone;
  float* ramps[2] = {glide.left.data(), glide.right.data()};
  const float targets[2] = {tone.AmpL, tone.AmpR};
  float used[2] = {targets[0], targets[1]};
  bool gliding[2] = {false, false};
  for (int ear = 0; ear < 2; ++ear) {
    GlidingGain& g = glide.tone[static_cast<std::size_t>(ear)];
    if (priming) g.reached = targets[ear];
    used[ear] = std::max(g.reached, targets[ear]);
    gliding[ear] = glide.step(g, ear, targets[ear], ramps[ear], kBlockFrames);
  }
  tone.AmpL = used[0];
  tone.AmpR = used[1];
  tone.RenderTone(block.data(), kBlockValues, false, in.state.ToneFactor, in.einstellung, in.cosTable);
  tone.AmpL = targets[0];
  tone.AmpR = targets[1];
  for (int ear = 0; ear < 2; ++ear) {
    if (!gliding[ear] || !(used[ear] > 0.0f)) continue;
    for (int n = 0; n < kBlockFrames; ++n) block[2 * n + ear] *= ramps[ear][n] / used[ear];
  }
}

}  // namespace

void RenderSources(MixBlock& block, ToneMode mode, const MixInputs& in) {
  const TEinstellung& e = in.einstellung;
  if (in.state.match && mode == ToneMode::Live) {
    OwnSound& match = *in.state.match;
    match.takeOrders();
    if (!match.handingBack()) {
      match.render(block.data(), kBlockFrames, in.cosTable);
      return;
    }
    // The match is over: the mix rises over this block while its sound fades out.
    MixBlock& tail = in.state.apart[1];
    match.render(tail.data(), kBlockFrames, in.cosTable);
    in.state.match = nullptr;
    RenderSources(block, mode, in);
    for (int k = 0; k < kBlockValues; ++k) {
      const float rise = static_cast<float>(RaisedCosine(k / 2, kBlockFrames));
      block[k] = block[k] * rise + tail[k];
    }
    return;
  }
  LevelGlide* glide = mode == ToneMode::Live && in.state.glide.enabled ? &in.state.glide : nullptr;
  const bool priming = glide && !glide->primed;
  if (glide) {
    glide->primed = true;
    glide->held = {};
    glide->shortfallDb = {};
    glide->askedPower = glide->reachedPower = {};
    glide->left.resize(kBlockFrames);
    glide->right.resize(kBlockFrames);
    RenderGlidingTone(block, in, *glide, priming);
  } else {
    in.tone.RenderTone(block.data(), kBlockValues, true, in.state.ToneFactor, e, in.cosTable);
  }
  // An ear whose tone the user took out of the mix keeps its level in the setting.
  for (int side = 0; side < 2; ++side)
    if (e.tonAus(side))
      for (int k = side; k < kBlockValues; k += 2) block[k] = 0.0f;
  const bool notched = e.kerbAn() || in.state.notch.engaged();
  // Without the notch the sources add straight onto the tone, as they always have.
  if (notched) in.state.apart[0].fill(0.0f);
  MixBlock& sources = notched ? in.state.apart[0] : block;
  // "Immer neu": a noise's or the nature sound's frames come joined from its takes (`source`; -1
  // for the music, which always loops).
  EverNew* everNew = e.immerNeu() && in.state.everNew && in.state.everNew->allocated() ? in.state.everNew : nullptr;
  auto mix = [&sources, &e, glide, priming, everNew](int source, const SoundSlot& slot, float gl, float gr,
                                                     int32_t& pos, std::array<GlidingGain, 2>& glides) {
    int32_t joined = 0;
    auto frames = [&](int n) -> const SoundSlot& {
      return everNew && source >= 0 ? everNew->block(source, EverNewScene(source, e), slot, pos, n) : slot;
    };
    int32_t& at = everNew && source >= 0 ? joined : pos;
    if (glide) {
      if (priming) glides[0].reached = gl, glides[1].reached = gr;
      const bool left = glide->step(glides[0], 0, gl, glide->left.data(), kBlockFrames);
      const bool right = glide->step(glides[1], 1, gr, glide->right.data(), kBlockFrames);
      if (left || right) {
        // Switched off or silenced on both ears, the source stops where it fell silent and
        // resumes from there, as a source switched off at once does.
        const int n = gl > 0.0f || gr > 0.0f ? kBlockFrames : kGlideFallFrames;
        MixSlotGliding(sources, frames(n), left ? glide->left.data() : nullptr, gl,
                       right ? glide->right.data() : nullptr, gr, at, n);
        return;
      }
    }
    if (gl > 0.0f || gr > 0.0f) MixSlot(sources, frames(kBlockFrames), gl, gr, at);  // silent: position stays
  };
  LevelGlide& glides = in.state.glide;
  // The attention training's emphasis, live only (and gliding with the level); a recording or
  // a title about to be replaced glides out to silence.
  auto forward = [&in, mode](int place) {
    if (mode != ToneMode::Live) return 1.0f;
    const unsigned away = place == kNoiseCount ? kNatureAway : place == kNoiseCount + 1 ? kMusicAway : 0u;
    return (in.state.leaving & away) ? 0.0f : in.state.emphasis[static_cast<std::size_t>(place)];
  };
  for (int i = 0; i < kNoiseCount; ++i)
    mix(i, in.slots.noise[i], gain(e.GeraeuschEin[i][0], e.GeraeuschVol[i][0]) * forward(i),
        gain(e.GeraeuschEin[i][1], e.GeraeuschVol[i][1]) * forward(i), in.state.GeraeuschPos[i],
        glides.noise[static_cast<std::size_t>(i)]);
  const int naturePlace = kNoiseCount, musicPlace = kNoiseCount + 1;
  mix(kEverNewNature, (in.state.away & kNatureAway) ? kAway : in.slots.nature,
      gain(e.NaturklangEinL, e.NaturklangVolL) * forward(naturePlace),
      gain(e.NaturklangEinR, e.NaturklangVolR) * forward(naturePlace), in.state.NaturklangPos, glides.nature);
  mix(-1, (in.state.away & kMusicAway) ? kAway : in.slots.music, gain(e.MusikEinL, e.MusikVolL) * forward(musicPlace),
      gain(e.MusikEinR, e.MusikVolR) * forward(musicPlace), in.state.MusikPos, glides.music);
  if (!notched) return;
  in.state.notch.apply(sources.data(), kBlockFrames, e.kerbAn(), e.TinnFreqL, e.TinnFreqR, e.kerbBreiteOktaven());
  for (int k = 0; k < kBlockValues; ++k) block[k] += sources[k];
}

void KeepReachedLevels(TEinstellung& e, TToneGenerator& tone, MixerState& state) {
  LevelGlide& glide = state.glide;
  // A level still above what its glide reached comes down to it, by the same ratio.
  auto keep = [](float& level, float gainNow, const GlidingGain& g) {
    if (gainNow > g.reached && gainNow > 0.0f) level = static_cast<float>(double{level} * g.reached / gainNow);
  };
  float* amp[2] = {&tone.AmpL, &tone.AmpR};
  for (int ear = 0; ear < 2; ++ear) {
    const auto s = static_cast<std::size_t>(ear);
    const Ear side = ear == 0 ? Ear::Left : Ear::Right;
    if (*amp[ear] > glide.tone[s].reached) {
      keep(FieldOf(e, Field::TinnFreqVol, side), *amp[ear], glide.tone[s]);
      *amp[ear] = glide.tone[s].reached;
    }
    for (int i = 0; i < kNoiseCount; ++i) {
      const auto n = static_cast<std::size_t>(i);
      keep(e.GeraeuschVol[n][s], gain(e.GeraeuschEin[n][s], e.GeraeuschVol[n][s]), glide.noise[n][s]);
    }
    keep(FieldOf(e, Field::NaturklangVol, side),
         gain(SwitchOf(e, Switch::Naturklang, side), FieldOf(e, Field::NaturklangVol, side)), glide.nature[s]);
    keep(FieldOf(e, Field::MusikVol, side), gain(SwitchOf(e, Switch::Musik, side), FieldOf(e, Field::MusikVol, side)),
         glide.music[s]);
  }
  glide.held = {};
  glide.shortfallDb = {};
  glide.askedPower = glide.reachedPower = {};
}

bool ConvertBlock(const MixBlock& block, float fadeFactor, OutBlock& out) {
  bool clipped = false;
  for (int k = 0; k < kBlockValues; ++k) out[k] = ClipSample(fadeFactor, block[k], clipped);
  return clipped;
}

bool RenderPlaybackBlock(OutBlock& out, const MixInputs& in) {
  MixBlock block;
  RenderSources(block, ToneMode::Live, in);
  return ConvertBlock(block, in.state.FadeFactor, out);
}

}  // namespace sv

namespace sv {

bool RenderLiveBlock(OutBlock& out, const MixInputs& in, LiveFade& fade) {
  MixBlock block;
  RenderSources(block, ToneMode::Live, in);
  bool clipped = false;
  for (int n = 0; n < kBlockValues; n += 2) {
    const auto g = static_cast<float>(fade.next());
    out[n] = ClipSample(g, block[n], clipped);
    out[n + 1] = ClipSample(g, block[n + 1], clipped);
  }
  in.state.FadeFactor = fade.factor;
  return clipped;
}

}  // namespace sv
