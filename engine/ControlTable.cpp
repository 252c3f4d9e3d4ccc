/*
 * Builds a table of 39 rows on first use and answers from it which control belongs to a name or to
 * the other ear, how position and value convert, and what is shown or spoken. The conversions and
 * texts switch on a row's field, so a new field needs its case in each switch. A change on a tone
 * page runs through SetToneValue: the record is written, the generator's setter is run from it,
 * and both are carried to the linked ear.
 */
#include "engine/ControlTable.h"

#include <array>
#include <cmath>

#include "core/Format.h"
#include "core/Meldungen.h"
#include "engine/Scales.h"

namespace sv {

namespace {

using scale::kProfileLeft, scale::kProfileRight, scale::kSourceLeft, scale::kSourceRight, scale::kScrollRange;
constexpr Ear L = Ear::Left, R = Ear::Right;

// Each index from 0 to 11 occurs once: it places a row's names in NoiseNames and is also the noise
// number given to FieldOf. Lkw is the row whose two stems differ, so neither stem can stand in for
// the other.
constexpr NoiseRow kNoises[] = {
    {0, 4, "Zikade", "Zikade", 109},
    {1, 4, "Grille1", "Grille1", 165},
    {2, 4, "Grille2", "Grille2", 221},
    {3, 4, "Rosa", "Rosa", 277},
    {4, 4, "Rotbraun", "Rotbraun", 333},
    {5, 4, "Weiss", "Weiss", 389},
    {6, 4, "Lkw", "LKW", 445},
    {7, 4, "Kuehlschrank", "Kuehlschrank", 501},
    {8, 5, "Bienenkolonie", "Bienenkolonie", 109},
    {9, 5, "Elektrosirren", "Elektrosirren", 165},
    {10, 5, "HohesZwitschern", "HohesZwitschern", 221},
    {11, 5, "Solarwind", "Solarwind", 277},
};

constexpr SettingControl knob(const char* name, int page, Field f, Ear ear, const char* label, Setter s) {
  return {name, page, ControlKind::Knob, f, ear, -1, false, label, s, kProfileLeft, kProfileRight};
}

// Names of the noise bars and their labels, made once from the noise rows.
struct NoiseNames {
  // Left and right alternate: index 3 fills slot 6 with ScrollBarRosaL and slot 7 with
  // ScrollBarRosaR. An index above 11 would write past the 24 slots.
  std::array<std::string, 24> bars, labels;
  NoiseNames() {
    for (const NoiseRow& n : kNoises)
      for (int side = 0; side < 2; ++side) {
        const char* lr = side == 0 ? "L" : "R";
        bars[static_cast<std::size_t>(2 * n.index + side)] = std::string("ScrollBar") + n.stem + lr;
        labels[static_cast<std::size_t>(2 * n.index + side)] = std::string("Label") + n.labelStem + "VolDB" + lr;
      }
  }
};

// Slots 0 to 11 hold the tone knobs, 12 to 35 the noise bars, 36 and 37 the nature sound, 38 the
// music. The array size has to match: a row too many is written past the end, and a row too few
// leaves a null objectName, which FindSettingControl cannot compare.
std::array<SettingControl, 39> makeTable() {
  // Static because the rows keep bare c_str() pointers into these strings; a local object would
  // leave them dangling once the table is returned.
  static const NoiseNames names;
  std::array<SettingControl, 39> t{{
      knob("ImageSliderTinnFreqLinks", 2, Field::TinnFreq, L, "LabelTinnFreqL", Setter::ToneFrequency),
      knob("ImageSliderTinnFreqRechts", 3, Field::TinnFreq, R, "LabelTinnFreqR", Setter::ToneFrequency),
      knob("ImageSliderTinnFreqVolumeLinks", 2, Field::TinnFreqVol, L, "LabelTinnFreqVolDBL", Setter::ToneLevel),
      knob("ImageSliderTinnFreqVolumeRechts", 3, Field::TinnFreqVol, R, "LabelTinnFreqVolDBR", Setter::ToneLevel),
      knob("ImageSliderTinnVibratoVolLinks", 2, Field::VibratoStaerke, L, "", Setter::None),
      knob("ImageSliderTinnVibratoVolRechts", 3, Field::VibratoStaerke, R, "", Setter::None),
      knob("ImageSliderTinnVibratoFreqLinks", 2, Field::VibFreq, L, "LabelVibFreqL", Setter::VibratoFrequency),
      knob("ImageSliderTinnVibratoFreqRechts", 3, Field::VibFreq, R, "LabelVibFreqR", Setter::VibratoFrequency),
      knob("ImageSliderTinnTremoloVolLinks", 2, Field::TremoloStaerke, L, "", Setter::ToneLevel),
      knob("ImageSliderTinnTremoloVolRechts", 3, Field::TremoloStaerke, R, "", Setter::ToneLevel),
      knob("ImageSliderTinnTremoloFreqLinks", 2, Field::TremFreq, L, "LabelTremFreqL", Setter::TremoloFrequency),
      knob("ImageSliderTinnTremoloFreqRechts", 3, Field::TremFreq, R, "LabelTremFreqR", Setter::TremoloFrequency),
  }};
  std::size_t i = 12;
  for (const NoiseRow& n : kNoises)
    for (int side = 0; side < 2; ++side) {
      const auto k = static_cast<std::size_t>(2 * n.index + side);
      t[i++] = {names.bars[k].c_str(),
                n.page,
                ControlKind::ScrollBar,
                Field::GeraeuschVol,
                side == 0 ? L : R,
                n.index,
                false,
                names.labels[k].c_str(),
                Setter::None,
                0,
                kScrollRange};
    }
  t[i++] = {"ImageSliderNaturklangVolLinks",
            6,
            ControlKind::Knob,
            Field::NaturklangVol,
            L,
            -1,
            false,
            "LabelNaturklangVolDBL",
            Setter::None,
            kSourceLeft,
            kSourceRight};
  t[i++] = {"ImageSliderNaturklangVolRechts",
            6,
            ControlKind::Knob,
            Field::NaturklangVol,
            R,
            -1,
            false,
            "LabelNaturklangVolDBR",
            Setter::None,
            kSourceLeft,
            kSourceRight};
  // One knob for both ears: it shows the right ear's level, its label the left ear's.
  t[i++] = {"ImageSliderMusikVol", 7,           ControlKind::Knob, Field::MusikVol, R, -1, true, "LabelMusikVolDB",
            Setter::None,          kSourceLeft, kSourceRight};
  return t;
}

// Built on the first call and kept to the end of the program, so row pointers handed out by the
// lookups stay valid.
const std::array<SettingControl, 39>& table() {
  static const auto t = makeTable();
  return t;
}

}  // namespace

std::span<const SettingControl> SettingControls() { return table(); }

const SettingControl* FindSettingControl(std::string_view objectName) {
  for (const SettingControl& c : table())
    if (objectName == c.objectName) return &c;
  return nullptr;
}

const SettingControl* PartnerOf(const SettingControl& c) {
  if (c.bothEars) return nullptr;
  // The noise number has to match too, because all 24 bars share one field: the partner of
  // ScrollBarRosaL (noise 3) is ScrollBarRosaR, not the right bar of another noise. The other rows
  // carry -1 and pair by field and ear.
  for (const SettingControl& other : table())
    if (other.field == c.field && other.noise == c.noise && other.ear != c.ear) return &other;
  return nullptr;
}

// Meant for rows with noise -1, as FieldOf is called without a noise number.
const SettingControl* SetToneValue(TEinstellung& e, TToneGenerator& tone, const SettingControl& c, float value,
                                   bool linked) {
  // The record comes first, since the setter gets its value from there; the other way round the
  // generator would be set from the old one.
  FieldOf(e, c.field, c.ear) = value;
  ApplySetter(c.setter, c.ear, tone, e);
  const SettingControl* other = linked ? PartnerOf(c) : nullptr;
  if (!other) return nullptr;
  FieldOf(e, other->field, other->ear) = value;
  // Copied from the first ear instead of running the setter again, so both ears' members hold
  // exactly the same float.
  CopySetterMember(c.setter, c.ear, tone);
  return other;
}

// Noise and music rows are passed over: for those fields nothing is written, and the nullptr looks
// the same as for a change that no other ear followed.
const SettingControl* SetToneValue(TEinstellung& e, TToneGenerator& tone, Ear ear, Field field, float value,
                                   bool linked) {
  for (const SettingControl& c : table())
    if (c.field == field && c.ear == ear && c.noise < 0 && !c.bothEars) return SetToneValue(e, tone, c, value, linked);
  return nullptr;
}

std::span<const NoiseRow> NoiseRows() { return kNoises; }

int PositionOf(const SettingControl& c, const TEinstellung& e) {
  // Rows without a noise carry -1, which is no index, so 0 is passed in its place.
  const float v = FieldOf(e, c.field, c.ear, c.noise < 0 ? 0 : c.noise);
  switch (c.field) {
    case Field::TinnFreq:
      return KnobFromToneFrequency(v);
    case Field::TinnFreqVol:
    case Field::VibratoStaerke:
    case Field::TremoloStaerke:
      return KnobFromUnit(v);
    case Field::VibFreq:
    case Field::TremFreq:
      return KnobFromModulationFrequency(v);
    case Field::GeraeuschVol:
      return ScrollFromNoiseLevel(v, c.ear == Ear::Left);
    case Field::NaturklangVol:
    case Field::MusikVol:
      return KnobFromSourceLevel(v);
  }
  // Reached only for a field without a case above; leaving out a default label lets the compiler
  // warn about a missing one.
  return c.minimum;
}

// Mirrors the cases of PositionOf, and each pair of conversions has to change together; otherwise
// a control placed from the record would give back a different value.
float ValueAt(const SettingControl& c, int position) {
  switch (c.field) {
    case Field::TinnFreq:
      return ToneFrequencyFromKnob(position);
    case Field::TinnFreqVol:
    case Field::VibratoStaerke:
    case Field::TremoloStaerke:
      return UnitFromKnob(position);
    case Field::VibFreq:
    case Field::TremFreq:
      return ModulationFrequencyFromKnob(position);
    case Field::GeraeuschVol:
      return NoiseLevelFromScroll(position, c.ear == Ear::Left);
    case Field::NaturklangVol:
    case Field::MusikVol:
      return SourceLevelFromKnob(position);
  }
  return 0.0f;
}

namespace {
// The value labels of the tone pages. German has two tremolo labels: the one written while the
// knob moves and the one written when the page is shown.
constexpr text::Zweisprachig kLabelFrequenz{"Frequenz %3.0f Hz", "Frequency %3.0f Hz"};
constexpr text::Zweisprachig kLabelVibrato{"Vibrato- Frequenz %3.2f Hz", "Vibrato frequency %3.2f Hz"};
constexpr text::Zweisprachig kLabelTremoloMoving{"Tremolo- frequenz %3.2f Hz", "Tremolo frequency %3.2f Hz"};
constexpr text::Zweisprachig kLabelTremoloShown{"Tremolo- Frequenz %3.2f Hz", "Tremolo frequency %3.2f Hz"};

// FormatC gets a bare pointer, so the text has to end in a null character, as the literals above
// do. %3.0f pads to three characters: 50 gives " 50".
std::string Formatted(const text::Zweisprachig& format, int sprache, double v) {
  return FormatC(format.in(LanguageOfOwnTest(sprache)).data(), v);
}
}  // namespace

std::string ValueLabelText(const SettingControl& c, const TEinstellung& e, int sprache, LabelMoment moment) {
  // The music label shows the left ear's level although the knob shows the right one's.
  const Ear ear = c.bothEars ? Ear::Left : c.ear;
  const auto v = static_cast<double>(FieldOf(e, c.field, ear, c.noise < 0 ? 0 : c.noise));
  switch (c.field) {
    case Field::TinnFreq:
      return Formatted(kLabelFrequenz, sprache, v);
    case Field::VibFreq:
      return Formatted(kLabelVibrato, sprache, v);
    case Field::TremFreq:
      return Formatted(moment == LabelMoment::Moving ? kLabelTremoloMoving : kLabelTremoloShown, sprache, v);
    case Field::VibratoStaerke:
    case Field::TremoloStaerke:
      // These rows have an empty valueLabel, so there is no label to fill.
      return {};
    default:
      return DezibelText(static_cast<float>(v));
  }
}

std::string_view LoudnessWord(Loudness l, int sprache) {
  switch (l) {
    case Loudness::Off:
      return text::kPegelAus.in(sprache);
    case Loudness::Quiet:
      return text::kPegelLeise.in(sprache);
    case Loudness::Medium:
      return text::kPegelMittel.in(sprache);
    case Loudness::Loud:
      break;
  }
  return text::kPegelLaut.in(sprache);
}

std::string SpokenValue(const SettingControl& c, float value, int sprache) {
  const auto v = static_cast<double>(value);
  switch (c.field) {
    case Field::TinnFreq:
      return FormatC("%.0f Hz", v);
    case Field::VibFreq:
    case Field::TremFreq:
      return FormatC("%.2f Hz", v);
    case Field::VibratoStaerke:
    case Field::TremoloStaerke:
      return FormatC("%.2f", v);
    default:
      // Written as a negation so that NaN counts as off along with zero and negative values, and
      // the logarithm gets positive numbers only. For 0.5, 20 * log10(0.5) is -6.02, spoken as
      // "-6.0 dB (0.50), " and the loudness word.
      if (!(value > 0.0f)) return std::string(text::kPegelAus.in(sprache));
      return FormatC("%.1f dB (%.2f), ", 20.0 * std::log10(v), v) +
             std::string(LoudnessWord(LoudnessOf(value), sprache));
  }
}

void ApplySetter(Setter s, Ear ear, TToneGenerator& tone, const TEinstellung& e) {
  switch (s) {
    case Setter::None:
      break;
    case Setter::ToneFrequency:
      tone.SetToneFrequency(ear, e);
      break;
    case Setter::ToneLevel:
      tone.SetToneLevel(ear, e);
      break;
    case Setter::VibratoFrequency:
      tone.SetVibratoFrequency(ear, e);
      break;
    case Setter::TremoloFrequency:
      tone.SetTremoloFrequency(ear, e);
      break;
  }
}

// Carries over what the member holds now, so the setter must already have run for the ear `from`.
void CopySetterMember(Setter s, Ear from, TToneGenerator& t) {
  const bool l = from == Ear::Left;
  auto copy = [l](float& left, float& right) { (l ? right : left) = (l ? left : right); };
  switch (s) {
    case Setter::None:
      break;
    case Setter::ToneFrequency:
      copy(t.PhaseIncL, t.PhaseIncR);
      break;
    case Setter::ToneLevel:
      copy(t.AmpL, t.AmpR);
      break;
    case Setter::VibratoFrequency:
      copy(t.VibIncL, t.VibIncR);
      break;
    case Setter::TremoloFrequency:
      copy(t.TremIncL, t.TremIncR);
      break;
  }
}

}  // namespace sv
