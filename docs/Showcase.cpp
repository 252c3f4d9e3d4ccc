/*
 * Overwrites chosen fields of the caller's setting in place and leaves the language and the
 * window's refresh to the caller.
 */
#include "docs/Showcase.h"

namespace sv {

void ApplyShowcaseSetting(TEinstellung& e) {
  e.EinfuehrungGelesen = 1;
  e.TinnFreqL = 4000.0f;
  e.TinnFreqR = 6300.0f;
  e.TinnFreqVolL = 0.3f;
  e.TinnFreqVolR = 0.25f;
  // Only entries 3 and 8 are written, so another one already switched on stays on.
  e.GeraeuschVol[3][0] = e.GeraeuschVol[3][1] = 0.2f;
  e.GeraeuschEin[3][0] = e.GeraeuschEin[3][1] = 1;
  e.GeraeuschVol[8][0] = e.GeraeuschVol[8][1] = 0.1f;
  e.GeraeuschEin[8][0] = e.GeraeuschEin[8][1] = 1;
  e.NaturklangNr = 9;
  e.NaturklangVolL = e.NaturklangVolR = 0.36f;
  e.NaturklangEinL = e.NaturklangEinR = 1;
  e.MusikNr = 2;
  e.MusikVolL = e.MusikVolR = 0.1f;
  e.MusikEinL = e.MusikEinR = 1;
}

}  // namespace sv
