/*
 * Implements the shared test helpers: temporary folders, whole-file reads and writes, a file size
 * limit around a callback, shell commands and sample patterns. The size limit and its signal
 * handling apply to the whole process while the callback runs.
 */
#include "tests/support/TestSupport.h"

#include "core/UserConfig.h"

#include "core/ProgramFolder.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace sv::test {

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "sonaveil-test-XXXXXX").string();
  m_path = ::mkdtemp(templ.data());
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing, which would end the process in
  // a destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

bool WithFileSizeLimit(long bytes, const std::function<bool()>& write) {
  // By default this signal kills the process; ignored, the write fails with an error instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Keeps the hard limit, so the soft one can be raised again afterwards.
  rlimit small = saved;
  small.rlim_cur = static_cast<rlim_t>(bytes);
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool result = write();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  return result;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Opening truncates, so shorter contents leave no old tail.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string QuietHeadphones(const std::string& configFile) {
  WriteConfigNumber(configFile, kCalibrationKey, static_cast<int>(kQuietHeadphonesDbA));
  return configFile;
}

int RunCommand(const std::string& command, std::string* out) {
  std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf;
  std::size_t n;
  // Reads to the end even without `out`, so the command cannot block on a full pipe.
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
    if (out) out->append(buf.data(), n);
  const int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string BinDir() {
  // The tests and the programs they run are built into the same folder.
  return ProgramFolder();
}

std::vector<int16_t> Ramp(int frames, int a, int b, int c) {
  std::vector<int16_t> s(2 * static_cast<std::size_t>(frames));
  for (int n = 0; n < frames; ++n) {
    // Wraps modulo 65536: 40000 becomes -25536.
    s[2 * n] = static_cast<int16_t>(static_cast<uint16_t>(a * n + b));
    s[2 * n + 1] = static_cast<int16_t>(static_cast<uint16_t>(-(a * n) + c));
  }
  return s;
}

}  // namespace sv::test
