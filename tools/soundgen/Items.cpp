/*
 * Joins the noise models, the nature models and the five music pieces, in that order, into one
 * table of generator functions, seeds and shortest lengths.
 */
#include "tools/soundgen/Items.h"

#include <iterator>

namespace sv::gen {

const std::vector<Item>& AllItems() {
  // Built once, on the first call; every later call returns the same vector, so references to its
  // items stay valid until the program exits.
  static const std::vector<Item> items = [] {
    std::vector<Item> all;
    for (const SceneModel& m : NoiseModels()) all.push_back({Group::Noise, m.name, m.minSeconds, m.make, m.seed});
    for (const SceneModel& m : NatureModels()) all.push_back({Group::Nature, m.name, m.minSeconds, m.make, m.seed});
    const Item music[] = {
        {Group::Music, "music1-silberklang", 120, Silberklang, 301},
        {Group::Music, "music2-mondklang", 120, Mondklang, 302},
        {Group::Music, "music3-blaues-fliessen", 120, BlauesFliessen, 303},
        {Group::Music, "music4-shanti", 120, Shanti, 304},
        {Group::Music, "music5-magische-floete", 120, MagischeFloete, 305},
    };
    all.insert(all.end(), std::begin(music), std::end(music));
    return all;
  }();
  return items;
}

}  // namespace sv::gen
