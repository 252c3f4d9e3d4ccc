// sonaveil-render against the export as the program runs it after start-up.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/resource.h>

#include <filesystem>
#include <functional>

#include "core/SettingFiles.h"
#include "core/Wav.h"
#include "playback/Export.h"
#include "session/Session.h"
#include "sources/SoundLibrary.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

using test::Ramp;

std::string render() { return test::BinDir() + "/sonaveil-render"; }

// Writes one library and one setting into a temporary folder. The in-process export and the
// command line tool both read these two files, so a difference in their output can only come from
// the way they render.
struct Fixture {
  test::TempDir dir;
  test::CapturedMeldungen m;
  Fixture() {
    EXPECT_EQ(test::WriteTestLibrary(dir.file("sv.dll")), "");
    TEinstellung e;
    EinstellungVorgaben(e);
    // The two ears get different values, and some sounds play in one ear only, so swapped or
    // merged channels would show in the byte comparison.
    e.TinnFreqL = 3000;
    e.TinnFreqVolL = 0.3f;
    e.TinnFreqVolR = 0.2f;
    e.TremoloStaerkeR = 0.4f;
    e.VibratoStaerkeL = 0.2f;
    e.GeraeuschEin[3] = {1, 1};
    e.GeraeuschVol[3] = {0.1f, 0.2f};
    e.NaturklangNr = 4;
    e.NaturklangEinL = 1;
    e.NaturklangVolL = 0.3f;
    e.MusikNr = 2;
    e.MusikEinL = e.MusikEinR = 1;
    e.MusikVolL = e.MusikVolR = 0.25f;
    EXPECT_TRUE(ArchivSchreiben(dir.file("setting.sv"), e, m));
  }

  // The program's own path: start-up, loaders, then the export driven tick by tick.
  std::vector<uint8_t> inProcess(const std::string& duration, const std::string& music = {}) {
    auto s = Session::Start(dir.path(), dir.file("setting.sv"));
    LoadProgress none;
    s->LoadNoises(m, dir.file("sv.dll"));
    s->NaturklangTimerLaden(m, none, dir.file("sv.dll"));
    s->MusikTimerLaden(m, none, nullptr, dir.file("sv.dll"));
    if (!music.empty()) {
      // A path remembered here is what MusikOeffnen loads when it gets no callback. Clearing it
      // leaves the callback below as the source of the path.
      s->musikdateiVorgemerkt.clear();
      EXPECT_EQ(s->MusikOeffnen(m, none, [&] { return std::optional<std::string>(music); }), MusikImport::Loaded);
    }
    MixExport job;
    EXPECT_EQ(job.start(dir.file("own.wav"), duration, s->inputs(), m, 1), MixExport::Start::Started);
    bool clipped;
    // Each tick does a piece of the export, so the body stays empty. The loop ends at the first
    // result other than Rendered, and only then is the file read back.
    while (job.tick(s->inputs(), clipped, m) == MixExport::Tick::Rendered) {
    }
    return test::ReadAll(dir.file("own.wav"));
  }
};

TEST(RenderTool, OutputIsByteIdenticalToTheProgramsExport) {
  Fixture f;
  const auto expected = f.inProcess("0,2");
  ASSERT_EQ(test::RunCommand(render() + " --library " + f.dir.file("sv.dll") + " --setting " +
                             f.dir.file("setting.sv") + " --duration 0,2 -o " + f.dir.file("cli.wav")),
            0);
  EXPECT_EQ(test::ReadAll(f.dir.file("cli.wav")), expected);
  // The duration is in minutes: 0,2 is 12 s, and 12 * 44100 gives 529200 frames. Each frame takes
  // 4 bytes (two channels of 16 bits), after a WAV header of 44 bytes.
  EXPECT_EQ(expected.size(), 44u + 4 * 529200);
  // The extension chooses the format: FLAC holds the same values.
  ASSERT_EQ(test::RunCommand(render() + " --library " + f.dir.file("sv.dll") + " --setting " +
                             f.dir.file("setting.sv") + " --duration 0,2 -o " + f.dir.file("cli.FLAC")),
            0);
  // libsndfile wants the format field zero when it opens a file for reading, hence the cleared
  // struct.
  SF_INFO info{};
  SNDFILE* sf = sf_open(f.dir.file("cli.FLAC").c_str(), SFM_READ, &info);
  ASSERT_NE(sf, nullptr);
  EXPECT_EQ(info.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  // Room for one frame more than expected: the read below asks for 529201 frames, so a file that
  // is too long would return more than 529200.
  std::vector<int16_t> flac(2 * 529200 + 2);
  EXPECT_EQ(sf_readf_short(sf, flac.data(), 529201), 529200);
  sf_close(sf);
  // Puts each sample together from the WAV's little-endian bytes, low byte first: 0x34 then 0x12
  // gives 0x1234, and 0xFF 0xFF gives -1. The assertion stops at the first difference instead of
  // reporting up to a million of them.
  for (std::size_t i = 0; i < 2 * 529200; ++i)
    ASSERT_EQ(flac[i], static_cast<int16_t>(expected[44 + 2 * i] | expected[45 + 2 * i] << 8)) << i;
}

TEST(RenderTool, OwnMusicFileAsTheOpenButtonLoadsIt) {
  Fixture f;
  // At 44.1 kHz 4321 frames last about a tenth of a second, while the export runs for 6 s, so the
  // comparison also covers what follows the end of the music.
  const auto music = Ramp(4321, 17, 3, 3);
  ASSERT_TRUE(WriteStereoWav(f.dir.file("mine.wav"), music.data(), 4321));
  const auto expected = f.inProcess("0.1", f.dir.file("mine.wav"));
  std::string out;
  ASSERT_EQ(
      test::RunCommand(render() + " --library " + f.dir.file("sv.dll") + " --setting " + f.dir.file("setting.sv") +
                           " --music " + f.dir.file("mine.wav") + " --duration 0.1 -o " + f.dir.file("cli.wav"),
                       &out),
      0);
  EXPECT_EQ(test::ReadAll(f.dir.file("cli.wav")), expected);
  EXPECT_NE(out.find("Bitte passen Sie die Lautstärke"), std::string::npos);  // the volume hint
}

// A 28 KB FLAC of constant frames at 2757 Hz announces seven hours; converted to 44.1 kHz it
// would unpack to 4.4 GB. It is refused with its message after a few megabytes.
TEST(RenderTool, ADecodeBombIsRefusedWithinLittleMemory) {
  test::TempDir dir;
  // 25000 s at 2757 Hz are 68.9 million samples per channel. With 65535 in each FLAC frame they
  // fit into about 1052 frames, which keeps the silent file tiny.
  ASSERT_EQ(test::RunCommand("ffmpeg -v error -y -f lavfi -i anullsrc=r=2757:cl=stereo -t 25000 -frame_size 65535 "
                             "-c:a flac '" +
                             dir.file("bomb.flac") + "'"),
            0);
  // Makes sure the encoder really produced a small file, without which the refusal would prove
  // little.
  ASSERT_LT(std::filesystem::file_size(dir.file("bomb.flac")), 100000u);
  std::string out;
  EXPECT_EQ(test::RunCommand(render() + " --music " + dir.file("bomb.flac") + " --duration 0.1 -o " + dir.file("x.wav"),
                             &out),
            1);
  EXPECT_NE(out.find("würde beim Entpacken weit mehr Klang ergeben"), std::string::npos) << out;
  // For children this is the peak of the largest one already waited for, not a sum, and it
  // includes ffmpeg and children of earlier tests in this process. The limit is 1 GiB, well below
  // the unpacked size.
  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);
  EXPECT_LT(children.ru_maxrss, 1024L * 1024) << "kB at most in one child";
}

TEST(RenderTool, FailuresExitNonZeroWithTheirMessages) {
  test::TempDir dir;
  std::string out;
  EXPECT_NE(test::RunCommand(render() + " --duration 0 -o " + dir.file("x.wav"), &out), 0);
  EXPECT_NE(out.find("Bitte eine Zeitdauer ungleich 0 wählen."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.wav")));
  // Emptied so that a message of the previous run cannot satisfy the next search.
  out.clear();
  // Two failures in one run: no library, and a target folder that does not exist. Both messages
  // must appear, so the missing library alone does not end a run whose default setting plays
  // nothing from it.
  EXPECT_NE(test::RunCommand(
                render() + " --library " + dir.file("none.dll") + " --duration 1 -o " + dir.file("no/x.wav"), &out),
            0);
  EXPECT_NE(out.find("File-Error"), std::string::npos);
  EXPECT_NE(out.find("Could not write the file!"), std::string::npos);
  // A wrong command line, here an unknown option and below an unknown extension, exits with 2,
  // while the refused music file above exits with 1.
  EXPECT_EQ(test::RunCommand(render() + " --bogus"), 2);
  out.clear();
  EXPECT_EQ(test::RunCommand(render() + " --duration 1 -o " + dir.file("x.ogg"), &out), 2);
  EXPECT_NE(out.find("must end in .wav, .flac, .mp3 or .opus"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.ogg")));
  // Without a library or setting: the defaults, all silent, still a valid file.
  ASSERT_EQ(test::RunCommand(render() + " --duration 0,05 -o " + dir.file("quiet.wav")), 0);
  const auto bytes = test::ReadAll(dir.file("quiet.wav"));
  // 0,05 minutes are 3 s, or 132300 frames.
  ASSERT_EQ(bytes.size(), 44u + 4 * 132300);
  EXPECT_TRUE(std::all_of(bytes.begin() + 44, bytes.end(), [](uint8_t b) { return b == 0; }));
}

// A library that is not there, or cut short, gives no file when the setting plays any of its
// sounds, and a file as before when it plays none of them.
TEST(RenderTool, AMissingOrCutLibraryGivesNoFileForASettingThatPlaysIt) {
  test::TempDir dir;
  test::CapturedMeldungen m;
  ASSERT_EQ(test::WriteTestLibrary(dir.file("sv.dll")), "");
  const auto whole = test::ReadAll(dir.file("sv.dll"));
  {
    std::FILE* f = std::fopen(dir.file("cut.dll").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(whole.data(), 1, whole.size() - 100, f);  // the last entry's end is missing
    std::fclose(f);
  }
  // One setting to try: set changes the defaults, and needsTheLibrary says whether the render must
  // then fail without a whole library.
  struct Case {
    const char* name;
    std::function<void(TEinstellung&)> set;
    bool needsTheLibrary;
  };
  const Case cases[] = {
      {"a noise on one ear",
       [](TEinstellung& e) {
         e.GeraeuschEin[5] = {0, 1}, e.GeraeuschVol[5] = {0.0f, 0.2f};
       },
       true},
      {"the nature sound", [](TEinstellung& e) { e.NaturklangEinR = 1, e.NaturklangVolR = 0.3f; }, true},
      {"a music piece", [](TEinstellung& e) { e.MusikNr = 3, e.MusikEinL = 1, e.MusikVolL = 0.3f; }, true},
      {"only the tone", [](TEinstellung& e) { e.TinnFreqVolL = 0.3f; }, false},
      {"a noise switched on at level 0",
       [](TEinstellung& e) {
         // Only the switches are set and the level is left alone: a sound that is on but cannot be
         // heard does not need the library.
         e.GeraeuschEin[2] = {1, 1};
       },
       false},
  };
  for (const Case& c : cases) {
    // Starts from the defaults for each case, so nothing set by an earlier case carries over.
    TEinstellung e;
    EinstellungVorgaben(e);
    c.set(e);
    ASSERT_TRUE(ArchivSchreiben(dir.file("s.sv"), e, m));
    for (const char* library : {"none.dll", "cut.dll", "sv.dll"}) {
      SCOPED_TRACE(std::string(c.name) + " with " + library);
      const std::string out = dir.file("out.wav");
      // Removes the previous run's file, so that the existence check below speaks of this run
      // alone. A file that is not there is no error.
      std::filesystem::remove(out);
      std::string said;
      const int rc = test::RunCommand(render() + " --library " + dir.file(library) + " --setting " + dir.file("s.sv") +
                                          " --duration 0,01 -o " + out,
                                      &said);
      // The conversion to std::string compares the text, not the pointers. The nature sound with
      // cut.dll must fail; the tone alone with cut.dll must not.
      const bool fails = c.needsTheLibrary && std::string(library) != "sv.dll";
      // Exit code, file and message have to agree: a failure gives all three signs, a success none
      // of them.
      EXPECT_EQ(rc != 0, fails) << said;
      EXPECT_EQ(std::filesystem::exists(out), !fails);
      EXPECT_EQ(said.find("missing or incomplete") != std::string::npos, fails) << said;
    }
  }
}

}  // namespace
}  // namespace sv
