/*
 * Turns a programme into text and back, and keeps such texts as files in one folder. Reading runs
 * from ReadProgrammeFile into ParseProgramme, which collects the fields first and fills a
 * Programme only once the required ones have passed; writing runs through ProgrammeText into an
 * atomic file write. The shelf keeps no index: list() reads the folder anew on each call, and
 * find(), save() and remove() go by the name stored inside a file, not by the file's own name.
 */
#include "userdata/Programme.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "core/FileIo.h"
#include "core/Format.h"

namespace sv {

namespace {

constexpr std::string_view kFirstLine = "Sonaveil programme ";
constexpr std::size_t kFileLimit = 64 * 1024;
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits them as four 6-bit characters, with '=' where the last
// group lacks bytes. The single byte 0xFF becomes "/w==".
std::string Base64(const uint8_t* data, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < size; i += 3) {
    const uint32_t n =
        static_cast<uint32_t>(data[i]) << 16 | (i + 1 < size ? data[i + 1] << 8 : 0) | (i + 2 < size ? data[i + 2] : 0);
    out += kBase64[n >> 18 & 63];
    out += kBase64[n >> 12 & 63];
    out += i + 1 < size ? kBase64[n >> 6 & 63] : '=';
    out += i + 2 < size ? kBase64[n & 63] : '=';
  }
  return out;
}

// Accepts only whole groups of four, without blanks or line breaks. Empty text gives an empty
// vector rather than nullopt, so the caller has to check the size.
std::optional<std::vector<uint8_t>> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // The search stops at 64, short of the array's closing null, so a null character in the text
      // counts as foreign.
      const char* at = std::find(kBase64, kBase64 + 64, c);
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        // The shift keeps the bits already read in their place, so the first byte still sits at
        // bit 16 in a padded group.
        n <<= 6;
        continue;
      }
      // A character after '=' is refused too, as in "AA=A".
      if (at == kBase64 + 64 || pad) return std::nullopt;
      n = n << 6 | static_cast<uint32_t>(at - kBase64);
    }
    out.push_back(static_cast<uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}

// The whole text must be one decimal int: "", "30 ", "+30" and values too big for an int give
// nullopt. "-5" passes, so callers check the range.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The characters of valid UTF-8 (lead and continuation bytes in order), or nullopt.
std::optional<std::size_t> Utf8Length(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const Utf8Char u = NextUtf8(s.substr(i));
    if (u.kind != Utf8Char::Ok) return std::nullopt;
    i += u.length;
  }
  return count;
}

}  // namespace

std::optional<std::string> ProgrammeName(std::string_view typed) {
  const auto first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  // The second search cannot fail, since a character other than a blank was just found. "  ab "
  // has first 2 and last 3, which leaves two characters.
  typed = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
  // Refusing line breaks also keeps the name on its one line in the file. The cast matters where
  // char is signed: UTF-8 bytes from 0x80 up would be negative and pass for control characters.
  for (char c : typed)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  const auto length = Utf8Length(typed);
  if (!length || *length > kProgrammeNameMax) return std::nullopt;
  return std::string(typed);
}

std::string ProgrammeText(const Programme& p) {
  std::ostringstream out;
  out << kFirstLine << kProgrammeVersion << "\n"
      << "name: " << p.name << "\n"
      << "length: " << p.lengthMinutes << "\n"
      << "fade: " << p.fadeSeconds << "\n"
      << "setting: " << Base64(p.setting.data(), p.setting.size()) << "\n";
  // Zero and false are left out, and a missing key reads back as the same value.
  if (p.starter != 0) out << "starter: " << p.starter << "\n";
  if (p.quietAfter) out << "quiet: 1\n";
  return out.str();
}

ProgrammeRead ParseProgramme(std::string_view text) {
  using Problem = ProgrammeRead::Problem;
  ProgrammeRead read;
  const auto lineEnd = text.find('\n');
  std::string_view first = text.substr(0, lineEnd);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (first.substr(0, kFirstLine.size()) != kFirstLine) {
    read.problem = Problem::NotAProgramme;
    return read;
  }
  const auto version = Number(first.substr(kFirstLine.size()));
  if (!version || *version < 1) {
    read.problem = Problem::NotAProgramme;
    return read;
  }
  // Decided before any field is read, so a newer file is reported as newer even if its fields
  // would not pass here.
  if (*version > kProgrammeVersion) {
    read.problem = Problem::Newer;
    return read;
  }
  std::optional<std::string> name;
  std::optional<int> length, fade, starter, quiet;
  std::optional<std::vector<uint8_t>> setting;
  std::size_t at = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
  while (at < text.size()) {
    const auto end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto colon = line.find(": ");
    if (colon == std::string_view::npos) continue;
    // Split at the first ": " only, so "name: Rain: soft" keeps "Rain: soft" whole.
    const std::string_view key = line.substr(0, colon), value = line.substr(colon + 2);
    // When a key is repeated the last line counts, even if its value is bad and clears a good
    // earlier one.
    if (key == "name") name = ProgrammeName(value);
    if (key == "length") length = Number(value);
    if (key == "fade") fade = Number(value);
    if (key == "setting") setting = FromBase64(value);
    if (key == "starter") starter = Number(value);
    if (key == "quiet") quiet = Number(value);
  }
  // Each value is tested for presence before it is dereferenced, so the order within each pair
  // matters. The size check also guards the copy into the fixed array below.
  if (!name || !length || *length < 0 || *length > kProgrammeLongestMinutes || !fade || *fade < 0 ||
      *fade > kProgrammeLongestFadeSeconds || !setting || setting->size() != kEinstellungBytes) {
    read.problem = Problem::Damaged;
    return read;
  }
  Programme p;
  p.name = *name;
  p.lengthMinutes = *length;
  p.fadeSeconds = *fade;
  // A starter this version does not know plays as the setting it holds.
  p.starter = starter && *starter >= 1 && *starter <= 3 ? *starter : 0;
  p.quietAfter = quiet == 1;  // anything else ends as every programme does
  std::copy(setting->begin(), setting->end(), p.setting.begin());
  read.programme = std::move(p);
  return read;
}

std::string ProgrammeFileName(const std::string& name) {
  std::string stem;
  for (char c : name)
    if (stem.size() < 40 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) stem += c;
  // 64-bit FNV-1a, the same on every computer; wide enough that two names sharing a hash do
  // not happen by chance (and save() never replaces a file holding another name anyway).
  uint64_t hash = 14695981039346656037ull;
  // Without the cast, a signed char would spread its sign over the upper bits and change the hash
  // from one platform to another.
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return (stem.empty() ? std::string("programme") : stem) + "-" + hex + kProgrammeExtension;
}

ProgrammeRead ReadProgrammeFile(const std::string& file) {
  // One byte more than the limit is asked for, so that 65536 bytes still pass and a longer file
  // shows itself.
  const auto bytes = ReadFileHead(file, kFileLimit + 1);
  if (!bytes || bytes->size() > kFileLimit) return {std::nullopt, ProgrammeRead::Problem::Damaged};
  return ParseProgramme(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool WriteProgrammeFile(const std::string& file, const Programme& p) {
  const std::string text = ProgrammeText(p);
  return WriteFileAtomically(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool ProgrammeShelf::unused() const {
  std::error_code ec;
  // If the check itself fails, the folder does not count as unused.
  return !std::filesystem::exists(m_folder, ec) && !ec;
}

std::vector<ProgrammeShelf::Entry> ProgrammeShelf::list() const {
  namespace fs = std::filesystem;
  std::vector<Entry> entries;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list; an error on the way ends the loop with the
  // entries found so far.
  for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path path = it->path();
    if (path.extension() != kProgrammeExtension || !it->is_regular_file(ec)) continue;
    Entry e;
    e.file = path.string();
    const ProgrammeRead read = ReadProgrammeFile(e.file);
    e.programme = read.programme;
    e.problem = read.problem;
    entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.programme.has_value() != b.programme.has_value()) return a.programme.has_value();
    // Names compare byte by byte, so "Zoo" comes before "apple".
    return a.programme ? a.programme->name < b.programme->name : a.file < b.file;
  });
  return entries;
}

std::optional<Programme> ProgrammeShelf::find(const std::string& name) const {
  for (const Entry& e : list())
    if (e.programme && e.programme->name == name) return e.programme;
  return std::nullopt;
}

bool ProgrammeShelf::save(const Programme& p) const {
  // The name must already be in trimmed form: " Rain" would read back as "Rain", and find() would
  // miss it.
  if (!ProgrammeName(p.name) || *ProgrammeName(p.name) != p.name) return false;
  std::error_code ec;
  std::filesystem::create_directories(m_folder, ec);
  // The file that holds this name already (also one an earlier version named), else a free name:
  // a file holding another programme, or a damaged one, is never written over.
  for (const Entry& e : list())
    if (e.programme && e.programme->name == p.name) return WriteProgrammeFile(e.file, p);
  const std::string name = ProgrammeFileName(p.name);
  // The extension comes off so that a number can go before it; list() skips files with any other
  // ending.
  const std::string stem = name.substr(0, name.size() - std::strlen(kProgrammeExtension));
  std::string file = m_folder + "/" + name;
  // symlink_status looks at the link itself, so a link to a missing target also counts as taken.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(file, ec)) && n < 1000; ++n)
    file = m_folder + "/" + stem + "-" + std::to_string(n) + kProgrammeExtension;
  return WriteProgrammeFile(file, p);
}

bool ProgrammeShelf::remove(const std::string& name) const {
  for (const Entry& e : list())
    if (e.programme && e.programme->name == name) {
      std::error_code ec;
      // Only the first match is deleted. False means either that no file holds the name or that
      // deleting failed.
      return std::filesystem::remove(e.file, ec);
    }
  return false;
}

}  // namespace sv
