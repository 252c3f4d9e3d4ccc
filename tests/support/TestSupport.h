// Helpers shared by the tests: captured messages, a temporary folder, file bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Meldungen.h"
#include "core/SoundSlots.h"

namespace sv::test {

class CapturedMeldungen : public Meldungen {
 public:
  void zeigen(std::string_view text) override { texts.emplace_back(text); }
  bool fragen(std::string_view question) override {
    questions.emplace_back(question);
    return answer;
  }
  std::vector<std::string> texts;
  std::vector<std::string> questions;
  bool answer = true;  // what the user answers to every question
};

// Records every call, e.g. "show", "min 0", "pos 1", "max 12", "lamp red", "hide".
class RecordedProgress : public LoadProgress {
 public:
  void show() override { calls.push_back("show"); }
  void hide() override { calls.push_back("hide"); }
  void setMinimum(int v) override { calls.push_back("min " + std::to_string(v)); }
  void setMaximum(int v) override { calls.push_back("max " + std::to_string(v)); }
  void setPosition(int v) override { calls.push_back("pos " + std::to_string(v)); }
  void busyLamp(bool red) override { calls.push_back(red ? "lamp red" : "lamp green"); }
  std::vector<std::string> calls;
};

// How steeply a sound rises or falls: the largest difference in dB between two neighbouring 1 ms
// windows (44 samples) of `x`, their RMS taken as at least `floorRms` (silence beside a sound
// counts as that far under it), over four alignments of the windows.
template <class Sample>
double SteepestMillisecondStepDb(const std::vector<Sample>& x, double floorRms) {
  constexpr std::size_t kWindow = 44;
  double steepest = 0;
  for (std::size_t offset = 0; offset < kWindow; offset += 11) {
    double before = 0;
    bool first = true;
    for (std::size_t w = offset; w + kWindow <= x.size(); w += kWindow) {
      double sum = 0;
      for (std::size_t n = w; n < w + kWindow; ++n) sum += static_cast<double>(x[n]) * static_cast<double>(x[n]);
      const double db = 20 * std::log10(std::max(floorRms, std::sqrt(sum / kWindow)));
      if (!first) steepest = std::max(steepest, std::fabs(db - before));
      before = db;
      first = false;
    }
  }
  return steepest;
}

// A fresh folder below the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path() const { return m_path.string(); }
  std::string file(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

std::vector<uint8_t> ReadAll(const std::string& path);
// Runs `write` with the process's file size limit at `bytes`, so a write past it fails part-way
// as on a full disk; its result.
bool WithFileSizeLimit(long bytes, const std::function<bool()>& write);
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);
// Runs a command line through the shell; returns its exit status. Output goes to `out`.
int RunCommand(const std::string& command, std::string* out = nullptr);

// Preferences of headphones that stay quiet (60 dB(A) for a full-scale signal at full volume): the
// ear's guard never acts, for the tests of what plays rather than of how loud it may be. Returns
// the file.
std::string QuietHeadphones(const std::string& configFile);
// The same figure for a playback's protection.
inline constexpr double kQuietHeadphonesDbA = 60;
// The folder holding the built executables.
std::string BinDir();

// The period in seconds of a sound's swell: its RMS over 100 ms windows of one channel (every
// `stride`-th sample of `samples`, at 44.1 kHz), the mean taken away, and the lag of the highest
// autocorrelation between `minSeconds` and half the length, refined by a parabola. 0 when too short.
double EnvelopePeriod(const std::vector<float>& samples, int stride, double minSeconds);

// Interleaved stereo samples of a known pattern: left = a*n + b, right = -(a*n) + c (wrapping).
std::vector<int16_t> Ramp(int frames, int a = 7, int b = -3, int c = 11);

}  // namespace sv::test
