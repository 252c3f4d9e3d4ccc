// What an export test renders from: a default setting with the tone's multipliers at 1, the
// generator, the cosine table, empty slots and the mixer's state.
#pragma once

#include <memory>

#include "engine/Mixer.h"
#include "tests/support/TestSupport.h"

namespace sv::test {

struct ExportWorld {
  TempDir dir;
  TEinstellung e;
  CosTable table{};
  TToneGenerator tone;
  std::unique_ptr<SoundSlots> slots = std::make_unique<SoundSlots>();
  MixerState state;
  CapturedMeldungen m;
  ExportWorld() {
    EinstellungVorgaben(e);
    e.FreqFaktorL = e.FreqFaktorR = 1;
    BuildCosTable(table);
  }
  MixInputs in() { return {e, tone, table, *slots, state}; }
};

}  // namespace sv::test
