#include "session/Session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "core/ProgramFolder.h"
#include "core/SettingFiles.h"
#include "core/UserConfig.h"
#include "core/Wav.h"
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

// A FIFO (or a device) where a setting, the preferences or a music file should be is not
// waited on: each reader goes on as for a missing file, with the defaults.
TEST(Session, FifosAreNeverWaitedOn) {
  test::TempDir dir;
  for (const char* name : {"Setup.dat", "archive.sv", "sonaveil.conf", "music.wav", "music.flac"})
    ASSERT_EQ(::mkfifo(dir.file(name).c_str(), 0600), 0) << name;
  auto read = std::async(std::launch::async, [&] {
    test::CapturedMeldungen m;
    auto s = Session::Start(dir.path());
    EXPECT_FALSE(s->ArchivLaden(dir.file("archive.sv"), m));
    EXPECT_EQ(ReadWindowSize(dir.file("sonaveil.conf")), 100);
    LoadProgress none;
    for (const char* name : {"music.wav", "music.flac"}) {
      s->musikdateiVorgemerkt = dir.file(name);
      EXPECT_EQ(s->MusikOeffnen(m, none, nullptr), MusikImport::NotOpened) << name;
    }
    return s->einstellung.EinfuehrungGelesen;
  });
  if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Set the reader free (a writer opens each FIFO) before failing.
    for (const char* name : {"Setup.dat", "archive.sv", "sonaveil.conf", "music.wav", "music.flac"})
      ::close(::open(dir.file(name).c_str(), O_WRONLY | O_NONBLOCK));
    FAIL() << "a reader waited on a FIFO";
  }
  TEinstellung defaults;
  EinstellungVorgaben(defaults);
  EXPECT_EQ(read.get(), defaults.EinfuehrungGelesen);
}

// Temporary files of a save the program was killed in go at the next start; other files, and
// one young enough to belong to a save running now, stay.
TEST(Session, StaleTemporariesOfSetupDatAreRemovedAtStart) {
  test::TempDir dir;
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
  const struct {
    const char* name;
    bool aged, stays;
  } files[] = {{"Setup.dat.a1B2c3", true, false}, {"Setup.dat.Zz9999", true, false}, {"Setup.dat.x1y2z3", false, true},
               {"Setup.dat.bak", true, true},     {"Setup.dat.abcdefg", true, true}, {"Other.dat.a1B2c3", true, true}};
  for (const auto& f : files) {
    test::WriteAll(dir.file(f.name), {1, 2, 3});
    if (f.aged) std::filesystem::last_write_time(dir.file(f.name), old);
  }
  test::WriteAll(dir.file("sv.dll"), {});  // a portable folder: the setting lives here
  Session::Start(dir.path());
  for (const auto& f : files) EXPECT_EQ(std::filesystem::exists(dir.file(f.name)), f.stays) << f.name;
}

// A remembered music file whose load failed (or never ended) is not loaded by itself at the
// next start: a message says so, and asked for again it is read as usual.
TEST(Session, ARememberedMusicFileThatFailedIsNotLoadedByItselfAgain) {
  test::TempDir dir;
  test::WriteAll(dir.file("broken.flac"), std::vector<uint8_t>(3000, 0x33));
  test::CapturedMeldungen m;
  LoadProgress none;
  auto s = Session::Start(dir.path());
  s->musicGuardFile = dir.file("state/music-loading");
  s->musikdateiVorgemerkt = dir.file("broken.flac");
  EXPECT_EQ(s->MusikOeffnen(m, none, nullptr), MusikImport::FormatRefused);
  ASSERT_TRUE(std::filesystem::exists(s->musicGuardFile));

  auto next = Session::Start(dir.path());
  next->musicGuardFile = s->musicGuardFile;
  next->musikdateiVorgemerkt = dir.file("broken.flac");
  m.texts.clear();
  EXPECT_EQ(next->MusikOeffnen(m, none, nullptr), MusikImport::FailedBefore);
  ASSERT_EQ(m.texts.size(), 1u);
  EXPECT_NE(m.texts[0].find("broken.flac wurde beim letzten Mal nicht fertig geladen"), std::string::npos)
      << m.texts[0];
  next->musikdateiVorgemerkt = dir.file("broken.flac");
  EXPECT_EQ(next->MusikOeffnen(m, none, nullptr), MusikImport::FormatRefused);

  // A file that loads leaves no guard behind.
  const auto samples = test::Ramp(100);
  ASSERT_TRUE(WriteStereoWav(dir.file("fine.wav"), samples.data(), 100));
  next->musikdateiVorgemerkt = dir.file("fine.wav");
  EXPECT_EQ(next->MusikOeffnen(m, none, nullptr), MusikImport::Loaded);
  EXPECT_FALSE(std::filesystem::exists(s->musicGuardFile));
}

}  // namespace
}  // namespace sv
