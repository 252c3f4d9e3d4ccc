#include "engine/Mixer.h"

#include <cmath>
#include <memory>

#include "engine/Fade.h"

namespace sv {

namespace {

// A gain is the on/off value times the level. Levels are 0..1 and on/off 0 or 1 by
// design; a setting file holding anything else is clamped to that so the mix stays finite.
float gain(int32_t on, float level) {
  if (on == 0 || !(level > 0.0f)) return 0.0f;
  return level > 1.0f ? 1.0f : level;
}

}  // namespace

void MixSlot(MixBlock& block, const SoundSlot& slot, float gainL, float gainR, int32_t& pos) {
  if (slot.empty()) return;
  const int32_t end = 2 * slot.frames;
  const int16_t* s = slot.samples.data();
  int32_t p = (pos >= 0 && pos < end && pos % 2 == 0) ? pos : 0;
  const long double gl = gainL, gr = gainR;
  for (int n = 0; n < kBlockValues; n += 2) {
    block[n] = static_cast<float>(block[n] + s[p] * gl);
    block[n + 1] = static_cast<float>(block[n + 1] + s[p + 1] * gr);
    p += 2;
    if (p >= end) p = 0;
  }
  pos = p;
}

void RenderSources(MixBlock& block, ToneMode mode, const MixInputs& in) {
  const TEinstellung& e = in.einstellung;
  if (in.state.match && mode == ToneMode::Live) {
    MatchTone& match = *in.state.match;
    if (!match.handingBack()) {
      match.render(block.data(), kBlockFrames, in.cosTable);
      return;
    }
    // The match is over: the mix rises over this block while the match's tone fades out.
    auto tail = std::make_unique<MixBlock>();
    match.render(tail->data(), kBlockFrames, in.cosTable);
    in.state.match = nullptr;
    RenderSources(block, mode, in);
    for (int k = 0; k < kBlockValues; ++k) {
      const float rise = static_cast<float>(RaisedCosine(k / 2, kBlockFrames));
      block[k] = block[k] * rise + (*tail)[k];
    }
    return;
  }
  in.tone.RenderTone(block.data(), kBlockValues, mode == ToneMode::Export, in.state.ToneFactor, e, in.cosTable);
  // An ear whose tone the user took out of the mix keeps its level in the setting.
  for (int side = 0; side < 2; ++side)
    if (e.tonAus(side))
      for (int k = side; k < kBlockValues; k += 2) block[k] = 0.0f;
  const bool notched = e.kerbAn() || in.state.notch.engaged();
  // Without the notch the sources add straight onto the tone, as they always have.
  if (notched && in.state.apart.empty()) in.state.apart.resize(1);
  if (notched) in.state.apart[0].fill(0.0f);
  MixBlock& sources = notched ? in.state.apart[0] : block;
  auto mix = [&sources](const SoundSlot& slot, float gl, float gr, int32_t& pos) {
    if (gl > 0.0f || gr > 0.0f) MixSlot(sources, slot, gl, gr, pos);  // silent: position stays
  };
  for (int i = 0; i < kNoiseCount; ++i)
    mix(in.slots.noise[i], gain(e.GeraeuschEin[i][0], e.GeraeuschVol[i][0]),
        gain(e.GeraeuschEin[i][1], e.GeraeuschVol[i][1]), in.state.GeraeuschPos[i]);
  mix(in.slots.nature, gain(e.NaturklangEinL, e.NaturklangVolL), gain(e.NaturklangEinR, e.NaturklangVolR),
      in.state.NaturklangPos);
  mix(in.slots.music, gain(e.MusikEinL, e.MusikVolL), gain(e.MusikEinR, e.MusikVolR), in.state.MusikPos);
  if (!notched) return;
  in.state.notch.apply(sources.data(), kBlockFrames, e.kerbAn(), e.TinnFreqL, e.TinnFreqR, e.kerbBreiteOktaven());
  for (int k = 0; k < kBlockValues; ++k) block[k] += sources[k];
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
