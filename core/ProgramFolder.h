#pragma once

#include <string>

namespace sv {

// The sound library's file name.
inline constexpr const char* kSoundLibraryName = "sv.dll";

// The folder of the running executable (without a trailing separator).
std::string ProgramFolder();
// Cuts a full executable path at its last separator; a path without one after its
// first character serves whole as the folder.
std::string FolderOfPath(const std::string& exePath);
// A data file of the program: the folder, a separator and the name.
std::string DataFilePath(const std::string& folder, const std::string& name);

// Where the program finds its files. A portable copy (and the build folder) keeps
// everything beside the executable, as it always has; an installed program reads its data
// from the install's share folder and keeps Setup.dat in the user's configuration folder.
struct ProgramPaths {
  std::string programFolder;
  std::string dataFolder;  // <programFolder>/../share/sonaveil
  // The program folder when it is writable and holds its own sound library (a portable
  // copy, the build folder); else <config home>/sonaveil.
  std::string settingFolder;

  bool portable() const { return settingFolder == programFolder; }
  // A data file (sv.dll, the documents): the program folder's when it has one, else the
  // data folder's.
  std::string dataFile(const std::string& name) const;
  // Setup.dat to read: the setting folder's; an installed program that has none there yet
  // reads one the program folder may hold, so nothing already stored is lost.
  std::string setupDatToRead() const;
};

// `xdgConfigHome` and `home` as the environment has them (nullptr or empty when unset).
ProgramPaths ResolveProgramPaths(const std::string& programFolder, const char* xdgConfigHome, const char* home);
// The same with the process's environment.
ProgramPaths ProgramPathsOf(const std::string& programFolder);

// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolder(const std::string& folder);

}  // namespace sv
