#include "core/FileIo.h"
#include "core/SettingFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "tests/support/TestSupport.h"

namespace sv {
namespace {

using test::CapturedMeldungen;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

std::vector<uint8_t> patterned(std::size_t n) {
  std::vector<uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 37 + 5);
  return v;
}

TEST(SetupDat, FirstStartWithoutFileTakesDefaults) {
  TempDir dir;
  TEinstellung e;  // all zero, as at program start
  const std::string pending = SetupDatLesen(dir.path(), e);
  EXPECT_EQ(pending, "");
  EXPECT_EQ(e.EinfuehrungGelesen, 0);
  EXPECT_EQ(e.Sprache, 1);
  EXPECT_EQ(e.TinnFreqL, 1000.0f);
  EXPECT_EQ(e.VibFreqR, 2.0f);
  EXPECT_EQ(e.TremFreqL, 2.0f);
  EXPECT_EQ(e.FreqFaktorL, 1);
  EXPECT_EQ(e.FreqFaktorR, 1);
  EXPECT_EQ(e.NaturklangNr, 0);
  EXPECT_EQ(e.MusikNr, 0);
  EXPECT_EQ(e.TinnFreqVolL, 0.0f);
}

TEST(SetupDat, WriteAndReadBackAll624Bytes) {
  TempDir dir;
  CapturedMeldungen m;
  auto raw = patterned(kEinstellungBytes);
  raw[356] = 2, raw[357] = raw[358] = raw[359] = 0;  // valid multipliers survive the start-up rule
  raw[360] = 1, raw[361] = raw[362] = raw[363] = 0;
  TEinstellung::Bytes bytes;
  std::copy(raw.begin(), raw.end(), bytes.begin());
  ASSERT_TRUE(SetupDatSchreiben(dir.path(), TEinstellung::fromBytes(bytes), m));
  EXPECT_EQ(ReadAll(dir.file("Setup.dat")), raw);
  TEinstellung back;
  SetupDatLesen(dir.path(), back);
  EXPECT_EQ(back.toBytes(), bytes);
  EXPECT_TRUE(m.texts.empty());
}

TEST(SetupDat, ShortFileReplacesLeadingBytesLongFileIsCut) {
  TempDir dir;
  WriteAll(dir.file("Setup.dat"), {2, 0, 0, 0, 9});  // EinfuehrungGelesen 2, one byte of Sprache
  TEinstellung e;
  e.Sprache = 0x0100;
  e.TinnFreqL = 333.0f;
  SetupDatLesen(dir.path(), e);
  EXPECT_EQ(e.EinfuehrungGelesen, 2);
  EXPECT_EQ(e.Sprache, 0x0109);
  EXPECT_EQ(e.TinnFreqL, 333.0f);  // kept: the file did not reach it

  auto longer = patterned(700);
  WriteAll(dir.file("Setup.dat"), longer);
  TEinstellung f;
  SetupDatLesen(dir.path(), f);
  CapturedMeldungen m;
  SetupDatSchreiben(dir.path(), f, m);
  EXPECT_EQ(ReadAll(dir.file("Setup.dat")).size(), kEinstellungBytes);
}

TEST(SetupDat, MultipliersNormalisedOnStartButNotForArchives) {
  TempDir dir;
  CapturedMeldungen m;
  TEinstellung e;
  e.FreqFaktorR = 0;
  e.FreqFaktorL = 7;
  ASSERT_TRUE(ArchivSchreiben(dir.file("a.sv"), e, m));
  ASSERT_TRUE(SetupDatSchreiben(dir.path(), e, m));
  TEinstellung fromArchive, fromSetup;
  ASSERT_TRUE(ArchivLesen(dir.file("a.sv"), fromArchive, m));
  EXPECT_EQ(fromArchive.FreqFaktorR, 0);
  EXPECT_EQ(fromArchive.FreqFaktorL, 7);
  SetupDatLesen(dir.path(), fromSetup);
  EXPECT_EQ(fromSetup.FreqFaktorR, 1);
  EXPECT_EQ(fromSetup.FreqFaktorL, 1);
}

TEST(Archive, NamingRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"/p/profil", "/p/profil.sv"},  {"/p/profil.sv", "/p/profil.sv"}, {"/p/profil.SV", "/p/profil.SV.sv"},
      {"/p/profilsv", "/p/profilsv"}, {"/p/x.Sv", "/p/x.Sv.sv"},        {"s", "s.sv"},
  };
  for (auto [chosen, expected] : cases) EXPECT_EQ(ArchivName(chosen), expected);
}

TEST(Archive, LoadReplacesEveryFieldUnreadableLeavesRecord) {
  TempDir dir;
  CapturedMeldungen m;
  TEinstellung saved;
  EinstellungVorgaben(saved);
  saved.EinfuehrungGelesen = 0;
  saved.Sprache = 2;
  saved.setMusikDatei("/music/own.wav");
  ASSERT_TRUE(ArchivSchreiben(dir.file("english"), saved, m));
  EXPECT_EQ(ReadAll(dir.file("english.sv")).size(), kEinstellungBytes);

  TEinstellung current;
  current.EinfuehrungGelesen = 1;
  ASSERT_TRUE(ArchivLesen(dir.file("english.sv"), current, m));
  EXPECT_EQ(current, saved);

  const TEinstellung before = current;
  EXPECT_FALSE(ArchivLesen(dir.file("missing.sv"), current, m));
  EXPECT_FALSE(ArchivLesen(dir.path(), current, m));  // a folder cannot be read either
  // One byte short of a record: cut off or not an archive; none of it is taken.
  WriteAll(dir.file("short.sv"), std::vector<uint8_t>(kEinstellungBytes - 1, 0xFF));
  EXPECT_FALSE(ArchivLesen(dir.file("short.sv"), current, m));
  EXPECT_EQ(current, before);
  EXPECT_EQ(m.texts, std::vector<std::string>(3, "Could not read the file!"));
}

TEST(Archive, UnwritableNameShowsMessage) {
  TempDir dir;
  CapturedMeldungen m;
  EXPECT_FALSE(ArchivSchreiben(dir.file("no/such/folder/x"), TEinstellung{}, m));
  EXPECT_EQ(m.texts, std::vector<std::string>{"Could not write the file!"});
}

TEST(SetupDat, FailedWriteKeepsTheOldFileWhole) {
  TempDir dir;
  CapturedMeldungen m;
  const auto old = patterned(kEinstellungBytes);
  WriteAll(dir.file("Setup.dat"), old);

  // A file size limit below 624 bytes makes the write fail part-way, as a full disk would.
  TEinstellung english;
  english.Sprache = 2;
  const bool ok = test::WithFileSizeLimit(100, [&] { return SetupDatSchreiben(dir.path(), english, m); });

  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadAll(dir.file("Setup.dat")), old);
  ASSERT_EQ(m.texts.size(), 1u);
  EXPECT_EQ(m.texts[0], "Could not write: " + dir.file("Setup.dat") + " ");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SetupDat, ReadOnlyFileIsNotReplacedAndALinkStaysALink) {
  TempDir dir;
  CapturedMeldungen m;
  TEinstellung e;
  EinstellungVorgaben(e);
  e.TinnFreqL = 4321.0f;
  const auto old = patterned(kEinstellungBytes);

  // Read-only: refused with the write message, the file keeps its bytes and its mode.
  WriteAll(dir.file("Setup.dat"), old);
  ::chmod(dir.file("Setup.dat").c_str(), 0444);
  EXPECT_FALSE(SetupDatSchreiben(dir.path(), e, m));
  EXPECT_EQ(ReadAll(dir.file("Setup.dat")), old);
  EXPECT_EQ(m.texts, std::vector<std::string>{"Konnte nicht schreiben: " + dir.file("Setup.dat") + " "});
  WriteAll(dir.file("ro.sv"), old);  // the same for an archive
  ::chmod(dir.file("ro.sv").c_str(), 0444);
  EXPECT_FALSE(ArchivSchreiben(dir.file("ro.sv"), e, m));
  EXPECT_EQ(ReadAll(dir.file("ro.sv")), old);

  // A symbolic link (relative, into another folder) is written through to its target.
  std::filesystem::create_directory(dir.file("real"));
  WriteAll(dir.file("real/kept.dat"), old);
  ::chmod(dir.file("real/kept.dat").c_str(), 0640);
  std::filesystem::create_directory(dir.file("prog"));
  std::filesystem::create_symlink("../real/kept.dat", dir.file("prog/Setup.dat"));
  ASSERT_TRUE(SetupDatSchreiben(dir.file("prog"), e, m));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("prog/Setup.dat")));
  const auto image = e.toBytes();
  EXPECT_EQ(ReadAll(dir.file("real/kept.dat")), std::vector<uint8_t>(image.begin(), image.end()));
  EXPECT_EQ(std::filesystem::status(dir.file("real/kept.dat")).permissions(), std::filesystem::perms::owner_read |
                                                                                  std::filesystem::perms::owner_write |
                                                                                  std::filesystem::perms::group_read);
}

// A writable Setup.dat in a folder that takes no new file (no temporary file beside it)
// is written in place. Run as an unprivileged user, since root may write any folder.
// An export sent to a FIFO or a device is written into it as a stream and leaves it what it
// is; the atomic write never renames a file over either; a full device fails.
TEST(NamedPlace, FifosAndDevicesStayWhatTheyAre) {
  TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<uint8_t> bytes = {'a', ',', 'b', '\n'};
  EXPECT_FALSE(WriteFileAtomically(fifo, bytes.data(), bytes.size()));
  std::vector<uint8_t> received;
  std::thread reader([&] { received = ReadAll(fifo); });
  EXPECT_TRUE(WriteToNamedPlace(fifo, bytes.data(), bytes.size()));
  reader.join();
  EXPECT_EQ(received, bytes);
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(WriteToNamedPlace("/dev/null", bytes.data(), bytes.size()));
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_FALSE(WriteToNamedPlace("/dev/full", bytes.data(), bytes.size()));
  EXPECT_TRUE(WriteToNamedPlace(dir.file("plain.csv"), bytes.data(), bytes.size()));
  EXPECT_EQ(ReadAll(dir.file("plain.csv")), bytes);
}

TEST(SetupDat, WritableFileInAFolderWithoutRoomForATemporaryFileIsWrittenInPlace) {
  TempDir dir;
  const std::string folder = dir.file("prog");
  std::filesystem::create_directory(folder);
  WriteAll(folder + "/Setup.dat", patterned(kEinstellungBytes));
  const uid_t nobody = 65534;
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chown((folder + "/Setup.dat").c_str(), nobody, nobody), 0);
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  TEinstellung e;
  EinstellungVorgaben(e);
  e.MusikVolL = 0.5f;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
    CapturedMeldungen m;
    ::_exit(SetupDatSchreiben(folder, e, m) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const auto image = e.toBytes();
  EXPECT_EQ(ReadAll(folder + "/Setup.dat"), std::vector<uint8_t>(image.begin(), image.end()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

}  // namespace
}  // namespace sv
