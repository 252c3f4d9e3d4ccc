// A small but complete sound library for tests: 12 noises, 15 nature entries and 5 music
// entries of a few thousand frames, each a distinct ramp pattern.
#pragma once

#include <string>
#include <vector>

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

}  // namespace sv::test
