#include "session/Session.h"

#include <gtest/gtest.h>

#include "core/ProgramFolder.h"
#include "core/SettingFiles.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

TEST(ProgramFolder, CutAtLastSeparator) {
  EXPECT_EQ(FolderOfPath("/opt/sonaveil/bin/sonaveil"), "/opt/sonaveil/bin");
  EXPECT_EQ(FolderOfPath("/sonaveil"), "");
  EXPECT_EQ(DataFilePath("", "Setup.dat"), "/Setup.dat");
  EXPECT_EQ(DataFilePath("/opt/x", "sv.dll"), "/opt/x/sv.dll");
  // The test executable runs from the build's bin folder.
  EXPECT_TRUE(ProgramFolder().ends_with("/bin")) << ProgramFolder();
}

TEST(Session, CoreStepsFromSetupDatAndShutdownWritesItBack) {
  test::TempDir dir;
  test::CapturedMeldungen m;
  TEinstellung saved;
  EinstellungVorgaben(saved);
  saved.EinfuehrungGelesen = 1;
  saved.Sprache = 2;
  saved.TinnFreqL = 4000.0f;
  saved.TinnFreqVolL = 0.5f;
  saved.FreqFaktorL = 2;
  saved.FreqFaktorR = 9;
  saved.MusikNr = 10;
  saved.setMusikDatei("/home/u/own.wav");
  ASSERT_TRUE(SetupDatSchreiben(dir.path(), saved, m));

  auto s = Session::Start(dir.path());
  EXPECT_EQ(s->einstellung.Sprache, 2);
  EXPECT_EQ(s->einstellung.FreqFaktorR, 1);
  EXPECT_EQ(s->musikdateiVorgemerkt, "/home/u/own.wav");
  // Derived with the multiplier 2: 4000 * 6.28318 * 2 / 44100 as a float.
  EXPECT_EQ(s->tone.PhaseIncL, 1.13980591f);
  EXPECT_EQ(s->tone.AmpL, 0.5f);
  EXPECT_EQ(s->cosTable[0], 1.0f);
  EXPECT_EQ(s->mixer.FadeFactor, 0.0f);
  EXPECT_EQ(s->mixer.ToneFactor, 1.0f);
  for (const auto& slot : s->slots.noise) EXPECT_TRUE(slot.empty());

  s->einstellung.TinnFreqVolR = 0.25f;
  s->Shutdown(m);
  TEinstellung next;
  SetupDatLesen(dir.path(), next);
  EXPECT_EQ(next.TinnFreqVolR, 0.25f);
  EXPECT_EQ(next.musikDateiText(), "/home/u/own.wav");
  EXPECT_TRUE(m.texts.empty());
}

// Own music in a compressed format is loaded again at the next start from the path the
// setting keeps, as a WAV file is.
TEST(Session, OwnFlacMusicIsLoadedAgainAtTheNextStart) {
  test::TempDir dir;
  test::CapturedMeldungen m;
  const std::string flac = dir.file("own.flac");
  ASSERT_EQ(test::RunCommand("sox -n -r 44100 -c 2 -b 16 '" + flac + "' synth 0.5 sine 440"), 0);
  TEinstellung saved;
  EinstellungVorgaben(saved);
  saved.MusikNr = 10;
  saved.setMusikDatei(flac);
  ASSERT_TRUE(SetupDatSchreiben(dir.path(), saved, m));
  auto s = Session::Start(dir.path());
  LoadProgress none;
  s->MusikTimerLaden(m, none, nullptr, dir.file("sv.dll"));
  EXPECT_TRUE(m.texts.empty());
  EXPECT_EQ(s->slots.music.frames, 22050);
  EXPECT_EQ(s->einstellung.MusikNr, 10);
  EXPECT_EQ(s->einstellung.musikDateiText(), flac);
}

}  // namespace
}  // namespace sv
