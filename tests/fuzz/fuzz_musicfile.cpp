// Any bytes as the user's music file, read both as *.wav and as *.vas.
#include "core/Meldungen.h"
#include "sources/MusicFile.h"
#include "tests/fuzz/FuzzFile.h"

namespace {
struct Quiet : sv::Meldungen {
  void zeigen(std::string_view) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Quiet m;
  sv::LoadProgress p;
  for (const char* suffix : {".wav", ".vas"}) {
    const std::string path = FuzzFile(suffix, data, size);
    sv::TEinstellung e;
    sv::SoundSlot slot;
    int32_t pos = 0;
    if (sv::MusikDateiLaden(path, slot, pos, e, m, p) == sv::MusikImport::Loaded && slot.frames > 0) {
      // Every frame the slot claims must be there.
      volatile int16_t last = slot.samples[2 * static_cast<size_t>(slot.frames) - 1];
      (void)last;
    }
    std::remove(path.c_str());
  }
  return 0;
}
