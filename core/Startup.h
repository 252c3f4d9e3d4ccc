#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Einstellung.h"
#include "core/Meldungen.h"
#include "engine/Mixer.h"
#include "engine/ToneGenerator.h"
#include "sources/SoundSlots.h"

namespace sv {

// The run state that does not need a window: the setting, the tone generator with its
// table, the sound slots, the mixer's positions and factors, and the music paths. The
// main window owns one; the command-line renderer builds one the same way.
struct ProgramState {
  std::string programFolder;
  TEinstellung einstellung;
  CosTable cosTable{};
  TToneGenerator tone;
  SoundSlots slots;
  MixerState mixer;
  std::string musikdateiVorgemerkt;  // pending path: loaded without asking
  std::string musikdateiAktuell;     // the file being or last loaded

  MixInputs inputs() { return {einstellung, tone, cosTable, slots, mixer}; }
  std::string dataFile(const std::string& name) const;
};

// Start-up steps 1 to 5: program folder, setting (Setup.dat of the folder, or the file
// `settingPath` read the same way), derived tone parameters, cosine table, empty slots,
// factors.
std::unique_ptr<ProgramState> StartupCore(const std::string& programFolder,
                                          const std::optional<std::string>& settingPath = std::nullopt);

// Shutdown: writes Setup.dat ("Could not write: %s " on failure) and frees the slots.
void ShutdownCore(ProgramState& s, Meldungen& m);

// The loading part of the nature loader timer: NaturklangLaden of the setting's number
// from the program folder's sv.dll (or `libraryPath`), then the position back to 0.
void NaturklangTimerLaden(ProgramState& s, Meldungen& m, LoadProgress& p, const std::string& libraryPath);

// Asks the user for a music file; nullopt when cancelled.
using MusicFileChooser = std::function<std::optional<std::string>()>;

// The music import's open command without its labels: the pending path if there is one,
// otherwise the chooser (with the volume hint after a choice), then the file is read.
// Returns true when the file was loaded.
bool MusikOeffnen(ProgramState& s, Meldungen& m, LoadProgress& p, const MusicFileChooser& choose);

// The loading part of the music loader timer: MusikNr 10 goes through MusikOeffnen,
// anything else through MusikLaden; then the position back to 0.
void MusikTimerLaden(ProgramState& s, Meldungen& m, LoadProgress& p, const std::string& libraryPath,
                     const MusicFileChooser& choose);

}  // namespace sv
