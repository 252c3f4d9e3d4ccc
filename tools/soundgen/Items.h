#pragma once

#include <string>
#include <vector>

#include "sounds/Scenes.h"

namespace sv::gen {

enum class Group { Noise, Nature, Music };

struct Item {
  Group group;
  const char* name;   // file stem
  double minSeconds;  // the shortest loop the library accepts for it
  Stereo (*make)(uint64_t seed);
  uint64_t seed;
};

// The 32 items in container order.
const std::vector<Item>& AllItems();

Stereo Silberklang(uint64_t);
Stereo Mondklang(uint64_t);
Stereo BlauesFliessen(uint64_t);
Stereo Shanti(uint64_t);
Stereo MagischeFloete(uint64_t);

}  // namespace sv::gen
