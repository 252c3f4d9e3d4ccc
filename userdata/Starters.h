// The three starter programmes that come with the program. Each is a recipe on top of the user's
// own setting: his matched tone profile (frequencies, levels, vibrato and tremolo, the match's
// ranges) stays, the tone itself is left out of the mix, and the starter's sounds play at quiet
// levels. A starter is built anew from the current setting each time it starts, so it follows
// the latest match.
#pragma once

#include <string_view>
#include <vector>

#include "core/Einstellung.h"
#include "userdata/Programme.h"

namespace sv {

enum class Starter { Einschlafen = 1, RuheAmTag = 2, Kerbe = 3 };
inline constexpr Starter kStarters[] = {Starter::Einschlafen, Starter::RuheAmTag, Starter::Kerbe};

// The starter's setting made from `current`: "Einschlafen" rain in the summer forest with
// red-brown noise, "Ruhe am Tag" pink noise, "Kerbe, 1 Stunde" the user's own music (pink noise
// when he has none) with the notch at his tinnitus frequency.
TEinstellung StarterSetting(Starter s, const TEinstellung& current);

// The starter as a programme, named in the setting's language.
Programme StarterProgramme(Starter s, const TEinstellung& current);
// The name a programme is shown by in `sprache`: a starter still called by its name in either
// language is called by the one of `sprache`; any other name is the user's and stays.
std::string ShownName(const Programme& p, int32_t sprache);

// The setting a programme plays: a starter's made from `current`, any other its own.
TEinstellung::Bytes ProgrammeSetting(const Programme& p, const TEinstellung& current);

// Writes the three starters into the shelf (replacing programmes of their names); false when one
// could not be written.
bool WriteStarters(const ProgrammeShelf& shelf, const TEinstellung& current);

}  // namespace sv
