// Any bytes as the user's music file, read both as *.wav and as *.vas.
#include <unistd.h>

#include <cstdio>

#include "core/Meldungen.h"
#include "sources/MusicFile.h"
#include "tests/fuzz/FuzzFile.h"

namespace {
// The kind goes by the name's last letter: two names for the one file in memory.
struct Names {
  MemFile file{"music"};
  std::string wav, vas;
  Names() {
    const std::string stem = "/tmp/sonaveil-fuzz-" + std::to_string(::getpid());
    wav = stem + ".wav";
    vas = stem + ".vas";
    for (const std::string* n : {&wav, &vas}) {
      std::remove(n->c_str());
      if (::symlink(file.path().c_str(), n->c_str()) != 0) std::abort();
    }
  }
  ~Names() {
    std::remove(wav.c_str());
    std::remove(vas.c_str());
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Names names;
  names.file.hold(data, size);
  QuietMeldungen m;
  sv::LoadProgress p;
  for (const std::string* path : {&names.wav, &names.vas}) {
    sv::TEinstellung e;
    sv::SoundSlot slot;
    int32_t pos = 0;
    if (sv::MusikDateiLaden(*path, slot, pos, e, m, p) == sv::MusikImport::Loaded && slot.frames > 0) {
      // Every frame the slot claims must be there.
      volatile int16_t last = slot.samples[2 * static_cast<size_t>(slot.frames) - 1];
      (void)last;
    }
  }
  return 0;
}
