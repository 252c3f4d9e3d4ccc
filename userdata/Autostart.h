// Starting a programme at login: an XDG autostart entry that runs "sonaveil --programme NAME"; or,
// for the course's reminders, one that starts the program hidden in the tray.
#pragma once

#include <optional>
#include <string>

namespace sv {

// <config home>/autostart/org.example.sonaveil.Sonaveil.desktop for the configuration home
// (<XDG_CONFIG_HOME>, else <home>/.config).
std::string AutostartFile(const std::string& configHome);

// The entry's text: a desktop entry whose Exec line quotes the programme's name by the quoting
// rules of desktop entries (any name a programme may carry stays one argument, and nothing in it
// is taken as a field code).
std::string AutostartEntry(const std::string& programme);

// Writes the entry (atomically, the folder made); false when it could not be written.
bool WriteAutostart(const std::string& file, const std::string& programme);
// Removes it; true when no entry is left.
bool RemoveAutostart(const std::string& file);
// The programme the entry starts, when there is one of ours.
std::optional<std::string> AutostartProgramme(const std::string& file);

// The entry that starts the program hidden in the tray ("sonaveil --tray"), for the course's
// reminders; written atomically, the folder made. Whether the entry at `file` is that one.
std::string AutostartTrayEntry();
bool WriteAutostartTray(const std::string& file);
bool AutostartIsTray(const std::string& file);

}  // namespace sv
