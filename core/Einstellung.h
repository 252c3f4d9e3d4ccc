// core: the therapy setting record, its files, the program folder and the
// start-up core. Plain C++; nothing here needs a window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sv {

inline constexpr std::size_t kEinstellungBytes = 624;
inline constexpr std::size_t kMusikDateiBytes = 260;  // 259 characters and the terminator
inline constexpr std::size_t kMusikDateiMaxChars = kMusikDateiBytes - 1;
inline constexpr int kNoiseCount = 12;

// The setting record. The fields are held natively; toBytes()/fromBytes() give the
// exact 624-byte little-endian image that every setting file holds.
struct TEinstellung {
  int32_t EinfuehrungGelesen = 0;
  int32_t Sprache = 0;    // 1 German, 2 English
  int32_t KerbModus = 0;  // the notch: 1 on, anything else off
  float TinnFreqL = 0, TinnFreqR = 0;
  float TinnFreqVolL = 0, TinnFreqVolR = 0;
  float VibratoStaerkeL = 0, VibratoStaerkeR = 0;
  float TremoloStaerkeL = 0, TremoloStaerkeR = 0;
  float VibFreqL = 0, VibFreqR = 0;
  float TremFreqL = 0, TremFreqR = 0;
  std::array<std::array<float, 2>, kNoiseCount> GeraeuschVol{};  // [i][0] left, [i][1] right
  float KerbBreite = 0;  // the notch's width in octaves; see kerbBreiteOktaven()
  // The spread of the guided match's runs per ear, in Hz; 0 when there is none.
  float AbgleichVonL = 0, AbgleichBisL = 0, AbgleichVonR = 0, AbgleichBisR = 0;
  int32_t TonAusL = 0, TonAusR = 0;  // 1: the ear's tone leaves the mix (its level stays)
  int32_t ImmerNeu = 0;              // "Immer neu": 1 the noises and the nature scene never repeat; anything else off
  float NaturklangVolL = 0, NaturklangVolR = 0;
  int32_t NaturklangNr = 0;
  float MusikVolL = 0, MusikVolR = 0;
  int32_t MusikNr = 0;
  std::array<std::array<int32_t, 2>, kNoiseCount> GeraeuschEin{};  // [i][0] left, [i][1] right
  std::array<uint8_t, 32> Reserved308{};
  int32_t NaturklangEinL = 0, NaturklangEinR = 0;
  int32_t MusikEinL = 0, MusikEinR = 0;
  int32_t FreqFaktorR = 0;  // the right ear's multiplier comes first in the file
  int32_t FreqFaktorL = 0;
  std::array<char, kMusikDateiBytes> MusikDatei{};

  using Bytes = std::array<uint8_t, kEinstellungBytes>;
  Bytes toBytes() const;
  static TEinstellung fromBytes(const Bytes& bytes);
  // Replaces the leading bytes of the image with `data` (a short file replaces only
  // what it holds; anything beyond 624 bytes is ignored).
  void overlayBytes(const uint8_t* data, std::size_t size);

  // The path up to its terminator; a field without one yields all 260 bytes, which is
  // longer than any path the program accepts.
  std::string musikDateiText() const;
  // False (and the field untouched) when the path does not fit in 259 bytes.
  bool setMusikDatei(const std::string& path);

  // The notch as it is used: on only for 1; the width 0.25 to 1 octave, anything else
  // (0 in older files, NaN) 1 octave.
  bool kerbAn() const { return KerbModus == 1; }
  bool tonAus(int ear) const { return (ear == 0 ? TonAusL : TonAusR) == 1; }
  bool immerNeu() const { return ImmerNeu == 1; }
  // Whether the ear's tone was ever matched: a match range is stored, or the frequency is no
  // longer the new setting's 1000 Hz.
  bool tonAbgeglichen(int ear) const {
    const bool range = (ear == 0 ? AbgleichVonL != 0 || AbgleichBisL != 0 : AbgleichVonR != 0 || AbgleichBisR != 0);
    return range || (ear == 0 ? TinnFreqL : TinnFreqR) != 1000.0f;
  }
  float kerbBreiteOktaven() const { return KerbBreite >= 0.25f && KerbBreite <= 1.0f ? KerbBreite : 1.0f; }

  bool operator==(const TEinstellung& other) const { return toBytes() == other.toBytes(); }
};

// Offsets 4..355 take the defaults; offsets 0 and 356..623 keep their values.
void EinstellungVorgaben(TEinstellung& e);

// Frequency multipliers after a start-up read: right first, then left; 0 or less,
// or more than 2, becomes 1.
void FreqFaktorenNormalisieren(TEinstellung& e);

}  // namespace sv
