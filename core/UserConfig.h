// The user's own preferences that belong to this person's desktop rather than to a
// setting: kept in <config home>/sonaveil/sonaveil.conf as "key=value" lines, never in the
// setting record or its archives.
#pragma once

#include <optional>
#include <string>

namespace sv {

// The window sizes offered, in percent.
inline constexpr int kWindowSizes[] = {100, 125, 150, 200};

// <XDG_CONFIG_HOME>/sonaveil/sonaveil.conf (an absolute XDG_CONFIG_HOME only), else
// <home>/.config/sonaveil/sonaveil.conf; empty when neither is known.
std::string UserConfigFile(const char* xdgConfigHome, const char* home);
// The same with the process's environment.
std::string UserConfigFile();

// The user's data folder of this program: <XDG_DATA_HOME>/sonaveil (an absolute XDG_DATA_HOME
// only), else <home>/.local/share/sonaveil; empty when neither is known.
// The configuration home: $XDG_CONFIG_HOME when absolute, else ~/.config; empty without either.
std::string UserConfigHome(const char* xdgConfigHome, const char* home);
std::string UserConfigHome();

std::string UserDataFolder(const char* xdgDataHome, const char* home);
std::string UserDataFolder();

// A whole number as a "key=value" line holds it ("125", "-3", with a trailing \r); nullopt
// for anything else, a number beyond int's range included.
std::optional<int> ParseWholeNumber(const std::string& text);

// The text of a "key=value" line (the last one of the key, without a trailing \r); nullopt
// without such a line.
std::optional<std::string> ReadConfigText(const std::string& configFile, const std::string& key);
// Stores "key=value" (a line break in `value` becomes a space) and keeps every other line of the
// file; false when it could not be written (a file of over a megabyte is not rewritten).
bool WriteConfigText(const std::string& configFile, const std::string& key, std::string value);
// The number of a "key=value" line (the last one of the key); nullopt without a whole number.
std::optional<int> ReadConfigNumber(const std::string& configFile, const std::string& key);
// As WriteConfigText, for a whole number.
bool WriteConfigNumber(const std::string& configFile, const std::string& key, int value);

// The protection of the ear: the calibration figure (dB(A) at the ear for a full-scale signal at
// full volume, 60-150) and the limit (dB(A), 70-90).
inline constexpr const char* kCalibrationKey = "level_calibration_dba";
inline constexpr const char* kLimitKey = "level_limit_dba";
inline constexpr int kLowestCalibrationDbA = 60, kHighestCalibrationDbA = 150;
inline constexpr int kLowestLimitDbA = 70, kHighestLimitDbA = 90;
// The fade-out chosen on the playback page, in seconds (0: the short fade).
inline constexpr const char* kFadeOutKey = "fade_out_seconds";
// The day (YYYYMMDD) the full week's dose was last told, so it is told once a day.
inline constexpr const char* kDoseNoticeDayKey = "dose_notice_day";
// The highest multiple of the week's dose told so far ("dose_notice_level": 1 for 100 %, 2 for
// 200 % ...), so that each further 100 % is told once.
inline constexpr const char* kDoseNoticeLevelKey = "dose_notice_level";
// The hearing protection: WHO-ITU H.870 mode 1 (adults: 80 dB(A) for 40 hours a week) or mode 2
// (sensitive ears: 75 dB(A) for 40 hours), "dose_mode=1|2".
inline constexpr const char* kDoseModeKey = "dose_mode";
// The defaults: the most a headphone output may give at full scale (IEC 62368-1), the limit
// (80 dB(A) in mode 2), mode 1.
struct EarProtectionConfig {
  int calibrationDbA = 110;
  int limitDbA = 85;
  int doseMode = 1;
};
inline constexpr int kSensitiveLimitDbA = 80;
// The stored figures; the defaults where missing; a calibration out of range reads as the
// default, a limit out of range is clamped into it; a mode other than 2 is mode 1.
EarProtectionConfig ReadEarProtection(const std::string& configFile);

// The first start's assistant was offered once ("setup_offered=1"): a later start does not open it.
inline constexpr const char* kSetupOfferedKey = "setup_offered";

// The stored window size; 100 when the file, the key or a valid value is missing.
int ReadWindowSize(const std::string& configFile);
// Stores the size (one of kWindowSizes) and keeps the file's other lines; false when the
// value is not offered or the file could not be written.
bool WriteWindowSize(const std::string& configFile, int percent);
// "1.25" for 125: what Qt's scale factor takes.
std::string ScaleFactorText(int percent);
// Before the window library starts: the stored size becomes QT_SCALE_FACTOR, unless the
// environment already sets one (the user's own choice stands).
void ApplyWindowSize(const std::string& configFile);

}  // namespace sv
