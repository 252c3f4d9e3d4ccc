// The setting the manual's pictures and the screenshots show: a matched tone on each ear,
// a noise, a nature recording and a music piece chosen and audible.
#pragma once

#include "core/Einstellung.h"

namespace sv {

void ApplyShowcaseSetting(TEinstellung& e);

}  // namespace sv
