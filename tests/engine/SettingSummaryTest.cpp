// The setting in words, without a window: the overview's grids, the printout's rows and the
// report's (only what plays).
#include "engine/SettingSummary.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// The printout's known setting: tones at 4000 and 6300 Hz, pink noise, the small waterfall and
// "Mondklang"; the levels are 20·log10 of the fractions, worked by hand.
TEinstellung Known() {
  TEinstellung e;
  e.Sprache = 1;
  e.TinnFreqL = 4000, e.TinnFreqR = 6300;
  e.TinnFreqVolL = 0.3f, e.TinnFreqVolR = 0.25f;
  e.VibratoStaerkeR = 0.5f;
  e.VibFreqL = 2, e.VibFreqR = 4.25f;
  e.TremFreqL = e.TremFreqR = 2;
  e.GeraeuschVol[3][0] = e.GeraeuschVol[3][1] = 0.2f;
  e.GeraeuschEin[3][0] = e.GeraeuschEin[3][1] = 1;
  e.GeraeuschVol[7][0] = 0.5f;  // the fridge: a level, switched off
  e.NaturklangNr = 9;
  e.NaturklangVolL = e.NaturklangVolR = 0.36f;
  e.MusikNr = 2;
  e.MusikVolL = e.MusikVolR = 0.1f;
  return e;
}

TEST(SettingSummary, TheFourGridsAsTheOverviewShowsThem) {
  const std::vector<GridTexts> grids = SettingSummary(Known(), 1, "");
  ASSERT_EQ(grids.size(), 4u);  // the notch is off: no block of its own
  EXPECT_EQ(grids[0], (GridTexts{{"Tinnitus-Frequenz", "L", "R"},
                                 {"Frequenz [Hz]:", "4000", "6300"},
                                 {"Pegel [dB] (0..1):", "-10.5 (0.30)", "-12.0 (0.25)"},
                                 {"Vibratostärke:", "0.00", "0.50"},
                                 {"Vibr.-Frequenz [Hz]:", "2.00", "4.25"},
                                 {"Tremolostärke:", "0.00", "0.00"},
                                 {"Trem.-Frequenz [Hz]:", "2.00", "2.00"}}));
  ASSERT_EQ(grids[1].size(), 13u);
  EXPECT_EQ(grids[1][4], (std::array<std::string, 3>{"Rosa Rauschen:", "-14.0 (0.20)", "-14.0 (0.20)"}));
  EXPECT_EQ(grids[1][8], (std::array<std::string, 3>{"Kühlschrank:", "---", "---"}));
  EXPECT_EQ(grids[2], (GridTexts{{"Naturklänge", "L", "R"},
                                 {"Pegel [dB] (0..1):", "-8.9 (0.36)", "-8.9 (0.36)"},
                                 {"Beschreibung:", "Kleiner Wasserfall", "dto."}}));
  EXPECT_EQ(grids[3][2], (std::array<std::string, 3>{"Beschreibung:", "Mondklang", "dto."}));
  // In English, with the notch on (a quarter octave) and the own music file.
  TEinstellung e = Known();
  e.KerbModus = 1, e.KerbBreite = 0.25f, e.MusikNr = 10;
  const std::vector<GridTexts> english = SettingSummary(e, 2, "/home/a/Musik/abend.wav");
  ASSERT_EQ(english.size(), 5u);
  EXPECT_EQ(english[1][8][0], "Fridge:");
  EXPECT_EQ(english[3][2][1], "/home/a/Musik/abend.wav");
  EXPECT_EQ(english[4], (GridTexts{{"Notched sound", "L", "R"},
                                   {"Frequency:", "4000 Hz", "6300 Hz"},
                                   {"Width:", "0.25 octaves", "dto."}}));
}

TEST(SettingSummary, TheReportsRowsAreWhatPlays) {
  TEinstellung e = Known();
  e.AbgleichVonL = 3900, e.AbgleichBisL = 4100;  // the left ear matched, the right never (still 1000 Hz)
  e.TinnFreqR = 1000;
  e.TonAusR = 1;
  e.NaturklangEinL = 1;  // the recording on the left only; the music switched off
  const std::vector<GridTexts> shown = PlayingSummary(e, 2, "");
  ASSERT_EQ(shown.size(), 4u);  // tone, noise, recording, notch
  EXPECT_EQ(shown[0], (GridTexts{{"Tinnitus frequency", "L", "R"},
                                 {"Frequency [Hz]:", "4000", "not matched"},
                                 {"Level [dB] (0..1):", "-10.5 (0.30)", "tone off"},
                                 {"Vibrato-Intensity:", "0.00", "---"},
                                 {"Vibr.-Frequency [Hz]:", "2.00", "---"},
                                 {"Tremolo-Intensity:", "0.00", "---"},
                                 {"Trem.-Frequency [Hz]:", "2.00", "---"}}));
  EXPECT_EQ(shown[1], (GridTexts{{"Tinnitus noise [dB]", "L", "R"}, {"Pink noise:", "-14.0 (0.20)", "-14.0 (0.20)"}}));
  EXPECT_EQ(shown[2], (GridTexts{{"Sounds of nature", "L", "R"},
                                 {"Level [dB] (0..1):", "-8.9 (0.36)", "---"},
                                 {"Description:", "Small Waterfall", "dto."}}));
  EXPECT_EQ(shown[3], (GridTexts{{"Notched sound", "L", "R"}, {"Notch:", "off", "dto."}}));
  // Both tones off: the frequencies stay (the finding), nothing of their sound.
  e.TonAusL = 1;
  EXPECT_EQ(PlayingSummary(e, 2, "")[0], (GridTexts{{"Tinnitus frequency", "L", "R"},
                                                    {"Frequency [Hz]:", "4000", "not matched"},
                                                    {"Level [dB] (0..1):", "tone off", "tone off"}}));
}

}  // namespace
}  // namespace sv
