// Any sound library: the loaders must refuse or load, never read or write out of bounds.
// The input is compact, so the fuzzer spends its time on what the reader interprets:
//   bytes 0..7  N0 and N1 as stored (any value, also out of range)
//   byte 8      t, how many table entries follow (0..255); its low bits also choose the
//               nature and music numbers asked for

//   4t bytes    table entries 0..t-1 as stored; the rest of the 10100 entries are 0
//   the rest    sample data after the 40816-byte header
#include <memory>

#include "core/Meldungen.h"
#include "sources/SoundLibrary.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemFile file("sv.dll");
  static auto slots = std::make_unique<sv::SoundSlots>();
  if (size < 9) return 0;
  const size_t entries = data[8];
  if (size < 9 + 4 * entries) return 0;
  const size_t samples = size - 9 - 4 * entries;
  file.resize(sv::kLibraryHeaderBytes + samples);  // zeros where the input says nothing
  file.put(0, data, 8);
  file.put(8 + sv::kLibraryUninterpretedBytes, data + 9, 4 * entries);
  file.put(sv::kLibraryHeaderBytes, data + 9 + 4 * entries, samples);
  const std::string& path = file.path();

  QuietMeldungen m;
  sv::LoadProgress p;
  slots->clearAll();
  sv::TSoundLibrary lib(path, m, p);
  lib.GeraeuscheLaden(*slots);
  // One nature and one music number per input, in and out of range (-1..14, 0..7).
  lib.NaturklangLaden(static_cast<int>(data[8] % 16) - 1, *slots);
  lib.MusikLaden(static_cast<int>(data[8] / 16 % 8), *slots);
  // Every frame a slot claims must be there.
  for (const sv::SoundSlot* s : {&slots->noise[0], &slots->nature, &slots->music})
    if (!s->empty()) {
      volatile int16_t last = s->samples[2 * static_cast<size_t>(s->frames) - 1];
      (void)last;
    }
  return 0;
}
