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

// Opens a regular file for reading without ever waiting: a FIFO, a device or a folder at the
// path gives -1 (as a missing file does), so nothing outside can hold the program up.
int OpenRegularFileFd(const std::string& path);
// The same as a stdio file for "rb" reading; nullptr for anything but a regular file.
File OpenRegularFile(const std::string& path);

// Writes a whole file so that a crash or a full disk never leaves a half-written file
// in its place: the bytes go to a temporary file in the same folder, which is synced
// and then renamed over the old one (keeping its mode). On failure the old file is
// untouched. A symbolic link is written through to its target; a file without any write
// permission is refused; where the folder takes no new file but the file is writable, it
// is rewritten in place. Anything but a regular file at the path (a FIFO, a device) is refused
// and left as it is.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, std::size_t size);

// Writes what the user sent somewhere by name (an export): a regular file, or a new name,
// atomically as above; a FIFO, a character device or a socket as a stream, each staying what it
// is. False when any byte could not be written.
bool WriteToNamedPlace(const std::string& path, const uint8_t* data, std::size_t size);

// Removes what WriteFileAtomically left beside `path` when the program was killed while it
// wrote: files named path + "." and six letters or digits, older than a minute (a younger one
// may belong to another instance writing right now). Returns how many went.
int RemoveStaleTemporaries(const std::string& path);

// Reads at most `limit` bytes from the start of a regular file; nullopt when it cannot be
// opened or is no regular file.
std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, std::size_t limit);

}  // namespace sv
