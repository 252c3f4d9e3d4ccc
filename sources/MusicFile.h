#pragma once

#include <cstdint>
#include <string>

#include "core/Einstellung.h"
#include "core/Meldungen.h"
#include "core/SoundSlots.h"

namespace sv {

enum class MusikImport {
  Loaded,         // samples in the slot, MusikNr 10
  KindRefused,    // name ends in neither v nor s: format message; nothing changed
  FormatRefused,  // format message shown; slot, MusikNr and MusikDatei unchanged
  Damaged,        // holds less than half of what its header claims: our message; nothing changed
  NotOpened,      // no message; nothing changed
  PathTooLong,    // our message; nothing changed
  OutOfMemory,    // "Speicher zu klein!"; slot empty, MusikDatei holds the new path
  NotChosen,      // the open dialog was cancelled: nothing read, nothing changed
  FailedBefore,   // the remembered file did not load last time: our message; not read, nothing changed
};

// The file passed the format test: the window shows its path (also when memory then ran out).
inline bool Accepted(MusikImport r) { return r == MusikImport::Loaded || r == MusikImport::OutOfMemory; }

// The reading core of the music import: loads the *.wav or *.vas file `path` into the
// music slot with the fixed 44-byte header rule, the ten chunks and their progress, and
// on success sets MusikDatei, the slot's length, the play position to 0 and MusikNr to
// 10. Messages are in the language of e.Sprache. The caller clears MusikdateiAktuell on
// a refused format and shows the path in the file label when the file was accepted.
MusikImport MusikDateiLaden(const std::string& path, SoundSlot& music, int32_t& musikPos, TEinstellung& e,
                            Meldungen& meldungen, LoadProgress& progress);

}  // namespace sv
