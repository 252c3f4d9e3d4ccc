#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "core/Meldungen.h"
#include "core/SoundSlots.h"

namespace sv {

inline constexpr const char* kSoundLibraryName = "sv.dll";
inline constexpr int kLibraryTableEntries = 10100;
inline constexpr int kLibraryUninterpretedBytes = 408;
inline constexpr int kLibraryHeaderBytes = 8 + kLibraryUninterpretedBytes + 4 * kLibraryTableEntries;  // 40816
inline constexpr int kMusicEntries = 5;

// The container's header as read and checked: counts and the used part of the table,
// with every used entry lying inside the file.
struct LibraryHeader {
  int32_t n0 = 0;  // noise entries
  int32_t n1 = 0;  // nature entries
  std::array<int32_t, kLibraryTableEntries> length{};

  int entryCount() const { return n0 + n1 + kMusicEntries; }
  // Byte offset of entry k's data from the start of the file.
  int64_t offsetOf(int k) const;
};

// Reads and checks the header from an open file. A short header, counts outside the
// table, negative lengths or entries reaching past the end of the file give nullopt.
std::optional<LibraryHeader> ReadLibraryHeader(std::FILE* file);

// The reader of sv.dll. Every operation opens the file, reads and closes it again.
class TSoundLibrary {
 public:
  TSoundLibrary(std::string path, Meldungen& meldungen, LoadProgress& progress)
      : m_path(std::move(path)), m_meldungen(meldungen), m_progress(progress) {}

  // Fills noise places 0..N0-1 (start-up; no progress display).
  void GeraeuscheLaden(SoundSlots& slots);
  // Replaces the nature slot with nature entry k.
  void NaturklangLaden(int32_t k, SoundSlots& slots);
  // Replaces the music slot with music entry m-1 (entry 0 when m is 0).
  void MusikLaden(int32_t m, SoundSlots& slots);

  const std::string& path() const { return m_path; }

 private:
  enum class Group { Nature, Music };
  void loadWithProgress(Group group, int32_t number, SoundSlot& slot);

  std::string m_path;
  Meldungen& m_meldungen;
  LoadProgress& m_progress;
};

}  // namespace sv
