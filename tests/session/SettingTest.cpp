#include "session/Setting.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Mixer.h"

namespace sv {
namespace {

struct Owner {
  TEinstellung e;
  TToneGenerator tone;
  Setting setting{e, tone};
  std::vector<SettingParts> told;

  Owner() {
    EinstellungVorgaben(e);
    e.FreqFaktorL = e.FreqFaktorR = 1;
    tone.DeriveFromSetting(e);
    setting.listen([this](SettingParts p) { told.push_back(p); });
  }
};

// Every setter, alone and with the ear link: which fields it writes, and that listeners hear of
// it exactly once, with its group.
TEST(Setting, EachSetterWritesItsFieldsFollowsTheEarLinkAndTellsOnce) {
  struct Case {
    const char* what;
    void (*set)(Setting&);
    SettingParts part;
    // The record as the change should leave it, from the defaults.
    void (*expect)(TEinstellung&, bool linked);
  };
  const Case cases[] = {
      {"tone frequency", [](Setting& s) { s.setToneValue(Ear::Left, Field::TinnFreq, 4000.0f); }, kToneSet,
       [](TEinstellung& e, bool linked) {
         e.TinnFreqL = 4000.0f;
         if (linked) e.TinnFreqR = 4000.0f;
       }},
      {"tone off", [](Setting& s) { s.setToneOff(Ear::Right, true); }, kToneSet,
       [](TEinstellung& e, bool) { e.TonAusR = 1; }},
      {"match range", [](Setting& s) { s.setMatched(Ear::Right, 3900.0f, 4100.0f); }, kToneSet,
       [](TEinstellung& e, bool) { e.AbgleichVonR = 3900.0f, e.AbgleichBisR = 4100.0f; }},
      {"noise level switches it on", [](Setting& s) { s.setNoiseLevel(3, Ear::Right, 0.25f); }, kNoisesSet,
       [](TEinstellung& e, bool linked) {
         e.GeraeuschVol[3][1] = 0.25f, e.GeraeuschEin[3][1] = 1;
         if (linked) e.GeraeuschVol[3][0] = 0.25f, e.GeraeuschEin[3][0] = 1;
       }},
      {"noise switch", [](Setting& s) { s.setNoiseOn(11, Ear::Left, true); }, kNoisesSet,
       [](TEinstellung& e, bool linked) {
         e.GeraeuschEin[11][0] = 1;
         if (linked) e.GeraeuschEin[11][1] = 1;
       }},
      {"nature level", [](Setting& s) { s.setNatureLevel(Ear::Left, 0.5f); }, kNatureSet,
       [](TEinstellung& e, bool linked) {
         e.NaturklangVolL = 0.5f, e.NaturklangEinL = 1;
         if (linked) e.NaturklangVolR = 0.5f, e.NaturklangEinR = 1;
       }},
      {"nature switch", [](Setting& s) { s.setNatureOn(Ear::Right, true); }, kNatureSet,
       [](TEinstellung& e, bool linked) {
         e.NaturklangEinR = 1;
         if (linked) e.NaturklangEinL = 1;
       }},
      // Music is one source for both ears, with or without the link.
      {"music level", [](Setting& s) { s.setMusicLevel(0.5f); }, kMusicSet,
       [](TEinstellung& e, bool) { e.MusikVolL = e.MusikVolR = 0.5f, e.MusikEinL = e.MusikEinR = 1; }},
      {"music switch", [](Setting& s) { s.setMusicOn(true); }, kMusicSet,
       [](TEinstellung& e, bool) { e.MusikEinL = e.MusikEinR = 1; }},
      {"another recording", [](Setting& s) { s.chooseNature(7); }, kNatureChosen,
       [](TEinstellung& e, bool) { e.NaturklangNr = 7; }},
      {"another title", [](Setting& s) { s.chooseMusic(3); }, kMusicChosen,
       [](TEinstellung& e, bool) { e.MusikNr = 3; }},
      {"notch", [](Setting& s) { s.setNotch(true); }, kNotchSet, [](TEinstellung& e, bool) { e.KerbModus = 1; }},
      {"notch width", [](Setting& s) { s.setNotchWidth(0.5f); }, kNotchSet,
       [](TEinstellung& e, bool) { e.KerbBreite = 0.5f; }},
      {"language", [](Setting& s) { s.setLanguage(Language::English); }, kLanguageSet,
       [](TEinstellung& e, bool) { e.Sprache = 2; }},
      {"gate", [](Setting& s) { s.setIntroductionRead(); }, kGateSet,
       [](TEinstellung& e, bool) { e.EinfuehrungGelesen = 1; }},
  };
  for (const bool linked : {false, true})
    for (const Case& c : cases) {
      Owner o;
      o.e.Sprache = 1;
      o.setting.setEarLink(linked);
      TEinstellung expected = o.e;
      c.expect(expected, linked);
      c.set(o.setting);
      EXPECT_EQ(o.e.toBytes(), expected.toBytes()) << c.what << (linked ? " (linked)" : "");
      EXPECT_EQ(o.told, std::vector<SettingParts>{c.part}) << c.what << (linked ? " (linked)" : "");
    }
}

TEST(Setting, ALevelDrivesItsSwitchButAStrangeSwitchValueStays) {
  Owner o;
  o.setting.setNoiseLevel(0, Ear::Left, 0.3f);
  EXPECT_EQ(o.e.GeraeuschEin[0][0], 1);
  o.setting.setNoiseLevel(0, Ear::Left, 0.0f);
  EXPECT_EQ(o.e.GeraeuschEin[0][0], 0);
  o.e.GeraeuschEin[0][0] = 5;  // from an odd file: neither on nor off, and left so
  o.setting.setNoiseLevel(0, Ear::Left, 0.0f);
  EXPECT_EQ(o.e.GeraeuschEin[0][0], 5);
  // The music's level follows the right ear's switch; a left switch out of step stays when
  // the right one does not change.
  o.e.MusikEinR = 1, o.e.MusikEinL = 0;
  o.setting.setMusicLevel(0.2f);
  EXPECT_EQ(o.e.MusikEinL, 0);
  o.setting.setMusicLevel(0.0f);
  EXPECT_EQ(o.e.MusikEinL, 0);
  EXPECT_EQ(o.e.MusikEinR, 0);
  // Out-of-range noises are ignored, not written past the record.
  const TEinstellung before = o.e;
  o.told.clear();
  o.setting.setNoiseLevel(12, Ear::Left, 1.0f);
  o.setting.setNoiseOn(-1, Ear::Left, true);
  EXPECT_EQ(o.e, before);
  EXPECT_TRUE(o.told.empty());
}

TEST(Setting, TheToneGeneratorFollowsEveryToneValue) {
  Owner o;
  o.setting.setEarLink(true);
  o.setting.setToneValue(Ear::Right, Field::TinnFreqVol, 0.25f);
  // The generator's amplitude: the level made room for the tremolo's depth, on both ears with the link.
  const double depth = o.e.TremoloStaerkeR;
  EXPECT_NEAR(o.tone.AmpR, 0.25 / (depth + 1), 1e-6);
  EXPECT_NEAR(o.tone.AmpL, 0.25 / (depth + 1), 1e-6);
}

TEST(Setting, AChoiceOfTheSameSourceIsNoChangeAndAHeldSettingIsNotWritten) {
  Owner o;
  o.e.NaturklangNr = 4;
  EXPECT_FALSE(o.setting.chooseNature(4));
  EXPECT_TRUE(o.told.empty());
  EXPECT_TRUE(o.setting.chooseNature(5));
  EXPECT_EQ(o.told.size(), 1u);

  const TEinstellung before = o.e;
  o.told.clear();
  {
    const Setting::Hold hold(o.setting);
    o.setting.setToneValue(Ear::Left, Field::TinnFreq, 5000.0f);
    o.setting.setNoiseLevel(1, Ear::Left, 0.5f);
    o.setting.setNatureLevel(Ear::Left, 0.5f);
    o.setting.setMusicLevel(0.5f);
    o.setting.setNotch(true);
    o.setting.chooseMusic(9);
  }
  EXPECT_EQ(o.e, before);
  EXPECT_TRUE(o.told.empty());
  o.setting.setNotch(true);  // the hold is over
  EXPECT_EQ(o.e.KerbModus, 1);
}

TEST(Setting, AWholeSettingDerivesTheToneAndTellsEveryGroupOnce) {
  Owner o;
  o.e.TinnFreqVolL = 0.75f;  // as a file read over the record leaves it
  o.setting.takenWhole();
  EXPECT_FLOAT_EQ(o.tone.AmpL, 0.75f);
  ASSERT_EQ(o.told.size(), 1u);
  EXPECT_EQ(o.told[0] & kWholeSetting, kWholeSetting);
  EXPECT_EQ(o.told[0] & kSaved, 0u);
  o.told.clear();
  o.setting.saved();
  EXPECT_EQ(o.told, std::vector<SettingParts>{kSaved});
}

}  // namespace
}  // namespace sv
