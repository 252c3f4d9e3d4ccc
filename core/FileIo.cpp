#include "core/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace sv {

namespace {

bool writeAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

namespace {

// The file a path finally names: symbolic links are followed (a link stays a link and its
// target is written), up to a sane depth.
std::string resolveLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) return path;
    target.resize(static_cast<std::size_t>(n));
    if (target[0] != '/') {
      const auto slash = path.rfind('/');
      target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
    path = target;
  }
  return path;
}

// Rewrites an existing file in place, for a folder where no temporary file can be made.
bool writeInPlace(const std::string& path, const uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
  return (::close(fd) == 0) && ok;
}

}  // namespace

bool WriteFileAtomically(const std::string& requested, const uint8_t* data, std::size_t size) {
  const std::string path = resolveLinks(requested);
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  // A file the user made read-only stays as it is, even for a user the system would let
  // replace it (the owner of the folder, or root).
  if (exists && ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)) return false;
  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return exists && writeInPlace(path, data, size);
  // mkstemp makes the file private to the user; the new file gets the old one's mode, or
  // that of an ordinary new file.
  mode_t mode = old.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, std::size_t limit) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes(limit);
  const std::size_t n = std::fread(bytes.data(), 1, limit, f);
  const bool failed = std::ferror(f) != 0;  // a folder opens but cannot be read
  std::fclose(f);
  if (failed) return std::nullopt;
  bytes.resize(n);
  return bytes;
}

}  // namespace sv
