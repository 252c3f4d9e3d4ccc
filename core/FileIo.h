#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sv {

// A C stdio file that closes itself.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
inline File OpenFile(const std::string& path, const char* mode) { return File(std::fopen(path.c_str(), mode)); }

// Writes a whole file so that a crash or a full disk never leaves a half-written file
// in its place: the bytes go to a temporary file in the same folder, which is synced
// and then renamed over the old one (keeping its mode). On failure the old file is
// untouched. A symbolic link is written through to its target; a file without any write
// permission is refused; where the folder takes no new file but the file is writable, it
// is rewritten in place.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, std::size_t size);

// Reads at most `limit` bytes from the start of a file; nullopt when it cannot be opened.
std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, std::size_t limit);

}  // namespace sv
