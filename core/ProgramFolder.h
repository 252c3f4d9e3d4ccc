#pragma once

#include <string>

namespace sv {

// The folder of the running executable (without a trailing separator).
std::string ProgramFolder();
// Cuts a full executable path at its last separator; a path without one after its
// first character serves whole as the folder.
std::string FolderOfPath(const std::string& exePath);
// A data file of the program: the folder, a separator and the name.
std::string DataFilePath(const std::string& folder, const std::string& name);

}  // namespace sv
