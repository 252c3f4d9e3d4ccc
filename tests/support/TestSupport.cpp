/*
 * Gives tests scratch folders, whole-file reads and writes, shell commands, a write that fails
 * part-way, and sample patterns with a way to measure a swell. The folder lives as long as its
 * TempDir object, so files made in it must be used before that object goes. Signal handling and
 * the file size limit are changed for the whole process and put back after the callback returns.
 */
#include "tests/support/TestSupport.h"

#include "core/UserConfig.h"

#include "core/ProgramFolder.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace sv::test {

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "sonaveil-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer.
  m_path = ::mkdtemp(templ.data());
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::filesystem::remove_all(m_path, ec);
}

bool WithFileSizeLimit(long bytes, const std::function<bool()>& write) {
  // By default SIGXFSZ ends the process; ignored, it lets the oversized write return an error
  // instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit drops: an unprivileged process could not raise a lowered hard limit again.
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
    // Going through uint16_t keeps the low 16 bits: 33000 becomes -32536.
    s[2 * n] = static_cast<int16_t>(static_cast<uint16_t>(a * n + b));
    s[2 * n + 1] = static_cast<int16_t>(static_cast<uint16_t>(-(a * n) + c));
  }
  return s;
}

double EnvelopePeriod(const std::vector<float>& samples, int stride, double minSeconds) {
  constexpr std::size_t kWindow = 4410;  // 100 ms
  std::vector<double> rms;
  for (std::size_t begin = 0; (begin + kWindow) * stride <= samples.size(); begin += kWindow) {
    double sum = 0;
    for (std::size_t n = begin; n < begin + kWindow; ++n) sum += double{samples[n * stride]} * samples[n * stride];
    rms.push_back(std::sqrt(sum / kWindow));
  }
  if (rms.size() < 20) return 0;
  double mean = 0;
  for (double v : rms) mean += v;
  mean /= static_cast<double>(rms.size());
  for (double& v : rms) v -= mean;
  auto correlation = [&rms](std::size_t lag) {
    double sum = 0;
    for (std::size_t k = 0; k + lag < rms.size(); ++k) sum += rms[k] * rms[k + lag];
    // Dividing by the full count, not by the overlapping pairs, shrinks long lags, which favours
    // one period over its multiples.
    return sum / static_cast<double>(rms.size());
  };
  const auto first = static_cast<std::size_t>(minSeconds * 10);
  const std::size_t last = rms.size() / 2;
  std::size_t best = first;
  for (std::size_t lag = first; lag <= last; ++lag)
    if (correlation(lag) > correlation(best)) best = lag;
  // At either end of the range the peak lacks a searched neighbour, so it stays unrefined.
  if (best <= first || best >= last) return best / 10.0;
  const double a = correlation(best - 1), b = correlation(best), c = correlation(best + 1);
  // With a = 0.8, b = 1, c = 0.9 the shift is 0.17 windows, so lag 40 gives about 4.017 s.
  const double shift = (a - c) / (2 * (a - 2 * b + c));
  return (static_cast<double>(best) + shift) / 10.0;
}

}  // namespace sv::test
