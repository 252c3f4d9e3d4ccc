/*
 * Moves the setting record between memory and disk as plain bytes, with reads overlaid on the
 * caller's record. Start-up reading replaces an unreadable file with defaults and shows no
 * message. Archive reading demands a full record, and it and both writers report failure through
 * Meldungen and return false.
 */
#include "core/SettingFiles.h"

#include "core/FileIo.h"
#include "core/ProgramFolder.h"

namespace sv {

namespace {

// A short file also counts as read: only the bytes it has are overlaid, and SettingLesen then
// applies no defaults.
bool readOver(const std::string& path, TEinstellung& e) {
  const auto bytes = ReadFileHead(path, kEinstellungBytes);
  if (!bytes) return false;
  e.overlayBytes(bytes->data(), bytes->size());
  return true;
}

bool writeRecord(const std::string& path, const TEinstellung& e) {
  const auto bytes = e.toBytes();
  return WriteFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace

std::string SetupDatLesen(const std::string& programFolder, TEinstellung& e) {
  return SettingLesen(DataFilePath(programFolder, kSetupDatName), e);
}

std::string SettingLesen(const std::string& path, TEinstellung& e) {
  if (!readOver(path, e)) {
    EinstellungVorgaben(e);
    e.EinfuehrungGelesen = 0;
  }
  // Runs after either branch, so file values and defaults are both normalised; ArchivLesen leaves
  // this to its caller.
  FreqFaktorenNormalisieren(e);
  return e.musikDateiText();
}

bool SetupDatSchreiben(const std::string& programFolder, const TEinstellung& e, Meldungen& m) {
  const std::string path = DataFilePath(programFolder, kSetupDatName);
  if (writeRecord(path, e)) return true;
  m.zeigen(mitPfad(text::kCouldNotWritePath.in(e.Sprache), path));
  return false;
}

std::string ArchivName(const std::string& chosen) {
  // The size test keeps size() - 2 from wrapping. "rain" becomes "rain.sv", "mysv" stays, and
  // "rain.SV" becomes "rain.SV.sv" because case counts.
  if (chosen.size() >= 2 && chosen.compare(chosen.size() - 2, 2, "sv") == 0) return chosen;
  return chosen + ".sv";
}

bool ArchivSchreiben(const std::string& chosen, const TEinstellung& e, Meldungen& m) {
  if (writeRecord(ArchivName(chosen), e)) return true;
  m.zeigen(text::kCouldNotWriteFile);
  return false;
}

bool ArchivLesen(const std::string& path, TEinstellung& e, Meldungen& m) {
  // An archive is one whole record; a shorter file (cut off, or not an archive at all)
  // would overwrite part of the user's setting with whatever it holds.
  const auto bytes = ReadFileHead(path, kEinstellungBytes);
  if (bytes && bytes->size() == kEinstellungBytes) {
    e.overlayBytes(bytes->data(), bytes->size());
    return true;
  }
  m.zeigen(text::kCouldNotReadFile);
  return false;
}

}  // namespace sv
