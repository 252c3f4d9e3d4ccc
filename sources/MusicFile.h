#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
  Cancelled,      // the user stopped the decoding: no message, nothing changed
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

// A compressed file (MP3, FLAC, Ogg, Opus) decoded apart from the setting and the slots, so
// that it can run on a thread of its own: what the import decided, the sound and the
// messages to show, in the language `sprache`.
struct DecodedMusic {
  MusikImport result = MusikImport::NotOpened;
  std::string path;
  std::vector<int16_t> samples;  // interleaved stereo at 44100 Hz, when Loaded
  HeldMeldungen messages;
};
// Decodes `path`; `progress` is told the part done (0 once the file proved readable, then up
// to 1) and stops the decoding as Cancelled when it answers false. Touches nothing shared.
DecodedMusic DecodeMusicFile(const std::string& path, int32_t sprache,
                             const std::function<bool(double done)>& progress);
// Takes a decoded file as MusikDateiLaden takes it: on success the slot, its length, the play
// position 0, MusikDatei and MusikNr 10; out of memory the slot emptied and MusikDatei set;
// then the messages in order. Returns the result.
MusikImport TakeDecodedMusic(DecodedMusic&& d, SoundSlot& music, int32_t& musikPos, TEinstellung& e,
                             Meldungen& meldungen);

}  // namespace sv
