// The library's noises and nature scenes as models: each makes a seamless loop from a seed, the
// same bit for bit on every build. sonaveil-soundgen makes the library's recordings from them; the
// program makes new takes of a scene from them while it plays (a new seed, the same character).
#pragma once

#include <array>
#include <cstdint>

#include "sounds/Dsp.h"

namespace sv::gen {

// One sound: its file stem in the library's making, the shortest loop the library accepts for it,
// its model and the seed of the library's recording. A few models vary too little with the seed
// alone for takes that follow each other (a cricket's even chirp, an owl's call, a frog's croak):
// `take` makes their new takes, varying what a new seed leaves alike; the library's recording is
// always made by `make`. A model whose tones start at the same phase in every take (a hum, a
// whine, a trill) names the tones' common period, `joinGrid`: a join that begins on a whole number
// of it finds the next take's tones in step, where any other point would let them cancel.
struct SceneModel {
  const char* name;
  double minSeconds;
  Stereo (*make)(uint64_t seed);
  uint64_t seed;
  Stereo (*take)(uint64_t seed) = nullptr;
  double joinGrid = 0;  // seconds; 0: a join may begin at any frame
};

inline constexpr int kNoiseModels = 12, kNatureModels = 15;
// In the library's order (the noises' and the nature sounds' numbers in the setting).
const std::array<SceneModel, kNoiseModels>& NoiseModels();
const std::array<SceneModel, kNatureModels>& NatureModels();

Stereo Zikade(uint64_t);
Stereo GrilleChirp(uint64_t);
Stereo GrilleTrill(uint64_t);
Stereo Rosa(uint64_t);
Stereo Rotbraun(uint64_t);
Stereo Weiss(uint64_t);
Stereo Lkw(uint64_t);
Stereo Kuehlschrank(uint64_t);
Stereo Bienenkolonie(uint64_t);
Stereo Elektrosirren(uint64_t);
Stereo HohesZwitschern(uint64_t);
Stereo Solarwind(uint64_t);

Stereo Delphine(uint64_t);
Stereo WaldSchlafen(uint64_t);
Stereo Ozeanbrandung(uint64_t);
Stereo Sommerregen(uint64_t);
Stereo SanfteWellen(uint64_t);
Stereo Spaetsommer(uint64_t);
Stereo Stadtpark(uint64_t);
Stereo Felsenkueste(uint64_t);
Stereo WaldErwacht(uint64_t);
Stereo Wasserfall(uint64_t);
Stereo AmSee(uint64_t);
Stereo Waldbach(uint64_t);
Stereo Buckelwale(uint64_t);
Stereo WindImWald(uint64_t);
Stereo AbendBaeume(uint64_t);

// New takes of the models whose seed alone varies them too little.
Stereo GrilleChirpTake(uint64_t);
Stereo BienenkolonieTake(uint64_t);
Stereo AmSeeTake(uint64_t);
Stereo AbendBaeumeTake(uint64_t);

// Shared sound models used by several items.
namespace model {
// A bird syllable: a sine gliding from f0 to f1 with a trill rate, amplitude envelope.
void BirdSyllable(Stereo& s, long at, double dur, double f0, double f1, double trillHz, double trillDepth, double amp,
                  double pan);
// A song of several syllables of one species (index chooses the pattern).
void BirdSong(Stereo& s, long at, int species, double amp, double pan, Rng& rng);
// A bubble (van den Doel): radius in metres gives pitch and damping; rising pitch.
void Bubble(Stereo& s, long at, double radius, double amp, double pan);
// A cricket chirp of `pulses` pulses at carrier f.
void CricketChirp(Stereo& s, long at, double f, int pulses, double pulseDur, double gap, double amp, double pan);
// A breaking wave: build-up, crash and wash, onto `s` (noise beds are taken from rng).
void Breaker(Stereo& s, long at, double seconds, double strength, double pan, Rng& rng, double brightness = 1.0);
// Shaped noise bed with a looping slow swell.
Stereo NoiseBed(long n, Rng& rng, double lowHz, double highHz, double swellDepth, int swellCycles);
// The same bed for nature scenes: its swell comes and goes irregularly, about every
// `swellGapSeconds`, so it never repeats within the loop.
Stereo NatureBed(long n, Rng& rng, double lowHz, double highHz, double swellDepth, double swellGapSeconds);
}  // namespace model

}  // namespace sv::gen
