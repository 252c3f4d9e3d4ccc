// Programmes for the tests: the default setting with the introduction read, changed by the test.
#pragma once

#include <functional>
#include <string>

#include "userdata/Programme.h"

namespace sv::test {

inline Programme MakeProgramme(std::string name, int minutes, int fadeSeconds,
                               const std::function<void(TEinstellung&)>& setting = {}) {
  TEinstellung e;
  EinstellungVorgaben(e);
  e.EinfuehrungGelesen = 1;
  if (setting) setting(e);
  Programme p;
  p.name = std::move(name);
  p.setting = e.toBytes();
  p.lengthMinutes = minutes;
  p.fadeSeconds = fadeSeconds;
  return p;
}

}  // namespace sv::test
