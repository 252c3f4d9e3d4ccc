/*
 * Decides which sources of a setting can be heard and puts them into words. The helpers heard and
 * toneHeard apply one test each for switch and level, and both AnythingAudible and SessionTitle
 * rely on them, so the two agree on what counts as audible for tones, nature sound and music.
 * Names come from two constant tables indexed by the numbers stored in the setting.
 */
#include "engine/Titles.h"

#include <filesystem>

#include "core/Format.h"
#include "core/Meldungen.h"

namespace sv {

namespace {

using Description = text::Zweisprachig;
// The position in the table is the recording's number, so reordering entries would rename stored
// choices. A change of size must also reach the bound in NatureDescription.
constexpr Description kNature[15] = {
    {"Delphine unter Wasser", "Dolphins under water"},
    {"Der Wald geht Schlafen", "The forest goes asleep"},
    {"Ozeanbrandung", "Ocean surge"},
    {"Regen im Sommerwald", "Summer-rain in the forest"},
    {"Sanfte Wellen am Abend", "Mellow waves in the evening"},
    {"Spätsommerstimmung", "Late summer mood"},
    {"Stadtpark Honkong morgens", "City park Honkong in the morning"},
    {"An der Felsenküste", "Rocky Coast"},
    {"Der Wald erwacht", "The forest awakes"},
    {"Kleiner Wasserfall", "Small Waterfall"},
    {"Am See", "At the lake"},
    {"Waldbach", "Forest stream"},
    {"Buckelwale - Plettenberg Bay", "Chanting humpback whales"},
    {"Wind im Wald", "Wind in the forest"},
    {"Abend in den Bäumen", "Evening in the trees"},
};
// Pieces count from 1, so MusicDescription subtracts 1 before indexing.
constexpr Description kMusic[5] = {
    {"Silberklang", "Silvery Sound"},    {"Mondklang", "Moony Sound"},
    {"Blaues Fließen", "Blue Floating"}, {"Shanti", "Shanti"},
    {"Magische Flöte", "Magic Flute"},
};

// Only exactly 1 means on; any other value is off, and a NaN level fails the comparison.
bool heard(int32_t on, float level) { return on == 1 && level > 0.0f; }

bool toneHeard(const TEinstellung& e, int ear) {
  return !e.tonAus(ear) && (ear == 0 ? e.TinnFreqVolL : e.TinnFreqVolR) > 0.0f;
}

}  // namespace

std::string_view NatureDescription(int nr, int sprache) {
  return nr >= 0 && nr < 15 ? kNature[nr].in(LanguageOfOwnTest(sprache)) : "";
}

std::string_view MusicDescription(int nr, int sprache) {
  return nr >= 1 && nr <= 5 ? kMusic[nr - 1].in(LanguageOfOwnTest(sprache)) : "";
}

bool AnythingAudible(const TEinstellung& e) {
  if (toneHeard(e, 0) || toneHeard(e, 1)) return true;
  for (std::size_t k = 0; k < e.GeraeuschEin.size(); ++k)
    for (std::size_t s = 0; s < 2; ++s)
      if (heard(e.GeraeuschEin[k][s], e.GeraeuschVol[k][s])) return true;
  return heard(e.NaturklangEinL, e.NaturklangVolL) || heard(e.NaturklangEinR, e.NaturklangVolR) ||
         heard(e.MusikEinL, e.MusikVolL) || heard(e.MusikEinR, e.MusikVolR);
}

std::string SessionTitle(const TEinstellung& e, int sprache, const std::string& ownMusic) {
  std::string title;
  // Puts the separator only between parts. Empty parts are dropped, so a number outside the tables
  // leaves no dangling dot.
  auto add = [&title](std::string_view part) {
    if (part.empty()) return;
    if (!title.empty()) title += " · ";
    title += part;
  };
  const bool left = toneHeard(e, 0), right = toneHeard(e, 1);
  if (left && right)
    add(FormatC("Tinnitus %.0f Hz / %.0f Hz", static_cast<double>(e.TinnFreqL), static_cast<double>(e.TinnFreqR)));
  else if (left || right)
    add(FormatC("Tinnitus %.0f Hz", static_cast<double>(left ? e.TinnFreqL : e.TinnFreqR)));
  // One audible ear is enough, since both ears share a single recording number.
  if (heard(e.NaturklangEinL, e.NaturklangVolL) || heard(e.NaturklangEinR, e.NaturklangVolR))
    add(NatureDescription(e.NaturklangNr, sprache));
  // The table name is copied into a std::string so both branches have the same type. The temporary
  // lives until add has appended it.
  if (heard(e.MusikEinL, e.MusikVolL) || heard(e.MusikEinR, e.MusikVolR))
    add(e.MusikNr == 10 ? std::filesystem::path(ownMusic).filename().string()
                        : std::string(MusicDescription(e.MusikNr, sprache)));
  // Noises add no part, so a session with noise alone gets this title too, although
  // AnythingAudible returns true for it.
  return title.empty() ? "Sonaveil" : title;
}

}  // namespace sv
