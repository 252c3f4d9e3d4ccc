/*
 * Writes, recognises and removes the desktop entry that starts the program at login, either with a
 * programme or in the tray. The two kinds are told apart by their Exec line alone, and the same
 * constants serve to write and to find it. AutostartProgramme undoes exactly what ExecArgument did
 * to the name, so a change to one needs the matching change in the other.
 */
#include "userdata/Autostart.h"

#include <filesystem>

#include "core/FileIo.h"

namespace sv {

namespace {

constexpr const char* kEntryName = "org.example.sonaveil.Sonaveil.desktop";
// Ends with the opening quote, so the name begins right behind it. Entries already written are no
// longer recognised once this text changes.
constexpr std::string_view kExecStart = "Exec=sonaveil --programme \"";
constexpr std::string_view kExecTray = "Exec=sonaveil --tray\n";

// A folder that could not be made is not reported here; the write into it then fails and gives the
// false.
bool WriteEntry(const std::string& file, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  return WriteFileAtomically(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Inside a quoted argument of Exec the characters " ` $ \ take a backslash; the value as a whole
// is a string, whose own escape doubles every backslash; a % is written %%.
std::string ExecArgument(const std::string& name) {
  std::string out;
  for (char c : name) {
    // Two backslashes go before the character: a"b is written a\\"b, which the string rule reads
    // as a\"b and the argument rule as a"b.
    if (c == '"' || c == '`' || c == '$') out += "\\\\";
    // Three more and the character itself make four: the string rule leaves two of them, the
    // argument rule one.
    if (c == '\\') out += "\\\\\\";
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

}  // namespace

std::string AutostartFile(const std::string& configHome) { return configHome + "/autostart/" + kEntryName; }

std::string AutostartEntry(const std::string& programme) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Sonaveil\n"
         "Comment=Starts a Sonaveil programme at login\n"
         "Comment[de]=Startet beim Anmelden ein Sonaveil-Programm\n" +
         std::string(kExecStart) + ExecArgument(programme) +
         "\"\n"
         "Icon=org.example.sonaveil.Sonaveil\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool WriteAutostart(const std::string& file, const std::string& programme) {
  return WriteEntry(file, AutostartEntry(programme));
}

std::string AutostartTrayEntry() {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Sonaveil\n"
         "Comment=Starts Sonaveil in the tray at login, for the course's reminders\n"
         "Comment[de]=Startet Sonaveil beim Anmelden im Infobereich, für die Erinnerungen des Kurses\n" +
         std::string(kExecTray) +
         "Icon=org.example.sonaveil.Sonaveil\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool WriteAutostartTray(const std::string& file) { return WriteEntry(file, AutostartTrayEntry()); }

bool AutostartIsTray(const std::string& file) {
  const auto bytes = ReadFileHead(file, 16 * 1024);
  if (!bytes) return false;
  const std::string text(bytes->begin(), bytes->end());
  // The newline in front ties the match to the start of a line, so a commented-out Exec line does
  // not count.
  return text.find(std::string("\n") + std::string(kExecTray)) != std::string::npos;
}

// Judged by whether the file is gone, not by what remove returned, so an entry that never existed
// gives true.
bool RemoveAutostart(const std::string& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return !std::filesystem::exists(file, ec);
}

std::optional<std::string> AutostartProgramme(const std::string& file) {
  const auto bytes = ReadFileHead(file, 16 * 1024);
  if (!bytes) return std::nullopt;
  const std::string text(bytes->begin(), bytes->end());
  const auto at = text.find(std::string("\n") + std::string(kExecStart));
  if (at == std::string::npos) return std::nullopt;
  std::string name;
  // Undo the two escapes: the string's (\\ -> \) and the argument's (\x -> x), and %% -> %.
  std::size_t i = at + 1 + kExecStart.size();
  std::string unstring;
  for (; i < text.size() && text[i] != '\n'; ++i) {
    // First pass, the string's escape: a pair of backslashes gives one, a single backslash stays
    // for the second pass.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
    unstring += text[i];
  }
  // The line must end with the closing quote; an entry with further arguments behind the name is
  // not taken as ours.
  if (unstring.empty() || unstring.back() != '"') return std::nullopt;
  unstring.pop_back();
  // Second pass, on the result of the first: a backslash gives way to the character after it and
  // %% becomes %, so 50%% reads as 50%. Merging the passes would misread a name that holds
  // backslashes.
  for (std::size_t k = 0; k < unstring.size(); ++k) {
    if (unstring[k] == '\\' && k + 1 < unstring.size()) ++k;
    if (unstring[k] == '%' && k + 1 < unstring.size() && unstring[k + 1] == '%') ++k;
    name += unstring[k];
  }
  return name;
}

}  // namespace sv
