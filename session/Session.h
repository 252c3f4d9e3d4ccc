// session: start-up and shutdown without a window. The program's window and the
// command-line renderer run this same code, so what the tests cover is what users run.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Einstellung.h"
#include "core/Meldungen.h"
#include "core/ProgramFolder.h"
#include "core/SoundSlots.h"
#include "engine/Mixer.h"
#include "engine/ToneGenerator.h"
#include "session/Setting.h"
#include "sounds/Takes.h"
#include "sources/MusicFile.h"

namespace sv {

// Asks the user for a music file; nullopt when cancelled.
using MusicFileChooser = std::function<std::optional<std::string>()>;

// The run state that needs no window: the setting, the tone generator with its table,
// the sound slots, the mixer's positions and factors, and the music paths.
class Session {
 public:
  // The start without a window: the program folder and where the files are, the setting
  // (Setup.dat, or the file `settingPath` read the same way), the derived tone parameters,
  // the cosine table, empty slots and the mixer's factors.
  static std::unique_ptr<Session> Start(const std::string& programFolder,
                                        const std::optional<std::string>& settingPath = std::nullopt);

  // Every noise of the library (the folder's sv.dll unless `libraryPath`
  // names another), without a progress display.
  void LoadNoises(Meldungen& m, const std::optional<std::string>& libraryPath = std::nullopt);

  // The loading part of the nature loader timer: NaturklangLaden of the setting's number,
  // then the position back to 0.
  void NaturklangTimerLaden(Meldungen& m, LoadProgress& p, const std::optional<std::string>& libraryPath = {});

  // The music import's open command without its labels: the pending path if there is one,
  // otherwise the chooser (with the volume hint after a choice), then the file is read.
  // Returns how the import ended.
  MusikImport MusikOeffnen(Meldungen& m, LoadProgress& p, const MusicFileChooser& choose);
  // The open command in two halves, for a file decoded elsewhere in between: the first picks
  // the path (musikdateiAktuell) and marks it as loading; it returns how the import ended when
  // no file is to be read (not chosen, failed before). The second ends the import with the
  // reading's result and returns it.
  std::optional<MusikImport> beginMusicOpen(Meldungen& m, const MusicFileChooser& choose);
  // The volume hint follows a file the user chose once it has loaded (none for one that did not).
  MusikImport finishMusicOpen(MusikImport r, Meldungen& m);
  // The second half for a file read here (WAV, scrambled) or decoded elsewhere.
  MusikImport finishMusicOpen(Meldungen& m, LoadProgress& p);
  MusikImport finishMusicOpen(DecodedMusic&& decoded, Meldungen& m);

  // The loading part of the music loader timer: MusikNr 10 goes through MusikOeffnen,
  // anything else through MusikLaden; then the position back to 0.
  void MusikTimerLaden(Meldungen& m, LoadProgress& p, const MusicFileChooser& choose,
                       const std::optional<std::string>& libraryPath = {});

  // The setting commands' record part; the window then brings its controls into line.
  // "Wieder- herstellen": Setup.dat (or the defaults with the gate closed), the derived
  // tone parameters, the file the setting names as the pending music path.
  void Wiederherstellen();
  // "Neu": the defaults (the gate, the multipliers and MusikDatei stay), derived tone
  // parameters, no pending music path.
  void Neu();
  // Loads an archive over the record ("Could not read the file!" and the record unchanged
  // on failure), derives the tone parameters and takes the pending path from it either way.
  bool ArchivLaden(const std::string& path, Meldungen& m);
  // A whole record from elsewhere (a programme) over the setting, as an archive load takes it.
  void EinstellungUebernehmen(const TEinstellung::Bytes& record);

  // Writes Setup.dat into the setting folder, made on first use ("Could not write: %s "
  // on failure).
  bool SetupDatSpeichern(Meldungen& m);
  // Shutdown: writes Setup.dat and frees the slots.
  void Shutdown(Meldungen& m);

  // Whether the setting plays a noise, the nature sound or a music piece of the library whose
  // slot is empty (the library missing, damaged or cut short): what would be heard is not there.
  bool librarySoundMissing() const;

  MixInputs inputs() { return {einstellung, tone, cosTable, slots, mixer}; }
  // Writes the nature sound's or the music's slot (kNatureAway, kMusicAway) in `write`. Live
  // playback, when there is one, leaves the slot alone meanwhile and plays it from its start after.
  using SlotWriter = std::function<void(unsigned source, const std::function<void()>& write)>;
  SlotWriter replaceSource = [](unsigned, const std::function<void()>& write) { write(); };
  std::string dataFile(const std::string& name) const;
  std::string libraryFile() const;
  // What plays, in words and in the setting's language (the media controls, the tray).
  std::string title() const;

  // A programme's setting is lent for its session: call after it was taken, with `own`, the
  // setting it replaced (a second programme keeps the first one's). Saving the setting makes the
  // programme's the user's own.
  void programmeSettingTaken(const TEinstellung::Bytes& own);
  // The programme's session is over: the user's own setting to take back while the programme's
  // is in force unchanged (a change of language aside, which her own then takes); nullopt when
  // none was lent or she changed it meanwhile (the change is hers and stays).
  std::optional<TEinstellung::Bytes> programmeSettingReturned();
  // The user's own setting while a programme's is lent unchanged; what the exit writes.
  std::optional<TEinstellung::Bytes> ownSettingBehindProgramme() const;

  ProgramPaths paths;
  TEinstellung einstellung;
  CosTable cosTable{};
  TToneGenerator tone;
  Setting setting{einstellung, tone};  // the only writer of the record while the program runs
  SoundSlots slots;
  // The export's and the renderer's "Immer neu": each take made when it is needed, the same on
  // every run.
  TakesAtOnce exportTakes;
  EverNew exportEverNew{exportTakes};
  MixerState mixer = [this] {
    MixerState m;
    m.everNew = &exportEverNew;
    return m;
  }();
  std::string musikdateiVorgemerkt;  // pending path: loaded without asking
  std::string musikdateiAktuell;     // the file being or last loaded
  std::string musicPathBeforeOpen;   // musikdateiAktuell again when an open is cancelled
  bool musicLevelHintDue = false;    // a file the user chose is being read: the volume hint once it loaded
  // Where the path of a music file is kept while it loads and after it failed, so that a
  // remembered file that hung, crashed or failed is not loaded by itself again; empty: none.
  std::string musicGuardFile;

 private:
  // The user's setting and the programme's as taken, while a programme's is lent.
  struct Lent {
    TEinstellung::Bytes own, programme;
  };
  std::optional<Lent> m_lent;
};

}  // namespace sv
