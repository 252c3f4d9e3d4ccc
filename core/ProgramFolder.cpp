#include "core/ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/SettingFiles.h"

namespace sv {

namespace {

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool set(const char* value) { return value && *value; }

}  // namespace

std::string FolderOfPath(const std::string& exePath) {
  const auto cut = exePath.find_last_of('/');
  if (cut == std::string::npos) return exePath;
  // An executable in the root folder: its data files are "/name".
  return exePath.substr(0, cut);
}

std::string ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return FolderOfPath(exe.string());
}

std::string DataFilePath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::string ProgramPaths::dataFile(const std::string& name) const {
  const std::string beside = DataFilePath(programFolder, name);
  if (exists(beside) || dataFolder.empty()) return beside;
  const std::string shared = DataFilePath(dataFolder, name);
  return exists(shared) ? shared : beside;  // neither: the message names the program folder
}

std::string ProgramPaths::setupDatToRead() const {
  const std::string own = DataFilePath(settingFolder, kSetupDatName);
  if (portable() || exists(own)) return own;
  const std::string beside = DataFilePath(programFolder, kSetupDatName);
  return exists(beside) ? beside : own;
}

ProgramPaths ResolveProgramPaths(const std::string& programFolder, const char* xdgConfigHome, const char* home) {
  ProgramPaths p;
  p.programFolder = programFolder;
  p.dataFolder = (std::filesystem::path(programFolder).parent_path() / "share" / "sonaveil").string();
  p.settingFolder = programFolder;
  // An installed layout (the library only in the share folder) keeps the setting out of
  // the program folder even where that is writable: ~/.local/bin, or root's /usr/bin.
  const bool installed =
      !exists(DataFilePath(programFolder, kSoundLibraryName)) && exists(DataFilePath(p.dataFolder, kSoundLibraryName));
  if (!installed && ::access(programFolder.c_str(), W_OK) == 0) return p;
  // XDG_CONFIG_HOME counts only as an absolute path; a relative one is ignored.
  if (set(xdgConfigHome) && xdgConfigHome[0] == '/')
    p.settingFolder = std::string(xdgConfigHome) + "/sonaveil";
  else if (set(home))
    p.settingFolder = std::string(home) + "/.config/sonaveil";
  return p;
}

ProgramPaths ProgramPathsOf(const std::string& programFolder) {
  return ResolveProgramPaths(programFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool MakeFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec);
}

}  // namespace sv
