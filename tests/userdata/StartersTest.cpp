#include "userdata/Starters.h"

#include <gtest/gtest.h>

#include "tests/support/Programmes.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

// A user's matched setting with sounds of its own: a cricket on the left, music from his file.
TEinstellung Matched(bool ownMusic) {
  TEinstellung e = TEinstellung::fromBytes(test::MakeProgramme("x", 1, 0).setting);
  e.Sprache = 2;
  e.TinnFreqL = 4000.0f;
  e.TinnFreqR = 6300.0f;
  e.TinnFreqVolL = 0.3f;
  e.VibratoStaerkeR = 0.2f;
  e.AbgleichVonL = 3800.0f;
  e.AbgleichBisL = 4200.0f;
  e.FreqFaktorL = 2;
  e.KerbBreite = 0.5f;
  e.GeraeuschEin[1] = {1, 0};
  e.GeraeuschVol[1] = {0.7f, 0.0f};
  e.MusikNr = ownMusic ? 10 : 2;
  e.MusikEinL = e.MusikEinR = 1;
  e.MusikVolL = e.MusikVolR = 0.8f;
  if (ownMusic) e.setMusikDatei("/home/a/Musik/abend.mp3");
  return e;
}

// Each starter is the user's setting with every sound off and its own at quiet levels: -26 dB
// for noises (0.05), -20 dB for recordings (0.1); the tone profile stays, the tone itself is out.
TEST(Starters, TheRecipesOnTheUsersOwnTone) {
  for (const bool ownMusic : {false, true}) {
    SCOPED_TRACE(ownMusic ? "own music" : "no own music");
    const TEinstellung current = Matched(ownMusic);
    auto expected = [&](auto change) {
      TEinstellung e = current;
      for (auto& on : e.GeraeuschEin) on = {0, 0};
      for (auto& v : e.GeraeuschVol) v = {0.0f, 0.0f};
      e.MusikEinL = e.MusikEinR = 0;
      e.MusikVolL = e.MusikVolR = 0.0f;
      e.TonAusL = e.TonAusR = 1;
      change(e);
      return e;
    };
    EXPECT_EQ(StarterSetting(Starter::Einschlafen, current), expected([](TEinstellung& e) {
                e.NaturklangNr = 9;  // the small waterfall
                e.NaturklangEinL = e.NaturklangEinR = 1;
                e.NaturklangVolL = e.NaturklangVolR = 0.1f;
                e.GeraeuschEin[4] = {1, 1};  // red-brown noise
                e.GeraeuschVol[4] = {0.05f, 0.05f};
                e.ImmerNeu = 1;  // never repeating
              }));
    EXPECT_EQ(StarterSetting(Starter::RuheAmTag, current), expected([](TEinstellung& e) {
                e.GeraeuschEin[3] = {1, 1};  // pink noise
                e.GeraeuschVol[3] = {0.05f, 0.05f};
                e.ImmerNeu = 1;
              }));
    EXPECT_EQ(StarterSetting(Starter::Kerbe, current), expected([&](TEinstellung& e) {
                e.KerbModus = 1;
                if (ownMusic) {
                  e.MusikEinL = e.MusikEinR = 1;
                  e.MusikVolL = e.MusikVolR = 0.1f;
                } else {
                  e.GeraeuschEin[3] = {1, 1};
                  e.GeraeuschVol[3] = {0.05f, 0.05f};
                }
              }));
  }
}

// The starters as programmes: named in the setting's language, with their lengths and fades, and
// marked so that a start builds them anew; any other programme plays the setting it holds.
TEST(Starters, ProgrammesThatAreBuiltAnewWhenStarted) {
  TEinstellung current = Matched(false);
  const struct {
    Starter s;
    const char* english;
    int minutes, fade;
  } cases[] = {{Starter::Einschlafen, "Falling asleep", 30, 600},
               {Starter::RuheAmTag, "Quiet by day", 0, 0},
               {Starter::Kerbe, "Notch, 1 hour", 60, 0}};
  for (const auto& c : cases) {
    const Programme p = StarterProgramme(c.s, current);
    EXPECT_EQ(p.name, c.english);
    EXPECT_EQ(p.lengthMinutes, c.minutes);
    EXPECT_EQ(p.fadeSeconds, c.fade);
    EXPECT_EQ(ParseProgramme(ProgrammeText(p)).programme, p);  // the mark survives the file
    TEinstellung later = current;
    later.TinnFreqL = 5000.0f;
    EXPECT_EQ(TEinstellung::fromBytes(ProgrammeSetting(p, later)).TinnFreqL, 5000.0f);
  }
  current.Sprache = 1;
  EXPECT_EQ(StarterProgramme(Starter::Kerbe, current).name, "Kerbe, 1 Stunde");
  const Programme own = test::MakeProgramme("Eigenes", 30, 0, [](TEinstellung& e) { e.TinnFreqL = 1234.0f; });
  EXPECT_EQ(ProgrammeSetting(own, current), own.setting);
  // A starter number this version does not know plays as the setting it holds.
  std::string text = ProgrammeText(StarterProgramme(Starter::Kerbe, current));
  text.replace(text.find("starter: 3"), 10, "starter: 9");
  EXPECT_EQ(ParseProgramme(text).programme->starter, 0);
}

}  // namespace
}  // namespace sv
