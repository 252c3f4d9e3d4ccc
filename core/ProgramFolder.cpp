#include "core/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace sv {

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

}  // namespace sv
