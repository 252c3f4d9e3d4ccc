// Programmes: a named, ready sound — a whole setting with the length to play it and the fade
// that ends it — kept one file each in <data folder>/programmes/.
//
// The file is UTF-8 text, one "key: value" a line after a first line that names the format and
// its version:
//
//   Sonaveil programme 1
//   name: Einschlafen
//   length: 30          whole minutes 1-600, or 0 for endless
//   fade: 600           seconds of the fade-out (at most 3600); 0 for the short fade of every stop
//   setting: <base64>   the 624-byte setting record, as Setup.dat and archives hold it
//   starter: 1          only in a starter programme: which one (1-3, see Starters.h)
//   quiet: 1            only when it ends quietly: after its fade it plays on 30 dB lower until stopped
//
// Keys it does not know are skipped (a later version of the same number may add some); a higher
// version number is refused as "from a newer version".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Einstellung.h"

namespace sv {

inline constexpr int kProgrammeVersion = 1;
inline constexpr int kProgrammeLongestMinutes = 600;
inline constexpr std::size_t kProgrammeNameMax = 100;  // characters
inline constexpr const char* kProgrammeExtension = ".sonaveil-programme";
inline constexpr int kProgrammeLongestFadeSeconds = 3600;

struct Programme {
  std::string name;
  TEinstellung::Bytes setting{};
  int lengthMinutes = 30;  // 0: endless
  int fadeSeconds = 0;
  int starter = 0;          // a starter programme (1-3): built anew from the user's match when started
  bool quietAfter = false;  // after its fade the sound plays on quietly, endless, instead of ending
  bool operator==(const Programme&) const = default;
};

// A name as a programme may carry it: trimmed, 1-100 characters, valid UTF-8 without control
// characters; nullopt otherwise.
std::optional<std::string> ProgrammeName(std::string_view typed);

// The file's text.
std::string ProgrammeText(const Programme& p);

// What a file holds: the programme, or why there is none.
struct ProgrammeRead {
  std::optional<Programme> programme;
  enum class Problem { None, NotAProgramme, Newer, Damaged } problem = Problem::None;
};
ProgrammeRead ParseProgramme(std::string_view text);

// A programme file anywhere (an import); unreadable or too long reads as damaged.
ProgrammeRead ReadProgrammeFile(const std::string& file);
// Writes a programme file anywhere (an export), atomically; false when it cannot be written.
bool WriteProgrammeFile(const std::string& file, const Programme& p);

// The file name of a programme: its name's letters and digits (at most 40) and a hash of the
// whole name, so any name gives a safe, stable name of its own
// ("Einschlafen-9c1e0b1d2f3a4b5c.sonaveil-programme").
std::string ProgrammeFileName(const std::string& name);

// The programmes folder of a data folder (the user's: UserDataFolder()).
inline std::string ProgrammeFolder(const std::string& dataFolder) { return dataFolder + "/programmes"; }

// The programmes folder: <data folder>/programmes.
class ProgrammeShelf {
 public:
  explicit ProgrammeShelf(std::string folder) : m_folder(std::move(folder)) {}
  const std::string& folder() const { return m_folder; }

  struct Entry {
    std::string file;                    // its full path
    std::optional<Programme> programme;  // none: damaged, foreign or from a newer version
    ProgrammeRead::Problem problem = ProgrammeRead::Problem::None;
  };
  // Every programme file, programmes by name first, then the unreadable ones by file name.
  std::vector<Entry> list() const;
  // No programmes folder yet: the program has never kept a programme here.
  bool unused() const;
  std::optional<Programme> find(const std::string& name) const;
  // Written atomically; a programme of the same name is replaced, a file holding another never.
  // False when it cannot be written.
  bool save(const Programme& p) const;
  bool remove(const std::string& name) const;

 private:
  std::string m_folder;
};

}  // namespace sv
