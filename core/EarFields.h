// Per-ear access to the setting record: the pages, the overview and the printout address
// a field by what it holds and by ear instead of naming the L/R fields one by one.
#pragma once

#include <cstdint>

#include "core/Einstellung.h"

namespace sv {

enum class Ear { Left, Right };

inline Ear OtherEar(Ear ear) { return ear == Ear::Left ? Ear::Right : Ear::Left; }

// The per-ear float fields of the record.
enum class Field {
  TinnFreq,
  TinnFreqVol,
  VibratoStaerke,
  TremoloStaerke,
  VibFreq,
  TremFreq,
  GeraeuschVol,  // with a noise index
  NaturklangVol,
  MusikVol,
};

// The per-ear on/off fields of the record.
enum class Switch { Geraeusch, Naturklang, Musik };

float& FieldOf(TEinstellung& e, Field f, Ear ear, int noise = 0);
float FieldOf(const TEinstellung& e, Field f, Ear ear, int noise = 0);
int32_t& SwitchOf(TEinstellung& e, Switch s, Ear ear, int noise = 0);
int32_t SwitchOf(const TEinstellung& e, Switch s, Ear ear, int noise = 0);

}  // namespace sv
