/*
 * Keeps user preferences as lines of a small text file and works out from the environment where
 * that file and the data folder lie. Numbers, the window size and the ear protection figures are
 * layers over ReadConfigText and WriteConfigText, which scan or rebuild the text on each call, so
 * no state is held between calls. Bad stored values are replaced or clamped on reading rather than
 * reported.
 */
#include "core/UserConfig.h"

#include <stdlib.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/FileIo.h"
#include "core/ProgramFolder.h"

namespace sv {

namespace {

constexpr const char* kSizeKey = "size";

bool offered(int percent) {
  return std::find(std::begin(kWindowSizes), std::end(kWindowSizes), percent) != std::end(kWindowSizes);
}

// Guards the getenv results: an unset variable is nullptr, which must be neither indexed nor
// turned into a string.
bool set(const char* s) { return s && *s; }

// A preference file is a few lines. One longer than this is read up to here and never written:
// rewriting it would cut what lies beyond.
constexpr std::size_t kConfigLimit = 1024 * 1024;

}  // namespace

std::optional<int> ParseWholeNumber(const std::string& text) {
  // Digits with an optional sign and a line's \r, within int's range; anything else is no number.
  errno = 0;
  char* end = nullptr;
  // strtoll leaves errno alone on success, so without the reset above an old ERANGE would reject a
  // good number. The wider type lets 3000000000 parse and then fail the INT_MAX test instead of
  // wrapping.
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX) return std::nullopt;
  if (*end == '\r') ++end;
  // "125\r" passes; "125 " and "12x" stop before the end and are refused.
  if (*end != '\0') return std::nullopt;
  return static_cast<int>(v);
}

std::string UserConfigHome(const char* xdgConfigHome, const char* home) {
  if (set(xdgConfigHome) && xdgConfigHome[0] == '/') return xdgConfigHome;
  if (set(home)) return std::string(home) + "/.config";
  return {};
}

std::string UserConfigHome() { return UserConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

std::string UserConfigFile(const char* xdgConfigHome, const char* home) {
  const std::string configHome = UserConfigHome(xdgConfigHome, home);
  // Without the empty test the path would become "/sonaveil/sonaveil.conf", in the root folder.
  return configHome.empty() ? std::string() : configHome + "/sonaveil/sonaveil.conf";
}

std::string UserConfigFile() { return UserConfigFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  if (set(xdgDataHome) && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/sonaveil";
  if (set(home)) return std::string(home) + "/.local/share/sonaveil";
  return {};
}

std::string UserDataFolder() { return UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::optional<std::string> ReadConfigText(const std::string& configFile, const std::string& key) {
  const auto bytes = ReadFileHead(configFile, kConfigLimit);
  if (!bytes) return std::nullopt;
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  // The "=" keeps a key from matching a longer one that starts alike. Nothing is trimmed, so "size
  // =125" is not found.
  const std::string prefix = key + "=";
  std::optional<std::string> value;  // the last line of the key stands
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) value = line.substr(prefix.size());
  if (value && !value->empty() && value->back() == '\r') value->pop_back();
  return value;
}

bool WriteConfigText(const std::string& configFile, const std::string& key, std::string value) {
  if (configFile.empty()) return false;
  // A line break left in the value would start a new line, which could pass for another key.
  std::replace_if(
      value.begin(), value.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  const std::string prefix = key + "=";
  std::string kept;
  // One byte beyond the limit is requested so that a file of exactly the limit can be told from a
  // longer one.
  if (const auto bytes = ReadFileHead(configFile, kConfigLimit + 1)) {
    if (bytes->size() > kConfigLimit) return false;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) != 0) kept += line + "\n";
  }
  // The key moves to the end and its duplicates collapse: storing 150 over "size=100", "a=1",
  // "size=125" leaves "a=1", "size=150".
  kept += prefix + value + "\n";
  if (!MakeFolder(std::filesystem::path(configFile).parent_path().string())) return false;
  return WriteFileAtomically(configFile, reinterpret_cast<const uint8_t*>(kept.data()), kept.size());
}

std::optional<int> ReadConfigNumber(const std::string& configFile, const std::string& key) {
  const auto text = ReadConfigText(configFile, key);
  return text ? ParseWholeNumber(*text) : std::nullopt;
}

bool WriteConfigNumber(const std::string& configFile, const std::string& key, int value) {
  return WriteConfigText(configFile, key, std::to_string(value));
}

int ReadWindowSize(const std::string& configFile) {
  const int size = ReadConfigNumber(configFile, kSizeKey).value_or(100);
  return offered(size) ? size : 100;
}

bool WriteWindowSize(const std::string& configFile, int percent) {
  // A size not offered ends here, before the file is touched.
  return offered(percent) && WriteConfigNumber(configFile, kSizeKey, percent);
}

EarProtectionConfig ReadEarProtection(const std::string& configFile) {
  EarProtectionConfig c;
  // A calibration outside its range is no measurement: the figure that errs towards loud stands.
  const int calibration = ReadConfigNumber(configFile, kCalibrationKey).value_or(c.calibrationDbA);
  if (calibration >= kLowestCalibrationDbA && calibration <= kHighestCalibrationDbA) c.calibrationDbA = calibration;
  c.doseMode = ReadConfigNumber(configFile, kDoseModeKey) == 2 ? 2 : 1;
  // Has to precede the clamp, which falls back on this value: mode 2 with no stored limit gives
  // 80, while a stored 95 gives 90 in either mode.
  if (c.doseMode == 2) c.limitDbA = kSensitiveLimitDbA;
  // A limit outside its range is brought into it.
  c.limitDbA =
      std::clamp(ReadConfigNumber(configFile, kLimitKey).value_or(c.limitDbA), kLowestLimitDbA, kHighestLimitDbA);
  return c;
}

void ApplyWindowSize(const std::string& configFile) {
  const char* set = std::getenv("QT_SCALE_FACTOR");
  if (set && *set) return;
  const int size = ReadWindowSize(configFile);
  // The overwrite flag 1 matters for a variable that is set but empty, which passes the check
  // above.
  if (size != 100) ::setenv("QT_SCALE_FACTOR", ScaleFactorText(size).c_str(), 1);
}

std::string ScaleFactorText(int percent) {
  const int p = offered(percent) ? percent : 100;
  // Integer digits keep the point independent of the locale: 125 gives "1", "2", "5", and 200
  // gives "2.00".
  std::string text = std::to_string(p / 100) + "." + std::to_string(p % 100 / 10) + std::to_string(p % 10);
  return text;
}

}  // namespace sv
