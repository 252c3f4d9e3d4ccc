// The Sonaveil program. Until the window exists it performs the start-up core, loads the
// sound library and writes Setup.dat again at exit.
#include <cstdio>

#include "app/StderrMeldungen.h"
#include "core/ProgramFolder.h"
#include "core/Startup.h"
#include "sources/SoundLibrary.h"

int main() {
  sv::StderrMeldungen meldungen;
  auto state = sv::StartupCore(sv::ProgramFolder());
  sv::LoadProgress silent;
  sv::TSoundLibrary library(state->dataFile(sv::kSoundLibraryName), meldungen, silent);
  library.GeraeuscheLaden(state->slots);
  std::printf("Sonaveil: setting from %s, language %s.\n", state->dataFile("Setup.dat").c_str(),
              state->einstellung.Sprache == 2 ? "English" : "German");
  sv::ShutdownCore(*state, meldungen);
  return 0;
}
