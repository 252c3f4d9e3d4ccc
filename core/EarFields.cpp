/*
 * Maps a field name and an ear to a reference to the matching member of the setting record, so
 * callers can read or write through one expression. The const overloads call the mutable ones and
 * return a copy, which keeps the mapping in one place.
 */
#include "core/EarFields.h"

namespace sv {

float& FieldOf(TEinstellung& e, Field f, Ear ear, int noise) {
  const bool l = ear == Ear::Left;
  switch (f) {
    case Field::TinnFreq:
      return l ? e.TinnFreqL : e.TinnFreqR;
    case Field::TinnFreqVol:
      return l ? e.TinnFreqVolL : e.TinnFreqVolR;
    case Field::VibratoStaerke:
      return l ? e.VibratoStaerkeL : e.VibratoStaerkeR;
    case Field::TremoloStaerke:
      return l ? e.TremoloStaerkeL : e.TremoloStaerkeR;
    case Field::VibFreq:
      return l ? e.VibFreqL : e.VibFreqR;
    case Field::TremFreq:
      return l ? e.TremFreqL : e.TremFreqR;
    case Field::GeraeuschVol:
      // The noise index matters only for this field. at() throws std::out_of_range outside 0 to
      // 11; a negative index becomes a huge std::size_t and throws too.
      return e.GeraeuschVol.at(static_cast<std::size_t>(noise))[l ? 0 : 1];
    case Field::NaturklangVol:
      return l ? e.NaturklangVolL : e.NaturklangVolR;
    case Field::MusikVol:
      return l ? e.MusikVolL : e.MusikVolR;
  }
  return e.TinnFreqL;  // not reached: every enumerator is handled above
}

float FieldOf(const TEinstellung& e, Field f, Ear ear, int noise) {
  return FieldOf(const_cast<TEinstellung&>(e), f, ear, noise);
}

int32_t& SwitchOf(TEinstellung& e, Switch s, Ear ear, int noise) {
  const bool l = ear == Ear::Left;
  switch (s) {
    case Switch::Geraeusch:
      return e.GeraeuschEin.at(static_cast<std::size_t>(noise))[l ? 0 : 1];
    case Switch::Naturklang:
      return l ? e.NaturklangEinL : e.NaturklangEinR;
    case Switch::Musik:
      return l ? e.MusikEinL : e.MusikEinR;
  }
  return e.MusikEinL;  // not reached
}

int32_t SwitchOf(const TEinstellung& e, Switch s, Ear ear, int noise) {
  // Without the cast this overload would call itself without end. The mutable one must therefore
  // go on selecting a member without writing to it.
  return SwitchOf(const_cast<TEinstellung&>(e), s, ear, noise);
}

}  // namespace sv
