// The control table: positions shown for stored values, values taken at positions, labels.
#include "engine/ControlTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sv {
namespace {

// The callers use the returned reference at once, so an unknown name has to stop here: the throw
// fails the test with the name in its message, where a null pointer would crash the run.
const SettingControl& control(const char* name) {
  const SettingControl* c = FindSettingControl(name);
  if (!c) throw std::runtime_error(std::string("no control ") + name);
  return *c;
}

// Pins the order by spot checks. Indexes 12 to 35 are 24 entries, which fits a left and a right
// bar for each of twelve noises.
TEST(ControlTable, ThirtyNineNamedControlsInDisplayOrder) {
  const auto controls = SettingControls();
  // Has to be fatal: the checks below index up to 38 and would read past the end of a shorter
  // table.
  ASSERT_EQ(controls.size(), 39u);
  std::set<std::string> names;
  for (const auto& c : controls) names.insert(c.objectName);
  // The set drops duplicates, so 39 entries left means that no two controls share a name.
  EXPECT_EQ(names.size(), 39u);
  EXPECT_STREQ(controls[0].objectName, "ImageSliderTinnFreqLinks");
  EXPECT_STREQ(controls[12].objectName, "ScrollBarZikadeL");
  EXPECT_STREQ(controls[13].objectName, "ScrollBarZikadeR");
  EXPECT_STREQ(controls[24].objectName, "ScrollBarLkwL");
  EXPECT_STREQ(controls[25].valueLabel, "LabelLKWVolDBR");
  EXPECT_STREQ(controls[35].objectName, "ScrollBarSolarwindR");
  EXPECT_STREQ(controls[38].objectName, "ImageSliderMusikVol");
}

// Positions worked out by hand from the scale formulas: 1000 Hz lies at scale value
// ln(5)/ln(1.0002156496) + 200 = 7664.6, so (7464.6 * 683 / 21800) + 87 = 320.9 -> 320.
TEST(ControlTable, PositionsOfStoredValues) {
  TEinstellung e;
  EinstellungVorgaben(e);
  struct Row {
    const char* control;
    Field field;
    Ear ear;
    float value;
    int position;
  };
  // Positions are cut off, not rounded: level 0.5 gives 87 + 683 * 0.5 = 428.5 -> 428. Noise,
  // nature and music levels go by their square root, so a noise at 0.25 sits at half of 1000 on
  // both bars. At level 0 the left bar stands at 1000 and the right at 0, because the left one is
  // mirrored.
  const Row rows[] = {
      {"ImageSliderTinnFreqLinks", Field::TinnFreq, Ear::Left, 1000.0f, 320},
      {"ImageSliderTinnFreqRechts", Field::TinnFreq, Ear::Right, 200.0f, 87},
      {"ImageSliderTinnFreqLinks", Field::TinnFreq, Ear::Left, 22000.0f, 769},
      {"ImageSliderTinnFreqVolumeRechts", Field::TinnFreqVol, Ear::Right, 0.5f, 428},
      {"ImageSliderTinnTremoloVolLinks", Field::TremoloStaerke, Ear::Left, 1.0f, 770},
      {"ImageSliderTinnVibratoFreqLinks", Field::VibFreq, Ear::Left, 2.0f, 351},
      {"ImageSliderTinnTremoloFreqRechts", Field::TremFreq, Ear::Right, 5.0f, 769},
      {"ScrollBarRosaL", Field::GeraeuschVol, Ear::Left, 0.25f, 500},
      {"ScrollBarRosaR", Field::GeraeuschVol, Ear::Right, 0.25f, 500},
      {"ScrollBarSolarwindL", Field::GeraeuschVol, Ear::Left, 0.0f, 1000},
      {"ScrollBarSolarwindR", Field::GeraeuschVol, Ear::Right, 0.0f, 0},
      {"ImageSliderNaturklangVolRechts", Field::NaturklangVol, Ear::Right, 1.0f, 760},
      {"ImageSliderMusikVol", Field::MusikVol, Ear::Right, 0.25f, 440},
  };
  for (const Row& r : rows) {
    const SettingControl& c = control(r.control);
    // The value is stored by the row's field and ear, not the control's, so a control tied to the
    // wrong one shows another position. A negative noise marks a control without one; index 0 then
    // only fills the argument.
    FieldOf(e, r.field, r.ear, c.noise < 0 ? 0 : c.noise) = r.value;
    EXPECT_EQ(PositionOf(c, e), r.position) << r.control << " at " << r.value;
  }
}

TEST(ControlTable, ValuesAtPositionsAndEachBarWritesItsOwnNoiseAndEar) {
  // The way back from the table above: 87 is the low end of these sliders and 770 the high end.
  EXPECT_EQ(ValueAt(control("ImageSliderTinnFreqLinks"), 87), 200.0f);
  EXPECT_EQ(ValueAt(control("ImageSliderTinnFreqVolumeLinks"), 770), 1.0f);
  EXPECT_EQ(ValueAt(control("ImageSliderTinnVibratoFreqRechts"), 87), 0.1f);
  // The fraction 0.7 is stored as a float and squared in float: (1 - 0.3)^2 on the mirrored bar.
  const float seven = 0.7f;
  EXPECT_EQ(ValueAt(control("ScrollBarZikadeL"), 300), seven * seven);
  EXPECT_EQ(ValueAt(control("ScrollBarZikadeR"), 700), seven * seven);
  // (440 - 120) / 640 = 0.5, squared 0.25.
  EXPECT_EQ(ValueAt(control("ImageSliderNaturklangVolLinks"), 440), 0.25f);
  // Every noise bar addresses its own noise, for its own ear.
  TEinstellung e{};
  for (const SettingControl& c : SettingControls()) {
    if (c.kind != ControlKind::ScrollBar) continue;
    // Gives each noise and ear a value of its own, noise 3 on the right for example 0.01 * (1 + 6
    // + 1) = 0.08. Two bars sharing a cell would overwrite each other and leave another cell at 0.
    FieldOf(e, c.field, c.ear, c.noise) = 0.01f * static_cast<float>(1 + 2 * c.noise + (c.ear == Ear::Right));
  }
  for (int i = 0; i < 12; ++i) {
    // Reads the array directly, not through FieldOf, so a wrong mapping there can't cancel itself
    // out. The float expression is the one used for writing, which makes exact comparison valid.
    EXPECT_EQ(e.GeraeuschVol[i][0], 0.01f * static_cast<float>(1 + 2 * i)) << i;
    EXPECT_EQ(e.GeraeuschVol[i][1], 0.01f * static_cast<float>(2 + 2 * i)) << i;
  }
}

TEST(ControlTable, LabelTextsInBothLanguagesWithADecimalPoint) {
  TEinstellung e;
  EinstellungVorgaben(e);
  e.TinnFreqL = 200.0f;
  e.VibFreqR = 2.5f;
  e.TremFreqL = 0.1f;
  // Only the right ear of this noise gets a level. The left stays at 0, which has no decibel value
  // and reads "---" below.
  e.GeraeuschVol[3][1] = 0.25f;
  e.MusikVolL = 0.5f;
  e.MusikVolR = 1.0f;
  EXPECT_EQ(ValueLabelText(control("ImageSliderTinnFreqLinks"), e, 1), "Frequenz 200 Hz");
  EXPECT_EQ(ValueLabelText(control("ImageSliderTinnFreqLinks"), e, 2), "Frequency 200 Hz");
  EXPECT_EQ(ValueLabelText(control("ImageSliderTinnVibratoFreqRechts"), e, 1), "Vibrato- Frequenz 2.50 Hz");
  // The capital differs by moment: small "frequenz" by default, "Frequenz" when the page is shown.
  // Both spellings are pinned.
  EXPECT_EQ(ValueLabelText(control("ImageSliderTinnTremoloFreqLinks"), e, 1), "Tremolo- frequenz 0.10 Hz");
  EXPECT_EQ(ValueLabelText(control("ImageSliderTinnTremoloFreqLinks"), e, 1, LabelMoment::PageShown),
            "Tremolo- Frequenz 0.10 Hz");
  EXPECT_EQ(ValueLabelText(control("ImageSliderTinnTremoloFreqLinks"), e, 2), "Tremolo frequency 0.10 Hz");
  EXPECT_EQ(ValueLabelText(control("ScrollBarRosaR"), e, 1), "-12.0 (0.25)");  // 20 log10(0.25) = -12.04
  EXPECT_EQ(ValueLabelText(control("ScrollBarRosaL"), e, 1), "---");
  // The music label reads the left ear's level.
  EXPECT_EQ(ValueLabelText(control("ImageSliderMusikVol"), e, 1), "-6.0 (0.50)");
}

TEST(ControlTable, SetterAndEarLinkCopyOfTheGeneratorMember) {
  TEinstellung e;
  EinstellungVorgaben(e);
  e.FreqFaktorL = e.FreqFaktorR = 1;
  e.TinnFreqVolL = 0.6f;
  e.TremoloStaerkeL = 0.2f;
  TToneGenerator g;
  ApplySetter(Setter::ToneLevel, Ear::Left, g, e);
  EXPECT_EQ(g.AmpL, 0.5f);  // 0.600000024 / 1.200000003 rounds to 0.5
  // The setter touches only the ear it is given; the other follows only through the copy below.
  EXPECT_EQ(g.AmpR, 0.0f);
  CopySetterMember(Setter::ToneLevel, Ear::Left, g);
  EXPECT_EQ(g.AmpR, g.AmpL);
  g.VibIncR = 0.5f;
  // The ear named is the source, so this copy runs from right to left, opposite to the one above.
  CopySetterMember(Setter::VibratoFrequency, Ear::Right, g);
  EXPECT_EQ(g.VibIncL, 0.5f);
}

// A tone value set through the one route leaves record and generator together: every sample of
// a rendered block agrees with a generator whose changed ears were each set from the final
// record by their knob's setter (the ear link copies the member instead), for every tone field,
// with the ear link and without.
TEST(ControlTable, SetToneValueKeepsRecordAndGeneratorTogether) {
  // TremoloStaerke goes with the ToneLevel setter because the amplitude is the level divided by 1
  // + strength, here 0.5 / 1.3. A strength change alone therefore moves the amplitude.
  const struct {
    Field field;
    float value;
    Setter setter;  // the left knob's, from the window layout
  } cases[] = {{Field::TinnFreq, 5123.5f, Setter::ToneFrequency}, {Field::TinnFreqVol, 0.37f, Setter::ToneLevel},
               {Field::VibFreq, 3.25f, Setter::VibratoFrequency}, {Field::TremFreq, 1.75f, Setter::TremoloFrequency},
               {Field::VibratoStaerke, 0.4f, Setter::None},       {Field::TremoloStaerke, 0.3f, Setter::ToneLevel}};
  auto cos = std::make_unique<CosTable>();
  BuildCosTable(*cos);
  for (const auto& c : cases) {
    for (const bool linked : {false, true}) {
      TEinstellung e;
      EinstellungVorgaben(e);
      e.FreqFaktorL = e.FreqFaktorR = 1;
      // With the default level of 0 both blocks would be silent and agree whatever the generators
      // held.
      e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
      e.VibratoStaerkeL = e.VibratoStaerkeR = 0.2f;
      e.TremoloStaerkeL = e.TremoloStaerkeR = 0.2f;
      TToneGenerator tone, expected;
      tone.DeriveFromSetting(e);
      // Both generators start from the same record, before the change, so a difference in the
      // blocks can only come from how the change was applied.
      expected.DeriveFromSetting(e);
      // Has to be read before the call, which overwrites the right ear when linked.
      const float rightBefore = FieldOf(e, c.field, Ear::Right);
      const SettingControl* other = SetToneValue(e, tone, Ear::Left, c.field, c.value, linked);
      EXPECT_EQ(other != nullptr, linked);
      EXPECT_EQ(FieldOf(e, c.field, Ear::Left), c.value);
      EXPECT_EQ(FieldOf(e, c.field, Ear::Right), linked ? c.value : rightBefore);
      // Must follow SetToneValue, since the setter reads the final values from the record.
      ApplySetter(c.setter, Ear::Left, expected, e);
      if (linked) ApplySetter(c.setter, Ear::Right, expected, e);
      // 4410 values are 2205 stereo frames, 50 ms at 44.1 kHz.
      std::vector<float> got(4410, 0.0f), want(4410, 0.0f);
      tone.RenderTone(got.data(), 4410, false, 1.0f, e, *cos);
      expected.RenderTone(want.data(), 4410, false, 1.0f, e, *cos);
      EXPECT_EQ(got, want) << "field " << static_cast<int>(c.field) << (linked ? " linked" : "");
    }
  }
}

}  // namespace
}  // namespace sv
