// Any bytes as sv.dll: the loaders must refuse or load, never read or write out of bounds.
#include <memory>

#include "core/Meldungen.h"
#include "sources/SoundLibrary.h"
#include "tests/fuzz/FuzzFile.h"

namespace {
struct Quiet : sv::Meldungen {
  void zeigen(std::string_view) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFile(".dll", data, size);
  Quiet m;
  sv::LoadProgress p;
  auto slots = std::make_unique<sv::SoundSlots>();
  sv::TSoundLibrary lib(path, m, p);
  lib.GeraeuscheLaden(*slots);
  for (int k : {0, 1, 14, 15, -1}) lib.NaturklangLaden(k, *slots);
  for (int m2 : {0, 1, 5, 6, 10}) lib.MusikLaden(m2, *slots);
  std::remove(path.c_str());
  return 0;
}
