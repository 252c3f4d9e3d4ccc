/*
 * Binds each noise and nature scene to the function that makes it, in two constant tables that
 * MakeTake and JoinGrid look up by row.
 */
#include "sounds/Scenes.h"

namespace sv::gen {

const std::array<SceneModel, kNoiseModels>& NoiseModels() {
  // Rows are found by scene number, 0 to 11, so a new order changes which sound a number plays.
  // One row too few still compiles and leaves a last entry with a null `make`.
  static constexpr std::array<SceneModel, kNoiseModels> models{{
      {"noise00-zikade", 20, Zikade, 101},
      {"noise01-grille-zirpend", 20, GrilleChirp, 102, GrilleChirpTake},
      {"noise02-grille-trillernd", 20, GrilleTrill, 103, nullptr, 8},
      {"noise03-rosa", 20, Rosa, 104},
      {"noise04-rotbraun", 20, Rotbraun, 105},
      {"noise05-weiss", 20, Weiss, 106},
      {"noise06-lkw", 20, Lkw, 107},
      {"noise07-kuehlschrank", 20, Kuehlschrank, 108, nullptr, 2.5},
      {"noise08-bienenkolonie", 20, Bienenkolonie, 109, BienenkolonieTake},
      {"noise09-elektrosirren", 20, Elektrosirren, 110, nullptr, 2},
      {"noise10-hohes-zwitschern", 20, HohesZwitschern, 111},
      {"noise11-solarwind", 20, Solarwind, 112},
  }};
  // The table is static, so pointers to its rows stay valid after the call; ModelOf hands them
  // out.
  return models;
}

const std::array<SceneModel, kNatureModels>& NatureModels() {
  // Scene 110 is row 10 and gets its takes from AmSeeTake; 111 has no `take`, so Waldbach itself
  // runs with the new seed.
  static constexpr std::array<SceneModel, kNatureModels> models{{
      {"nature00-delphine", 90, Delphine, 201},
      {"nature01-wald-schlafen", 90, WaldSchlafen, 202},
      {"nature02-ozeanbrandung", 90, Ozeanbrandung, 203},
      {"nature03-sommerregen", 90, Sommerregen, 204},
      {"nature04-sanfte-wellen", 90, SanfteWellen, 205},
      {"nature05-spaetsommer", 90, Spaetsommer, 206},
      {"nature06-stadtpark", 90, Stadtpark, 207},
      {"nature07-felsenkueste", 90, Felsenkueste, 208},
      {"nature08-wald-erwacht", 90, WaldErwacht, 209},
      {"nature09-wasserfall", 90, Wasserfall, 210},
      {"nature10-am-see", 90, AmSee, 211, AmSeeTake},
      {"nature11-waldbach", 90, Waldbach, 212},
      {"nature12-buckelwale", 90, Buckelwale, 213},
      {"nature13-wind-im-wald", 90, WindImWald, 214},
      {"nature14-abend-baeume", 90, AbendBaeume, 215, AbendBaeumeTake},
  }};
  return models;
}

}  // namespace sv::gen
