// What a session plays, in words: the recordings' and music pieces' names as the overview
// tells them, and a title for the desktop's media controls.
#pragma once

#include <string>
#include <string_view>

#include "core/Einstellung.h"

namespace sv {

// A recording's name by NaturklangNr (0..14), a piece's by MusikNr (1..5), in German for
// Sprache 1 and English otherwise; empty outside those ranges.
std::string_view NatureDescription(int nr, int sprache);
std::string_view MusicDescription(int nr, int sprache);

// Whether any source would be heard: a tone not switched off, a noise, the nature sound or
// the music switched on, at a level above 0.
bool AnythingAudible(const TEinstellung& e);

// "Tinnitus 4000 Hz / 6300 Hz · Kleiner Wasserfall · Mondklang": the tones, the recording
// and the music that are heard (`ownMusic`: the file name for MusikNr 10); "Sonaveil"
// when nothing is.
std::string SessionTitle(const TEinstellung& e, int sprache, const std::string& ownMusic);

}  // namespace sv
