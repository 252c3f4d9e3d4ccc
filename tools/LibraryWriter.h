// Writing sv.dll and scrambled music files: the inverse of the program's readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sv {

enum class EntryGroup { Noise, Nature, Music };

struct LibraryEntry {
  EntryGroup group;
  std::vector<int16_t> samples;  // interleaved stereo frames
};

// Builds a container: entries in order noise, nature, music; at most 100 noises and
// 10100 entries. Returns an empty string on success, else the reason.
std::string WriteLibrary(const std::string& path, const std::vector<LibraryEntry>& entries);

// Writes the scrambled music-file form (*.vas) of interleaved stereo samples.
bool WriteScrambledWav(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace sv
