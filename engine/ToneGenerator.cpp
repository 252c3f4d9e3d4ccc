#include "engine/ToneGenerator.h"

#include <cmath>

namespace sv {

namespace {

using ext = long double;  // the 80-bit extended format on x86-64

constexpr double kAngular = 6.28318;   // every phase increment: f * 6.28318 / 44100
constexpr double kWrap = 6.283185307;  // phase wrap bound and the amount subtracted
constexpr float kRate = 44100.0f;
// 1000 times a float phase is exact in double, so the index truncates as in extended.
constexpr double kIndexFactor = 1000.0;
constexpr float kOutputScale = 32767.0f;

// A setting file may hold anything. Increments are kept finite and within [0, kAngular]
// (44100 Hz before the multiplier, far above the 22000 Hz the pages allow), which keeps
// every modulator phase within [0, kWrap] when it is read, so the table index stays
// within 0..6283. Values inside the documented ranges pass unchanged.
float safeIncrement(ext inc) {
  const auto f = static_cast<float>(inc);
  if (!(f > 0.0f)) return 0.0f;  // also NaN
  return f > static_cast<float>(kAngular) ? static_cast<float>(kAngular) : f;
}

// Levels and depths are 0..1 by design; anything else (NaN, negative, huge) is clamped.
float unit(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

float increment(float frequency) { return safeIncrement(ext{frequency} * ext{kAngular} / ext{kRate}); }

float wrapped(float phase) { return phase > kWrap ? static_cast<float>(ext{phase} - ext{kWrap}) : phase; }

struct EarRefs {
  float &phase, &phaseInc, &amp, &vibPhase, &vibInc, &tremPhase, &tremInc;
};

EarRefs refs(TToneGenerator& g, Ear ear) {
  if (ear == Ear::Left) return {g.PhaseL, g.PhaseIncL, g.AmpL, g.VibPhaseL, g.VibIncL, g.TremPhaseL, g.TremIncL};
  return {g.PhaseR, g.PhaseIncR, g.AmpR, g.VibPhaseR, g.VibIncR, g.TremPhaseR, g.TremIncR};
}

struct EarSetting {
  float freq, vol, vibDepth, tremDepth, vibFreq, tremFreq;
  int32_t factor;
};

EarSetting setting(const TEinstellung& e, Ear ear) {
  if (ear == Ear::Left)
    return {e.TinnFreqL, e.TinnFreqVolL, e.VibratoStaerkeL, e.TremoloStaerkeL, e.VibFreqL, e.TremFreqL, e.FreqFaktorL};
  return {e.TinnFreqR, e.TinnFreqVolR, e.VibratoStaerkeR, e.TremoloStaerkeR, e.VibFreqR, e.TremFreqR, e.FreqFaktorR};
}

}  // namespace

void BuildCosTable(CosTable& table) {
  for (int i = 0; i < kCosTableSize; ++i) {
    const float a = static_cast<float>(i) * 0.001f;
    table[i] = static_cast<float>(std::cos(static_cast<double>(a)));
  }
}

void TToneGenerator::DeriveFromSetting(const TEinstellung& e) {
  for (Ear ear : {Ear::Left, Ear::Right}) {
    const EarSetting s = setting(e, ear);
    EarRefs g = refs(*this, ear);
    g.phaseInc = safeIncrement(ext{s.freq} * ext{kAngular} * ext(s.factor) / ext{kRate});
    g.vibInc = increment(s.vibFreq);
    g.tremInc = increment(s.tremFreq);
    g.amp = unit(s.vol);
  }
}

void TToneGenerator::SetToneFrequency(Ear ear, const TEinstellung& e) {
  refs(*this, ear).phaseInc = increment(setting(e, ear).freq);
}

void TToneGenerator::SetToneLevel(Ear ear, const TEinstellung& e) {
  const EarSetting s = setting(e, ear);
  refs(*this, ear).amp = static_cast<float>(ext{unit(s.vol)} / (ext{unit(s.tremDepth)} + 1));
}

void TToneGenerator::SetVibratoFrequency(Ear ear, const TEinstellung& e) {
  refs(*this, ear).vibInc = increment(setting(e, ear).vibFreq);
}

void TToneGenerator::SetTremoloFrequency(Ear ear, const TEinstellung& e) {
  refs(*this, ear).tremInc = increment(setting(e, ear).tremFreq);
}

void TToneGenerator::RenderTone(float* out, int count, bool useToneFactor, float toneFactor, const TEinstellung& e,
                                const CosTable& cosTable) {
  const float scale = useToneFactor ? toneFactor * kOutputScale : kOutputScale;
  // The depths cannot change during a block (one thread), so reading them once per
  // block is the same as reading them per frame.
  const float tremL = unit(e.TremoloStaerkeL), tremR = unit(e.TremoloStaerkeR);
  const float vibL = unit(e.VibratoStaerkeL), vibR = unit(e.VibratoStaerkeR);

  auto sample = [&](float phase, float amp, float depth, float& tremPhase, float tremInc) -> ext {
    const ext carrier = std::sin(static_cast<double>(phase));
    if (!(depth > 0.0f)) return carrier * amp;
    const auto k = static_cast<int>(kIndexFactor * tremPhase);
    const ext s = carrier * amp * (ext{cosTable[k]} * depth + 1);
    tremPhase = wrapped(static_cast<float>(ext{tremPhase} + tremInc));
    return s;
  };
  auto advance = [&](float& phase, float inc, float depth, float& vibPhase, float vibInc) {
    if (depth > 0.0f) {
      const auto k = static_cast<int>(kIndexFactor * vibPhase);
      phase = static_cast<float>(phase + (ext{cosTable[k]} * depth + 1) * inc);
      vibPhase = wrapped(static_cast<float>(ext{vibPhase} + vibInc));
    } else {
      phase = static_cast<float>(ext{phase} + inc);
    }
  };

  for (int i = 0; i + 1 < count; i += 2) {
    const ext sL = sample(PhaseL, AmpL, tremL, TremPhaseL, TremIncL);
    const ext sR = sample(PhaseR, AmpR, tremR, TremPhaseR, TremIncR);
    advance(PhaseL, PhaseIncL, vibL, VibPhaseL, VibIncL);
    advance(PhaseR, PhaseIncR, vibR, VibPhaseR, VibIncR);
    PhaseL = wrapped(PhaseL);
    PhaseR = wrapped(PhaseR);
    out[i] = static_cast<float>(sL * scale);
    out[i + 1] = static_cast<float>(sR * scale);
  }
}

}  // namespace sv
