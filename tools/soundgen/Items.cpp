/*
 * Holds the fixed table of sounds to be generated, pairing each one with its group, file stem,
 * minimum length, generator function and seed.
 */
#include "tools/soundgen/Items.h"

namespace sv::gen {

// The position in this table is the position in the container, and groups must stay contiguous:
// noise is at 0 to 11, nature at 12 to 26 and music at 27 to 31. Inserting an item shifts all that
// follow it.
const std::vector<Item>& AllItems() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Rows hold function pointers, so no sound is computed here. Seeds differ between rows;
  // changing one changes that item's random material. Music stems count from 1, unlike the others,
  // so "music1" is index 0 within its group.
  static const std::vector<Item> items = {
      {Group::Noise, "noise00-zikade", 20, Zikade, 101},
      {Group::Noise, "noise01-grille-zirpend", 20, GrilleChirp, 102},
      {Group::Noise, "noise02-grille-trillernd", 20, GrilleTrill, 103},
      {Group::Noise, "noise03-rosa", 20, Rosa, 104},
      {Group::Noise, "noise04-rotbraun", 20, Rotbraun, 105},
      {Group::Noise, "noise05-weiss", 20, Weiss, 106},
      {Group::Noise, "noise06-lkw", 20, Lkw, 107},
      {Group::Noise, "noise07-kuehlschrank", 20, Kuehlschrank, 108},
      {Group::Noise, "noise08-bienenkolonie", 20, Bienenkolonie, 109},
      {Group::Noise, "noise09-elektrosirren", 20, Elektrosirren, 110},
      {Group::Noise, "noise10-hohes-zwitschern", 20, HohesZwitschern, 111},
      {Group::Noise, "noise11-solarwind", 20, Solarwind, 112},
      {Group::Nature, "nature00-delphine", 90, Delphine, 201},
      {Group::Nature, "nature01-wald-schlafen", 90, WaldSchlafen, 202},
      {Group::Nature, "nature02-ozeanbrandung", 90, Ozeanbrandung, 203},
      {Group::Nature, "nature03-sommerregen", 90, Sommerregen, 204},
      {Group::Nature, "nature04-sanfte-wellen", 90, SanfteWellen, 205},
      {Group::Nature, "nature05-spaetsommer", 90, Spaetsommer, 206},
      {Group::Nature, "nature06-stadtpark", 90, Stadtpark, 207},
      {Group::Nature, "nature07-felsenkueste", 90, Felsenkueste, 208},
      {Group::Nature, "nature08-wald-erwacht", 90, WaldErwacht, 209},
      {Group::Nature, "nature09-wasserfall", 90, Wasserfall, 210},
      {Group::Nature, "nature10-am-see", 90, AmSee, 211},
      {Group::Nature, "nature11-waldbach", 90, Waldbach, 212},
      {Group::Nature, "nature12-buckelwale", 90, Buckelwale, 213},
      {Group::Nature, "nature13-wind-im-wald", 90, WindImWald, 214},
      {Group::Nature, "nature14-abend-baeume", 90, AbendBaeume, 215},
      {Group::Music, "music1-silberklang", 120, Silberklang, 301},
      {Group::Music, "music2-mondklang", 120, Mondklang, 302},
      {Group::Music, "music3-blaues-fliessen", 120, BlauesFliessen, 303},
      {Group::Music, "music4-shanti", 120, Shanti, 304},
      {Group::Music, "music5-magische-floete", 120, MagischeFloete, 305},
  };
  return items;
}

}  // namespace sv::gen
