// engine: the tinnitus tone generator, the block mixer and the value scales.
// Plain C++ with the exact float/extended arithmetic the sound depends on.
#pragma once

#include <array>

#include "core/EarFields.h"
#include "core/Einstellung.h"

namespace sv {

inline constexpr int kCosTableSize = 6300;
// cos of i * 0.001f, built once at start-up; read only by the modulators.
using CosTable = std::array<float, kCosTableSize>;
void BuildCosTable(CosTable& table);

// The one stereo tone generator. All members are 32-bit floats and 0 at program start.
struct TToneGenerator {
  float PhaseL = 0, PhaseR = 0;
  float PhaseIncL = 0, PhaseIncR = 0;
  float AmpL = 0, AmpR = 0;
  float VibPhaseL = 0, VibPhaseR = 0;
  float VibIncL = 0, VibIncR = 0;
  float TremPhaseL = 0, TremPhaseR = 0;
  float TremIncL = 0, TremIncR = 0;

  // Recomputes increments and amplitudes from the setting; phases stay as they are.
  void DeriveFromSetting(const TEinstellung& e);

  // Writes count/2 stereo frames (interleaved L, R) into out. The depths are read from
  // the setting; the scale is 32767, or toneFactor * 32767 when useToneFactor is set.
  void RenderTone(float* out, int count, bool useToneFactor, float toneFactor, const TEinstellung& e,
                  const CosTable& cosTable);

  // Live setters: the caller has written the setting field of that ear.
  void SetToneFrequency(Ear ear, const TEinstellung& e);
  void SetToneLevel(Ear ear, const TEinstellung& e);
  void SetVibratoFrequency(Ear ear, const TEinstellung& e);
  void SetTremoloFrequency(Ear ear, const TEinstellung& e);
};

}  // namespace sv
