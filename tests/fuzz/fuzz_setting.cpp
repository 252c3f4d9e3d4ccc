// Any bytes as Setup.dat or as an archive: read without fault, a short archive refused,
// and what the record then holds survives a write and a read back unchanged.
#include <cstdlib>

#include "core/Meldungen.h"
#include "core/SettingFiles.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemFile file("Setup.dat");
  const std::string& path = file.hold(data, size);
  QuietMeldungen m;

  sv::TEinstellung start;
  const std::string pending = sv::SettingLesen(path, start);  // the start-up read of Setup.dat
  if (start.FreqFaktorL < 1 || start.FreqFaktorL > 2 || start.FreqFaktorR < 1 || start.FreqFaktorR > 2) std::abort();
  if (pending.size() > sv::kMusikDateiBytes) std::abort();

  sv::TEinstellung archive;
  sv::EinstellungVorgaben(archive);
  const sv::TEinstellung before = archive;
  // A whole record always loads; a shorter file never touches the record.
  const bool whole = size >= sv::kEinstellungBytes;
  if (sv::ArchivLesen(path, archive, m) != whole) std::abort();
  if (!whole) {
    if (archive != before) std::abort();
    return 0;
  }
  // The record's image is exactly what it was read from, up to 624 bytes.
  const auto image = archive.toBytes();
  for (size_t i = 0; i < size && i < image.size(); ++i)
    if (image[i] != data[i]) std::abort();
  if (sv::TEinstellung::fromBytes(image) != archive) std::abort();
  return 0;
}
