// Any bytes as the user's music file, read as *.wav and *.vas by our reader and through the
// decoder (libsndfile, then the downmix and the resampler). The decoder knows a format by its
// content, not its name, so one compressed name (*.flac) stands for them all.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Meldungen.h"
#include "sources/MusicFile.h"
#include "tests/fuzz/FuzzFile.h"

namespace {
// The reader goes by the name: three names for the one file in memory.
struct Names {
  MemFile file{"music"};
  std::vector<std::string> all;
  Names() {
    const std::string stem = "/tmp/sonaveil-fuzz-" + std::to_string(::getpid());
    for (const char* ext : {".wav", ".vas", ".flac"}) {
      all.push_back(stem + ext);
      std::remove(all.back().c_str());
      if (::symlink(file.path().c_str(), all.back().c_str()) != 0) std::abort();
    }
  }
  ~Names() {
    for (const auto& n : all) std::remove(n.c_str());
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Names names;
  names.file.hold(data, size);
  QuietMeldungen m;
  sv::LoadProgress p;
  for (const std::string& path : names.all) {
    sv::TEinstellung e;
    sv::SoundSlot slot;
    int32_t pos = 0;
    if (sv::MusikDateiLaden(path, slot, pos, e, m, p) == sv::MusikImport::Loaded && slot.frames > 0) {
      // Every frame the slot claims must be there.
      volatile int16_t last = slot.samples[2 * static_cast<size_t>(slot.frames) - 1];
      (void)last;
    }
  }
  return 0;
}
