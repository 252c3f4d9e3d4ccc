// The sonaveil-library command line: build, list, extract, scramble, and its errors.
#include <gtest/gtest.h>

#include <fstream>

#include "core/Wav.h"
#include "sources/MusicFile.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

using test::Ramp;
using test::RunCommand;

std::string tool() { return test::BinDir() + "/sonaveil-library"; }

// Takes three recordings through a manifest into a library and back out to WAV, so build, list and
// extract are checked against each other and against the samples made here.
TEST(LibraryTool, BuildListExtractRoundTrip) {
  test::TempDir dir;
  // The lengths 10, 1000 and 77 differ so that recordings put in the wrong place show up in the
  // listing.
  const auto noise = Ramp(10, 3, -32768, 32767), nature = Ramp(1000), music = Ramp(77, -9, 4, 4);
  ASSERT_TRUE(WriteStereoWav(dir.file("n.wav"), noise.data(), 10));
  ASSERT_TRUE(WriteStereoWav(dir.file("a.wav"), nature.data(), 1000));
  ASSERT_TRUE(WriteStereoWav(dir.file("m.wav"), music.data(), 77));
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the tool reads the manifest. The empty line between the entries has to be skipped.
  std::ofstream(dir.file("manifest")) << "noise " << dir.file("n.wav") << "\n\nnature " << dir.file("a.wav")
                                      << "\nmusic " << dir.file("m.wav") << "\n";
  ASSERT_EQ(RunCommand(tool() + " build " + dir.file("manifest") + " -o " + dir.file("sv.dll")), 0);

  std::string listing;
  ASSERT_EQ(RunCommand(tool() + " list " + dir.file("sv.dll"), &listing), 0);
  // The single music entry becomes title 0, and titles 1 to 4 are still listed, with 0 frames.
  // Noise and nature list only the entry given.
  EXPECT_EQ(listing, "N0 1\nN1 1\nnoise 0 10\nnature 0 1000\nmusic 0 77\nmusic 1 0\nmusic 2 0\nmusic 3 0\nmusic 4 0\n");

  ASSERT_EQ(RunCommand(tool() + " extract " + dir.file("sv.dll") + " nature 0 -o " + dir.file("out.wav")), 0);
  std::string error;
  const auto back = ReadStereoWav(dir.file("out.wav"), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->samples, nature);
  ASSERT_EQ(RunCommand(tool() + " extract " + dir.file("sv.dll") + " noise 0 -o " + dir.file("n2.wav")), 0);
  EXPECT_EQ(ReadStereoWav(dir.file("n2.wav"), error)->samples, noise);
}

TEST(LibraryTool, ScrambledFileLoadsToTheSamplesOfItsWav) {
  test::TempDir dir;
  const auto samples = Ramp(1003, 29, -5, 17);
  ASSERT_TRUE(WriteStereoWav(dir.file("own.wav"), samples.data(), 1003));
  ASSERT_EQ(RunCommand(tool() + " scramble " + dir.file("own.wav") + " -o " + dir.file("own.vas")), 0);
  // Without this check a scramble that merely copied the file would pass the test.
  EXPECT_NE(test::ReadAll(dir.file("own.vas")), test::ReadAll(dir.file("own.wav")));
  for (const char* name : {"own.wav", "own.vas"}) {
    // Fresh for each file, so the scrambled one can't pass on samples left by the plain one.
    TEinstellung e;
    SoundSlot slot;
    int32_t pos = 5;
    test::CapturedMeldungen m;
    test::RecordedProgress p;
    ASSERT_EQ(MusikDateiLaden(dir.file(name), slot, pos, e, m, p), MusikImport::Loaded) << name;
    EXPECT_EQ(slot.samples, samples) << name;
  }
}

TEST(LibraryTool, BadArgumentsAndFilesGiveOneLineAndNonZeroExit) {
  test::TempDir dir;
  test::WriteAll(dir.file("junk.dll"), std::vector<uint8_t>(100, 7));
  std::ofstream(dir.file("bad-manifest")) << "sparkle " << dir.file("x.wav") << "\n";
  // From no arguments at all to missing files, files of the wrong content and a manifest with an
  // unknown kind of sound.
  const std::string cases[] = {
      "",
      "list",
      "list " + dir.file("missing.dll"),
      "list " + dir.file("junk.dll"),
      "extract " + dir.file("junk.dll") + " noise 0 -o " + dir.file("o.wav"),
      "build " + dir.file("bad-manifest") + " -o " + dir.file("o.dll"),
      "build " + dir.file("missing") + " -o " + dir.file("o.dll"),
      "scramble " + dir.file("junk.dll") + " -o " + dir.file("o.vas"),
  };
  for (const auto& args : cases) {
    std::string out;
    // Any non-zero code will do, but the tool must also say something: a silent failure fails the
    // test.
    EXPECT_NE(RunCommand(tool() + " " + args, &out), 0) << args;
    EXPECT_FALSE(out.empty()) << args;
  }
}

}  // namespace
}  // namespace sv
