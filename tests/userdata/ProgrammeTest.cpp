#include "userdata/Programme.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Programmes.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

Programme Sample() {
  return test::MakeProgramme("Einschlafen – leise", 30, 600, [](TEinstellung& e) {
    e.TinnFreqL = 4000;
    e.NaturklangNr = 3;
  });
}

// A programme written and read back is the same; its file says what the README documents.
TEST(Programme, ARoundTripKeepsEveryField) {
  const Programme p = Sample();
  const std::string text = ProgrammeText(p);
  EXPECT_EQ(text.rfind("Sonaveil programme 1\nname: Einschlafen – leise\nlength: 30\nfade: 600\nsetting: ", 0), 0u);
  const ProgrammeRead read = ParseProgramme(text);
  ASSERT_TRUE(read.programme);
  EXPECT_EQ(*read.programme, p);
  // Lines ending in CR LF and keys of a later edition of version 1 are taken too.
  std::string windows;
  for (char c : text) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ParseProgramme(windows + "colour: blue\r\n").programme, p);
  // The quiet end is a line of its own, only when chosen; another value of it ends as usual.
  EXPECT_EQ(text.find("quiet"), std::string::npos);
  Programme quiet = p;
  quiet.quietAfter = true;
  const std::string quietText = ProgrammeText(quiet);
  EXPECT_NE(quietText.find("\nquiet: 1\n"), std::string::npos);
  EXPECT_EQ(ParseProgramme(quietText).programme, quiet);
  EXPECT_EQ(ParseProgramme(text + "quiet: 2\n").programme, p);
}

// Files that are no programme, come from a newer version, or miss or break a field are never
// half-read.
TEST(Programme, DamagedForeignAndNewerFilesAreRefused) {
  using P = ProgrammeRead::Problem;
  const std::string good = ProgrammeText(Sample());
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::string setting = good.substr(good.find("setting: ") + 9);
  const struct {
    std::string text;
    P problem;
  } cases[] = {
      {"", P::NotAProgramme},
      {"[Desktop Entry]\nName=x\n", P::NotAProgramme},
      {with("programme 1", "programme 0"), P::NotAProgramme},
      {with("programme 1", "programme 2"), P::Newer},
      {with("length: 30", "length: 601"), P::Damaged},
      {with("length: 30", "length: -1"), P::Damaged},
      {with("length: 30", "length: 30min"), P::Damaged},
      {with("fade: 600", "fade: 3601"), P::Damaged},
      {with("fade: 600", "fade: -60"), P::Damaged},
      {with("name: Einschlafen – leise", "name:    "), P::Damaged},
      {with(setting, setting.substr(4)), P::Damaged},        // 621 bytes
      {with(setting, "!" + setting.substr(1)), P::Damaged},  // not base64
      {good.substr(0, good.find("setting: ")), P::Damaged},  // cut short
  };
  for (const auto& c : cases) {
    const ProgrammeRead read = ParseProgramme(c.text);
    EXPECT_FALSE(read.programme) << c.text.substr(0, 60);
    EXPECT_EQ(read.problem, c.problem) << c.text.substr(0, 60);
  }
}

// Names are trimmed, 1-100 characters of valid UTF-8 without control characters; any name gives
// a file name of letters, digits and a hash, never a path.
TEST(Programme, NamesAreCheckedAndFileNamesSafe) {
  EXPECT_EQ(ProgrammeName("  Ruhe am Tag \t"), "Ruhe am Tag");
  EXPECT_EQ(ProgrammeName(std::string(100, 'x')), std::string(100, 'x'));
  EXPECT_EQ(ProgrammeName(std::string(50, 'x') + std::string(50 * 2, '\xC3')), std::nullopt);  // broken UTF-8
  std::string umlauts;
  for (int i = 0; i < 100; ++i) umlauts += "ü";
  EXPECT_EQ(ProgrammeName(umlauts), umlauts);  // 100 characters, 200 bytes
  for (const std::string& bad : {std::string(), std::string("   "), std::string(101, 'x'), std::string(300, 'y'),
                                 std::string("a\nb"), std::string("tab\x01")})
    EXPECT_EQ(ProgrammeName(bad), std::nullopt) << bad.size();
  const std::string file = ProgrammeFileName("../../etc/passwd");
  EXPECT_EQ(file.find('/'), std::string::npos);
  EXPECT_EQ(file.rfind("etcpasswd-", 0), 0u);
  EXPECT_NE(ProgrammeFileName("a/b"), ProgrammeFileName("ab"));  // the hash keeps them apart
  EXPECT_EQ(ProgrammeFileName("Einschlafen"), ProgrammeFileName("Einschlafen"));
  EXPECT_LT(ProgrammeFileName(umlauts).size(), 80u);
}

// The folder: saved, listed by name with the damaged ones after them, replaced under the same
// name, removed; a failed write leaves the old file as it was.
TEST(Programme, TheShelfSavesListsReplacesAndRemoves) {
  test::TempDir dir;
  const ProgrammeShelf shelf(dir.file("programmes"));  // made by the first save
  Programme a = Sample(), b = Sample();
  b.name = "Ruhe am Tag";
  b.lengthMinutes = 0;
  b.fadeSeconds = 0;
  ASSERT_TRUE(shelf.save(b));
  ASSERT_TRUE(shelf.save(a));
  test::WriteAll(dir.file("programmes/broken.sonaveil-programme"), {'x'});
  test::WriteAll(dir.file("programmes/notes.txt"), {'x'});  // not a programme file: not listed
  auto list = shelf.list();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].programme->name, a.name);
  EXPECT_EQ(list[1].programme->name, b.name);
  EXPECT_FALSE(list[2].programme);
  EXPECT_EQ(list[2].problem, ProgrammeRead::Problem::NotAProgramme);
  a.lengthMinutes = 45;
  ASSERT_TRUE(shelf.save(a));
  EXPECT_EQ(shelf.find(a.name)->lengthMinutes, 45);
  EXPECT_EQ(shelf.list().size(), 3u);
  // A file size limit below the file's size makes the write fail part-way, as a full disk
  // would: the programme on disk stays whole.
  const std::string aFile = dir.file("programmes/" + ProgrammeFileName(a.name));
  const auto before = test::ReadAll(aFile);
  a.lengthMinutes = 50;
  EXPECT_FALSE(test::WithFileSizeLimit(100, [&] { return shelf.save(a); }));
  EXPECT_EQ(test::ReadAll(aFile), before);
  EXPECT_TRUE(shelf.remove(b.name));
  EXPECT_FALSE(shelf.find(b.name));
  EXPECT_FALSE(shelf.save(Programme{}));  // no name
}

// A file at a programme's file name that holds another programme (two names sharing a hash, or
// a file renamed by hand) is never written over; a programme kept under an older version's file
// name is saved into that file, not a second one.
TEST(Programme, SavingNeverReplacesAnotherProgrammesFile) {
  test::TempDir dir;
  const ProgrammeShelf shelf(dir.file("programmes"));
  Programme a = Sample(), b = Sample();
  b.name = "Abend";
  ASSERT_TRUE(shelf.save(b));
  std::filesystem::rename(dir.file("programmes/" + ProgrammeFileName(b.name)),
                          dir.file("programmes/" + ProgrammeFileName(a.name)));
  ASSERT_TRUE(shelf.save(a));
  ASSERT_EQ(shelf.list().size(), 2u);
  EXPECT_TRUE(shelf.find(a.name));
  EXPECT_TRUE(shelf.find(b.name));
  const std::string old = dir.file("programmes/Abend-1a2b3c4d.sonaveil-programme");
  std::filesystem::rename(dir.file("programmes/" + ProgrammeFileName(a.name)), old);
  b.lengthMinutes = 12;
  ASSERT_TRUE(shelf.save(b));
  EXPECT_EQ(shelf.list().size(), 2u);
  EXPECT_EQ(ReadProgrammeFile(old).programme->lengthMinutes, 12);
}

}  // namespace
}  // namespace sv
