// Setup.dat and the setting archives (*.sv): the 624-byte record alone, no header.
#pragma once

#include <string>

#include "core/Einstellung.h"
#include "core/Meldungen.h"

namespace sv {

inline constexpr const char* kSetupDatName = "Setup.dat";

// Reads a setting file as start-up reads Setup.dat (below).
std::string SettingLesen(const std::string& path, TEinstellung& e);

// Reads Setup.dat from the program folder over the record, or applies the defaults
// with EinfuehrungGelesen 0 when it cannot be opened; normalises the frequency
// multipliers. Returns MusikDatei, the music import's pending path. The caller then
// derives the tone generator's parameters from the record.
std::string SetupDatLesen(const std::string& programFolder, TEinstellung& e);

// Writes the record to Setup.dat; "Could not write: %s " with the full path on failure.
bool SetupDatSchreiben(const std::string& programFolder, const TEinstellung& e, Meldungen& m);

// The archive name rule: ".sv" is appended unless the name ends in exactly "sv".
std::string ArchivName(const std::string& chosen);

// Writes the record to an archive named by ArchivName(chosen).
bool ArchivSchreiben(const std::string& chosen, const TEinstellung& e, Meldungen& m);

// Reads an archive over the record, with no check of any field; a file that cannot be
// read or is shorter than the record shows "Could not read the file!" and leaves the
// record unchanged.
bool ArchivLesen(const std::string& path, TEinstellung& e, Meldungen& m);

}  // namespace sv
