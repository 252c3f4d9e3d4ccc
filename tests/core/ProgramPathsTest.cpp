// Where the program finds its data and keeps its setting: beside itself when portable,
// the install's share folder and the user's configuration folder when installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ProgramFolder.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

void touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  test::WriteAll(path, {1, 2, 3});
}

TEST(ProgramPaths, PortableCopyKeepsEverythingBesideItself) {
  test::TempDir dir;
  const std::string bin = dir.file("bin");
  touch(bin + "/sv.dll");
  touch(dir.file("share/sonaveil/sv.dll"));
  const ProgramPaths p = ResolveProgramPaths(bin, "/cfg", "/home/u");
  EXPECT_TRUE(p.portable());
  EXPECT_EQ(p.settingFolder, bin);
  EXPECT_EQ(p.dataFile("sv.dll"), bin + "/sv.dll");
  EXPECT_EQ(p.setupDatToRead(), bin + "/Setup.dat");
}

TEST(ProgramPaths, InstalledLayoutUsesTheShareAndConfigFolders) {
  test::TempDir dir;
  const std::string bin = dir.file("usr/bin");
  fs::create_directories(bin);
  touch(dir.file("usr/share/sonaveil/sv.dll"));
  touch(dir.file("usr/share/sonaveil/Sonaveil_Manual_de.pdf"));
  touch(bin + "/Sonaveil_Manual_de.pdf");  // a file beside the program wins
  // Writable, but an installed layout: the setting goes to the configuration folder.
  const ProgramPaths p = ResolveProgramPaths(bin, "/cfg", "/home/u");
  EXPECT_FALSE(p.portable());
  EXPECT_EQ(p.settingFolder, "/cfg/sonaveil");
  EXPECT_EQ(p.dataFile("sv.dll"), dir.file("usr/share/sonaveil/sv.dll"));
  EXPECT_EQ(p.dataFile("Sonaveil_Manual_de.pdf"), bin + "/Sonaveil_Manual_de.pdf");
  EXPECT_EQ(p.dataFile("missing.pdf"), bin + "/missing.pdf");  // the message names the program folder
  // No setting of its own yet: one left in the program folder is read, nothing is lost.
  EXPECT_EQ(p.setupDatToRead(), "/cfg/sonaveil/Setup.dat");
  touch(bin + "/Setup.dat");
  EXPECT_EQ(p.setupDatToRead(), bin + "/Setup.dat");
}

TEST(ProgramPaths, ConfigurationFolderFromTheEnvironment) {
  // A folder that cannot be written (it does not exist: even root cannot write there).
  const std::string bin = "/nonexistent/sonaveil/bin";
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/x/cfg", "/home/u", "/x/cfg/sonaveil"},
      {"", "/home/u", "/home/u/.config/sonaveil"},
      {nullptr, "/home/u", "/home/u/.config/sonaveil"},
      {"relative/cfg", "/home/u", "/home/u/.config/sonaveil"},  // only an absolute path counts
      {nullptr, nullptr, bin},                                  // nowhere else: the write reports it
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveProgramPaths(bin, c.xdg, c.home).settingFolder, c.expected) << (c.xdg ? c.xdg : "(unset)");
}

}  // namespace
}  // namespace sv
