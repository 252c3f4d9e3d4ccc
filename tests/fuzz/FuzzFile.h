// The readers work on files: a fuzz input becomes a file in memory (memfd), reached by its
// /proc path, written anew for every input without touching the disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Meldungen.h"

class MemFile {
 public:
  explicit MemFile(const char* name) : m_fd(::memfd_create(name, 0)) {
    if (m_fd < 0) std::abort();
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
  }
  // The file's whole content becomes `data`.
  const std::string& hold(const uint8_t* data, size_t size) {
    resize(size);
    put(0, data, size);
    return m_path;
  }
  // A file of `size` zero bytes, to be filled in with put().
  void resize(size_t size) {
    if (::ftruncate(m_fd, 0) != 0 || ::ftruncate(m_fd, static_cast<off_t>(size)) != 0) std::abort();
  }
  void put(size_t offset, const uint8_t* data, size_t size) {
    size_t at = 0;
    while (at < size) {
      const ssize_t n = ::pwrite(m_fd, data + at, size - at, static_cast<off_t>(offset + at));
      if (n <= 0) std::abort();
      at += static_cast<size_t>(n);
    }
  }
  const std::string& path() const { return m_path; }

 private:
  int m_fd;
  std::string m_path;
};

// The messages the readers show go nowhere.
struct QuietMeldungen : sv::Meldungen {
  void zeigen(std::string_view) override {}
};
