/*
 * Carries a session through its life: start, loading sounds and music, taking over whole settings,
 * saving and shutdown. Methods that take over a whole record change it and the pending music path
 * first and call setting.takenWhole() last, so listeners find both up to date. Opening music runs
 * in two halves: beginMusicOpen settles the path and writes the guard file, and finishMusicOpen
 * interprets the result and removes or keeps that guard. Nature and music slots are filled through
 * replaceSource, which lets live playback step aside during the write.
 */
#include "session/Session.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/FileIo.h"
#include "core/ProgramFolder.h"
#include "core/SettingFiles.h"
#include "engine/Titles.h"
#include "sources/MusicFile.h"
#include "sources/SoundLibrary.h"

namespace sv {

std::string Session::dataFile(const std::string& name) const { return paths.dataFile(name); }

std::string Session::libraryFile() const { return dataFile(kSoundLibraryName); }

std::string Session::title() const { return SessionTitle(einstellung, einstellung.Sprache, musikdateiAktuell); }

std::unique_ptr<Session> Session::Start(const std::string& programFolder,
                                        const std::optional<std::string>& settingPath) {
  auto s = std::make_unique<Session>();
  s->paths = ProgramPathsOf(programFolder);
  // A save the program was killed in may have left its temporary file.
  RemoveStaleTemporaries(DataFilePath(s->paths.settingFolder, kSetupDatName));
  s->musikdateiVorgemerkt = SettingLesen(settingPath.value_or(s->paths.setupDatToRead()), s->einstellung);
  // The record must be read before this. It is derived directly instead of through takenWhole(),
  // as no listener exists yet.
  s->tone.DeriveFromSetting(s->einstellung);
  BuildCosTable(s->cosTable);
  s->slots.clearAll();
  s->mixer.FadeFactor = 0.0f;
  s->mixer.ToneFactor = 1.0f;
  // A programme's setting saved is the user's own from then on.
  s->setting.listen([session = s.get()](SettingParts parts) {
    // kWholeSetting is (1u << 10) - 1 and so lacks the kSaved bit: taking over a whole record
    // leaves the loan standing, while a successful SetupDatSpeichern ends it.
    if (parts & kSaved) session->m_lent.reset();
  });
  return s;
}

void Session::programmeSettingTaken(const TEinstellung::Bytes& own) {
  // The record's present bytes become the reference for detecting later changes, so the
  // programme's setting must already be in einstellung.
  m_lent = Lent{m_lent ? m_lent->own : own, einstellung.toBytes()};
}

std::optional<TEinstellung::Bytes> Session::ownSettingBehindProgramme() const {
  if (!m_lent) return std::nullopt;
  // The language and the introduction's gate are the window's, not the programme's sound.
  TEinstellung now = einstellung;
  const TEinstellung lent = TEinstellung::fromBytes(m_lent->programme);
  // Giving the copy the lent values of these two fields takes them out of the comparison; a
  // difference in any other byte counts as the user's change.
  now.Sprache = lent.Sprache;
  now.EinfuehrungGelesen = lent.EinfuehrungGelesen;
  if (now.toBytes() != m_lent->programme) return std::nullopt;
  TEinstellung own = TEinstellung::fromBytes(m_lent->own);
  own.Sprache = einstellung.Sprache;
  // The larger value keeps the gate open once it was opened: 0 in the own setting and 1 now give
  // 1.
  own.EinfuehrungGelesen = std::max(own.EinfuehrungGelesen, einstellung.EinfuehrungGelesen);
  return own.toBytes();
}

std::optional<TEinstellung::Bytes> Session::programmeSettingReturned() {
  // Must come before the reset, since it reads m_lent. The loan ends whatever the answer, so a
  // second call returns nullopt.
  const auto own = ownSettingBehindProgramme();
  m_lent.reset();
  return own;
}

void Session::LoadNoises(Meldungen& m, const std::optional<std::string>& libraryPath) {
  LoadProgress none;
  TSoundLibrary(libraryPath.value_or(libraryFile()), m, none).GeraeuscheLaden(slots);
}

bool Session::SetupDatSpeichern(Meldungen& m) {
  MakeFolder(paths.settingFolder);  // a failure shows in the write's message
  if (!SetupDatSchreiben(paths.settingFolder, einstellung, m)) return false;
  // Told only after a successful write; after a failed one the loan, and with it the user's own
  // setting, is kept.
  setting.saved();
  return true;
}

void Session::Shutdown(Meldungen& m) {
  // Nobody listens any more: the window is going. A programme's setting still lent leaves the
  // user's own in Setup.dat.
  MakeFolder(paths.settingFolder);
  // A lent setting the user has changed gives nullopt here, and the changed record is then written
  // as it stands.
  if (const auto own = programmeSettingReturned()) einstellung.overlayBytes(own->data(), own->size());
  SetupDatSchreiben(paths.settingFolder, einstellung, m);
  slots.clearAll();
}

bool Session::librarySoundMissing() const {
  const TEinstellung& e = einstellung;
  auto heard = [](int32_t onL, float volL, int32_t onR, float volR) {
    return SourceGain(onL, volL) > 0.0f || SourceGain(onR, volR) > 0.0f;
  };
  // Both ears share one slot, so a noise audible in either ear is enough to need it.
  for (int i = 0; i < kNoiseCount; ++i)
    if (heard(e.GeraeuschEin[i][0], e.GeraeuschVol[i][0], e.GeraeuschEin[i][1], e.GeraeuschVol[i][1]) &&
        slots.noise[static_cast<std::size_t>(i)].empty())
      return true;
  if (heard(e.NaturklangEinL, e.NaturklangVolL, e.NaturklangEinR, e.NaturklangVolR) && slots.nature.empty())
    return true;
  // Music 10 is the user's own file, read without the library.
  return e.MusikNr != 10 && heard(e.MusikEinL, e.MusikVolL, e.MusikEinR, e.MusikVolR) && slots.music.empty();
}

void Session::Wiederherstellen() {
  musikdateiVorgemerkt = SettingLesen(paths.setupDatToRead(), einstellung);
  setting.takenWhole();
}

void Session::Neu() {
  EinstellungVorgaben(einstellung);
  musikdateiVorgemerkt.clear();
  setting.takenWhole();
}

bool Session::ArchivLaden(const std::string& path, Meldungen& m) {
  const bool read = ArchivLesen(path, einstellung, m);
  musikdateiVorgemerkt = einstellung.musikDateiText();
  setting.takenWhole();
  return read;
}

void Session::EinstellungUebernehmen(const TEinstellung::Bytes& record) {
  einstellung.overlayBytes(record.data(), record.size());
  musikdateiVorgemerkt = einstellung.musikDateiText();
  setting.takenWhole();
}

void Session::NaturklangTimerLaden(Meldungen& m, LoadProgress& p, const std::optional<std::string>& libraryPath) {
  TSoundLibrary lib(libraryPath.value_or(libraryFile()), m, p);
  // The lambda captures by reference, so a replaceSource implementation has to run it before
  // returning.
  replaceSource(kNatureAway, [&] { lib.NaturklangLaden(einstellung.NaturklangNr, slots); });
  mixer.NaturklangPos = 0;
}

std::optional<MusikImport> Session::beginMusicOpen(Meldungen& m, const MusicFileChooser& choose) {
  if (!musikdateiVorgemerkt.empty()) {
    musicPathBeforeOpen = musikdateiAktuell;
    musicLevelHintDue = false;
    musikdateiAktuell = std::move(musikdateiVorgemerkt);
    // A moved-from string has no guaranteed content. Clearing it makes sure the next open goes to
    // the chooser instead of finding a path still pending.
    musikdateiVorgemerkt.clear();
    // A guard that still holds this path means its last load failed or never reached
    // finishMusicOpen. A guard with another path does not stop the open and is overwritten below.
    // Files picked in the chooser skip this check.
    const auto guard = musicGuardFile.empty() ? std::nullopt : ReadFileHead(musicGuardFile, 4096);
    if (guard && std::string(guard->begin(), guard->end()) == musikdateiAktuell) {
      // Asked for again (a menu, a loaded archive), it is read as usual.
      std::remove(musicGuardFile.c_str());
      m.zeigen(mitPfad(text::kMeldungMusikZuletztFehlgeschlagen.in(einstellung.Sprache), musikdateiAktuell));
      musikdateiAktuell.clear();
      return MusikImport::FailedBefore;
    }
  } else {
    // An empty chooser counts as a cancelled choice.
    const auto chosen = choose ? choose() : std::nullopt;
    if (!chosen) return MusikImport::NotChosen;  // what was there, and what it came from, stay
    musicPathBeforeOpen = musikdateiAktuell;
    musikdateiAktuell = *chosen;
    musicLevelHintDue = true;
  }
  // Written before any reading starts, so that the path is still on disk if the load takes the
  // program down.
  if (!musicGuardFile.empty()) {
    MakeFolder(FolderOfPath(musicGuardFile));
    WriteFileAtomically(musicGuardFile, reinterpret_cast<const uint8_t*>(musikdateiAktuell.data()),
                        musikdateiAktuell.size());
  }
  return std::nullopt;
}

MusikImport Session::finishMusicOpen(MusikImport r, Meldungen& m) {
  // The exchange clears the flag for every result, so a failed open cannot pass its hint on to a
  // later one.
  if (std::exchange(musicLevelHintDue, false) && r == MusikImport::Loaded)
    m.zeigen(text::kMeldungMusikPegel.in(einstellung.Sprache));
  const bool failed = r == MusikImport::FormatRefused || r == MusikImport::Damaged || r == MusikImport::OutOfMemory;
  // The three failures keep the guard: after Damaged, for example, the path is cleared below but
  // stays in the file, and the next pending open of it returns FailedBefore. Any other result,
  // Cancelled included, removes it.
  if (!musicGuardFile.empty() && !failed) std::remove(musicGuardFile.c_str());
  // A name of the wrong kind stays as the rejected name; a refused file empties it.
  if (r == MusikImport::FormatRefused || r == MusikImport::Damaged || r == MusikImport::PathTooLong)
    musikdateiAktuell.clear();
  if (r == MusikImport::Cancelled) musikdateiAktuell = musicPathBeforeOpen;
  return r;
}

MusikImport Session::finishMusicOpen(Meldungen& m, LoadProgress& p) {
  // Filled by the lambda while replaceSource runs; the next step relies on it being set by then.
  MusikImport read = MusikImport::NotChosen;
  replaceSource(kMusicAway,
                [&] { read = MusikDateiLaden(musikdateiAktuell, slots.music, mixer.MusikPos, einstellung, m, p); });
  const MusikImport r = finishMusicOpen(read, m);
  // The loader gets the record itself, past the setters of Setting, so the listeners have to be
  // told here. They are told after a failed read as well.
  setting.touched(kMusicSet);  // the file's path is the setting's music file now
  return r;
}

MusikImport Session::finishMusicOpen(DecodedMusic&& decoded, Meldungen& m) {
  MusikImport taken = MusikImport::NotChosen;
  // The decoded data is moved out inside the lambda, so the writer may run it only once.
  replaceSource(kMusicAway,
                [&] { taken = TakeDecodedMusic(std::move(decoded), slots.music, mixer.MusikPos, einstellung, m); });
  const MusikImport r = finishMusicOpen(taken, m);
  setting.touched(kMusicSet);
  return r;
}

MusikImport Session::MusikOeffnen(Meldungen& m, LoadProgress& p, const MusicFileChooser& choose) {
  if (const auto ended = beginMusicOpen(m, choose)) return *ended;
  return finishMusicOpen(m, p);
}

void Session::MusikTimerLaden(Meldungen& m, LoadProgress& p, const MusicFileChooser& choose,
                              const std::optional<std::string>& libraryPath) {
  if (einstellung.MusikNr == 10) {
    MusikOeffnen(m, p, choose);
  } else {
    TSoundLibrary lib(libraryPath.value_or(libraryFile()), m, p);
    replaceSource(kMusicAway, [&] { lib.MusikLaden(einstellung.MusikNr, slots); });
  }
  // Reached for every outcome, even when the open ended without a file.
  mixer.MusikPos = 0;
}

}  // namespace sv
