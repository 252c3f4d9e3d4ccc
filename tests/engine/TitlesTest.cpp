// What a session plays, in words, and whether anything can be heard at all.
#include <gtest/gtest.h>

#include "core/Einstellung.h"
#include "engine/Titles.h"

namespace sv {
namespace {

TEinstellung silent() {
  TEinstellung e;
  EinstellungVorgaben(e);
  return e;
}

// Parts appear in the order tone, nature, music, and "Sonaveil" stands in when none is named.
// Title and audibility are checked separately because they can differ: a noise alone is audible
// but adds no name.
TEST(Titles, NamesWhatIsHeard) {
  const struct {
    const char* what;
    // A plain function pointer, so the setters must be lambdas without captures.
    void (*set)(TEinstellung&);
    int sprache;
    const char* title;
    bool audible;
  } cases[] = {
      {"nothing", [](TEinstellung&) {}, 1, "Sonaveil", false},
      {"both tones",
       [](TEinstellung& e) {
         e.TinnFreqL = 4000, e.TinnFreqR = 6300;
         e.TinnFreqVolL = e.TinnFreqVolR = 0.3f;
       },
       1, "Tinnitus 4000 Hz / 6300 Hz", true},
      {"the right tone only, nature and music",
       [](TEinstellung& e) {
         // One ear is enough: nature is on only at the right and music only at the left, yet both
         // are named. The left tone keeps its silent default, so its frequency is left out.
         e.TinnFreqR = 6300, e.TinnFreqVolR = 0.3f;
         e.NaturklangNr = 9, e.NaturklangEinR = 1, e.NaturklangVolR = 0.5f;
         e.MusikNr = 2, e.MusikEinL = 1, e.MusikVolL = 0.1f;
       },
       1, "Tinnitus 6300 Hz · Kleiner Wasserfall · Mondklang", true},
      {"in English",
       [](TEinstellung& e) {
         e.NaturklangNr = 9, e.NaturklangEinL = 1, e.NaturklangVolL = 0.5f;
         e.MusikNr = 2, e.MusikEinL = 1, e.MusikVolL = 0.1f;
       },
       2, "Small Waterfall · Moony Sound", true},
      {"a tone switched off in the mix", [](TEinstellung& e) { e.TinnFreqVolL = 0.5f, e.TonAusL = 1; }, 1, "Sonaveil",
       false},
      {"a switch on at level 0, a level with its switch off",
       [](TEinstellung& e) {
         // A source needs both its switch and a level above 0; each half alone stays silent.
         e.NaturklangEinL = 1, e.NaturklangVolL = 0.0f;
         e.MusikEinL = 0, e.MusikVolL = 0.5f;
         e.GeraeuschEin[3][0] = 1, e.GeraeuschVol[3][0] = 0.0f;
       },
       1, "Sonaveil", false},
      {"a noise alone", [](TEinstellung& e) { e.GeraeuschEin[3][1] = 1, e.GeraeuschVol[3][1] = 0.2f; }, 1, "Sonaveil",
       true},
      {"the user's own music", [](TEinstellung& e) { e.MusikNr = 10, e.MusikEinR = 1, e.MusikVolR = 0.2f; }, 1,
       "mine.wav", true},
  };
  for (const auto& c : cases) {
    // A fresh record for each case, so no setting leaks into the next.
    TEinstellung e = silent();
    c.set(e);
    // Every case gets the path, but only music number 10 takes its title from it, cut down to the
    // file name.
    EXPECT_EQ(SessionTitle(e, c.sprache, "/home/u/Musik/mine.wav"), c.title) << c.what;
    EXPECT_EQ(AnythingAudible(e), c.audible) << c.what;
  }
}

TEST(Titles, DescriptionsOutsideTheirRangesAreEmpty) {
  EXPECT_EQ(NatureDescription(0, 1), "Delphine unter Wasser");
  EXPECT_EQ(NatureDescription(14, 2), "Evening in the trees");
  EXPECT_EQ(NatureDescription(15, 1), "");
  EXPECT_EQ(NatureDescription(-1, 1), "");
  EXPECT_EQ(MusicDescription(5, 1), "Magische Flöte");
  // Unlike nature, music has no entry 0. Number 10 is the user's own file, which SessionTitle
  // names from its path, so it has no description here.
  EXPECT_EQ(MusicDescription(0, 1), "");
  EXPECT_EQ(MusicDescription(10, 2), "");
}

}  // namespace
}  // namespace sv
