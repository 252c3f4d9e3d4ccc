#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/FileIo.h"
#include "core/Meldungen.h"
#include "core/ProgramFolder.h"
#include "core/SoundSlots.h"

namespace sv {

inline constexpr int kLibraryTableEntries = 10100;
inline constexpr int kLibraryUninterpretedBytes = 408;
inline constexpr int kLibraryHeaderBytes = 8 + kLibraryUninterpretedBytes + 4 * kLibraryTableEntries;  // 40816
inline constexpr int kMusicEntries = 5;

// The container's header as read and checked: counts and the used part of the table,
// with every used entry lying inside the file.
struct LibraryHeader {
  int32_t n0 = 0;               // noise entries
  int32_t n1 = 0;               // nature entries
  std::vector<int32_t> length;  // the used entries of the table: entryCount() of them

  int entryCount() const { return n0 + n1 + kMusicEntries; }
  // The group ("noise", "nature", "music") of entry k and its index within the group.
  const char* groupOf(int k) const { return k < n0 ? "noise" : k < n0 + n1 ? "nature" : "music"; }
  int indexInGroup(int k) const { return k < n0 ? k : k < n0 + n1 ? k - n0 : k - n0 - n1; }
  // Byte offset of entry k's data from the start of the file.
  int64_t offsetOf(int k) const;
};

// Reads and checks the header from an open file. A short header, counts outside the
// table, negative lengths or entries reaching past the end of the file give nullopt.
std::optional<LibraryHeader> ReadLibraryHeader(std::FILE* file);

// An open sound library with its checked header, for the tools that read it whole.
class LibraryFile {
 public:
  enum class Open { Ok, CannotOpen, Damaged };
  Open open(const std::string& path);
  const LibraryHeader& header() const { return m_header; }
  // Entry k's samples, descrambled; false when the file could not be read.
  bool ReadEntry(int k, std::vector<int16_t>& samples);

 private:
  File m_file;
  LibraryHeader m_header;
};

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
