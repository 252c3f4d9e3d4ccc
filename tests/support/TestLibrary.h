// A small but complete sound library for tests: 12 noises, 15 nature entries and 5 music
// entries of a few thousand frames, each a distinct ramp pattern.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/SettingFiles.h"
#include "tests/support/TestSupport.h"
#include "tools/LibraryWriter.h"

namespace sv::test {

inline std::string WriteTestLibrary(const std::string& path) {
  std::vector<LibraryEntry> entries;
  for (int i = 0; i < 12; ++i) entries.push_back({EntryGroup::Noise, Ramp(3000 + 7 * i, 100 + i, i, -i)});
  for (int i = 0; i < 15; ++i) entries.push_back({EntryGroup::Nature, Ramp(5000 + i, 50 - i, 0, 0)});
  for (int i = 0; i < 5; ++i) entries.push_back({EntryGroup::Music, Ramp(7000 + i, 30 + i, 1, 2)});
  return WriteLibrary(path, entries);
}

// A program folder as the window tests start from: the setting's defaults with the
// introduction gate open and both multipliers 1, changed by `setting`, as Setup.dat; with
// `library`, the small test library as sv.dll. False when a file could not be written.
inline bool WriteProgramFolder(const TempDir& dir, const std::function<void(TEinstellung&)>& setting = {},
                               bool library = true) {
  if (library && !WriteTestLibrary(dir.file("sv.dll")).empty()) return false;
  TEinstellung e;
  EinstellungVorgaben(e);
  e.EinfuehrungGelesen = 1;
  e.FreqFaktorL = e.FreqFaktorR = 1;
  if (setting) setting(e);
  CapturedMeldungen quiet;
  return SetupDatSchreiben(dir.path(), e, quiet);
}

}  // namespace sv::test
