/*
 * Prepares the run state, writes its setting back at shutdown and fills its sound slots. The music
 * path returned by the setting reader waits in musikdateiVorgemerkt until MusikOeffnen uses it up;
 * after that the chooser is asked. The two timer functions load first and then put their mixer
 * position to 0, so the new data is heard from its beginning.
 */
#include "core/Startup.h"

#include "core/ProgramFolder.h"
#include "core/SettingFiles.h"
#include "sources/MusicFile.h"
#include "sources/SoundLibrary.h"

namespace sv {

std::string ProgramState::dataFile(const std::string& name) const { return DataFilePath(programFolder, name); }

std::unique_ptr<ProgramState> StartupCore(const std::string& programFolder,
                                          const std::optional<std::string>& settingPath) {
  auto s = std::make_unique<ProgramState>();
  s->programFolder = programFolder;
  s->musikdateiVorgemerkt =
      settingPath ? SettingLesen(*settingPath, s->einstellung) : SetupDatLesen(programFolder, s->einstellung);
  // Needs the setting just read: run before the readers above, it would derive the tone from
  // default values.
  s->tone.DeriveFromSetting(s->einstellung);
  BuildCosTable(s->cosTable);
  s->slots.clearAll();
  s->mixer.FadeFactor = 0.0f;
  s->mixer.ToneFactor = 1.0f;
  return s;
}

void ShutdownCore(ProgramState& s, Meldungen& m) {
  SetupDatSchreiben(s.programFolder, s.einstellung, m);
  s.slots.clearAll();
}

void NaturklangTimerLaden(ProgramState& s, Meldungen& m, LoadProgress& p, const std::string& libraryPath) {
  TSoundLibrary lib(libraryPath, m, p);
  lib.NaturklangLaden(s.einstellung.NaturklangNr, s.slots);
  s.mixer.NaturklangPos = 0;
}

bool MusikOeffnen(ProgramState& s, Meldungen& m, LoadProgress& p, const MusicFileChooser& choose) {
  if (!s.musikdateiVorgemerkt.empty()) {
    // A moved-from string has unspecified contents, so the clear below is what makes the pending
    // path count as used up.
    s.musikdateiAktuell = std::move(s.musikdateiVorgemerkt);
    s.musikdateiVorgemerkt.clear();
  } else {
    const auto chosen = choose ? choose() : std::nullopt;
    // A cancelled choice, or an empty chooser, leaves the current path and the music slot as they
    // were.
    if (!chosen) return false;
    s.musikdateiAktuell = *chosen;
    m.zeigen(text::kMeldungMusikPegel.in(s.einstellung.Sprache));
  }
  const MusikImport r = MusikDateiLaden(s.musikdateiAktuell, s.slots.music, s.mixer.MusikPos, s.einstellung, m, p);
  // A name of the wrong kind stays as the rejected name; a refused file empties it.
  if (r == MusikImport::FormatRefused || r == MusikImport::PathTooLong) s.musikdateiAktuell.clear();
  return r == MusikImport::Loaded;
}

void MusikTimerLaden(ProgramState& s, Meldungen& m, LoadProgress& p, const std::string& libraryPath,
                     const MusicFileChooser& choose) {
  if (s.einstellung.MusikNr == 10) {
    MusikOeffnen(s, m, p, choose);
  } else {
    TSoundLibrary lib(libraryPath, m, p);
    lib.MusikLaden(s.einstellung.MusikNr, s.slots);
  }
  // Runs after either branch, whatever MusikOeffnen returned.
  s.mixer.MusikPos = 0;
}

}  // namespace sv
