// The five music pieces: composed here as note events and rendered with FluidSynth and
// the FluidR3 General MIDI soundfont.
#include <fluidsynth.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/soundgen/Items.h"

#ifndef SONAVEIL_SOUNDFONT
#define SONAVEIL_SOUNDFONT "/usr/share/sounds/sf2/FluidR3_GM.sf2"
#endif

namespace sv::gen {

namespace {

struct Note {
  double beat;   // start, in beats from the loop's start
  double beats;  // length
  int key, velocity, channel;
};

struct Piece {
  double bpm = 60;
  int loopBeats = 160;
  std::vector<std::pair<int, int>> programs;  // channel, General MIDI program
  std::vector<Note> notes;
  double reverbRoom = 0.8, reverbLevel = 0.5, chorusLevel = 1.2;
};

// Renders three cycles of the loop and keeps the middle one, so its start already holds
// the previous cycle's reverb tail. The loop is a whole number of FluidSynth's 64-sample
// blocks and the chorus completes whole cycles in it.
Stereo Render(const Piece& p) {
  const double seconds = p.loopBeats * 60.0 / p.bpm;
  const long n = static_cast<long>(std::lround(seconds * kRate / 64)) * 64;
  const double spb = static_cast<double>(n) / kRate / p.loopBeats;  // seconds per beat, exact
  const double loopSeconds = static_cast<double>(n) / kRate;

  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> settings(new_fluid_settings(), delete_fluid_settings);
  fluid_settings_setnum(settings.get(), "synth.sample-rate", kRate);
  fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
  fluid_settings_setint(settings.get(), "synth.polyphony", 256);
  fluid_settings_setnum(settings.get(), "synth.gain", 0.35);
  // FluidSynth's own reverb modulates its delay lines at a rate of its own, so two cycles
  // never end alike; the loop gets our circular reverb instead (below).
  fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
  fluid_settings_setint(settings.get(), "synth.chorus.active", 1);
  fluid_settings_setnum(settings.get(), "synth.chorus.level", p.chorusLevel);
  // Whole chorus cycles per loop, each a whole number of samples long: the divisor of the
  // loop length nearest to 0.4 cycles per second.
  long cycles = std::max(1L, std::lround(0.4 * loopSeconds));
  for (long d = 0; d < cycles; ++d) {
    if (n % (cycles + d) == 0) {
      cycles += d;
      break;
    }
    if (cycles - d > 0 && n % (cycles - d) == 0) {
      cycles -= d;
      break;
    }
  }
  fluid_settings_setnum(settings.get(), "synth.chorus.speed", static_cast<double>(cycles) / loopSeconds);
  fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
  std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)> synth(new_fluid_synth(settings.get()), delete_fluid_synth);
  if (fluid_synth_sfload(synth.get(), SONAVEIL_SOUNDFONT, 1) == FLUID_FAILED)
    throw std::runtime_error(std::string("cannot load the soundfont ") + SONAVEIL_SOUNDFONT);
  for (auto [ch, prog] : p.programs) fluid_synth_program_change(synth.get(), ch, prog);

  struct Event {
    long at;
    bool on;
    int ch, key, vel;
  };
  std::vector<Event> events;
  for (int cycle = 0; cycle < 3; ++cycle)
    for (const Note& nt : p.notes) {
      const long on = cycle * n + static_cast<long>(std::lround(nt.beat * spb * kRate));
      const long off = on + static_cast<long>(std::lround(nt.beats * spb * kRate));
      events.push_back({on, true, nt.channel, nt.key, nt.velocity});
      events.push_back({off, false, nt.channel, nt.key, 0});
    }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.at != b.at ? a.at < b.at : (!a.on && b.on);  // note-offs first at the same time
  });

  Stereo out(n);
  std::vector<float> l(64), r(64);
  std::size_t next = 0;
  for (long block = 0; block < 3 * n; block += 64) {
    while (next < events.size() && events[next].at < block + 64) {
      const Event& e = events[next++];
      if (e.on)
        fluid_synth_noteon(synth.get(), e.ch, e.key, e.vel);
      else
        fluid_synth_noteoff(synth.get(), e.ch, e.key);
    }
    fluid_synth_write_float(synth.get(), 64, l.data(), 0, 1, r.data(), 0, 1);
    if (block >= n && block < 2 * n)
      for (int i = 0; i < 64; ++i) out.L[block - n + i] = l[i], out.R[block - n + i] = r[i];
  }
  out.mix(Reverb(out, p.reverbRoom, 0.35), p.reverbLevel);
  return out;
}

// Chords as lists of keys; a progression walks through them bar by bar.
using Chord = std::vector<int>;

// A melody: phrases of stepwise motion on `scale` (keys), with rests between phrases.
void Melody(Piece& p, Rng& rng, const std::vector<int>& scale, int channel, int velocity, double fromBeat,
            double toBeat, const std::vector<double>& rhythm, double phraseBeats, double restBeats) {
  double beat = fromBeat;
  int at = static_cast<int>(scale.size() / 2);
  while (beat < toBeat) {
    const double phraseEnd = std::min(toBeat, beat + phraseBeats);
    while (beat < phraseEnd) {
      const double len = rhythm[static_cast<std::size_t>(rng.uniform() * rhythm.size())];
      const int step = static_cast<int>(std::lround(rng.gauss() * 1.2));
      at = std::clamp(at + step, 0, static_cast<int>(scale.size()) - 1);
      const double held = std::min(len, phraseEnd - beat);
      p.notes.push_back({beat, held * 0.95, scale[at], velocity + static_cast<int>(rng.range(-8, 8)), channel});
      beat += len;
    }
    beat += restBeats;
  }
}

void Chords(Piece& p, const std::vector<Chord>& progression, double beatsPerChord, int channel, int velocity) {
  double beat = 0;
  std::size_t k = 0;
  while (beat < p.loopBeats) {
    for (int key : progression[k % progression.size()])
      // Ends just before the next chord: a key held into its own next note-on would be
      // released by the earlier note-off.
      p.notes.push_back({beat, beatsPerChord - 0.05, key, velocity, channel});
    beat += beatsPerChord;
    ++k;
  }
}

void Arpeggio(Piece& p, Rng& rng, const std::vector<Chord>& progression, double beatsPerChord, double step, int channel,
              int velocity, int transpose) {
  double beat = 0;
  std::size_t k = 0;
  while (beat < p.loopBeats) {
    const Chord& c = progression[k % progression.size()];
    for (double b = 0; b < beatsPerChord; b += step) {
      if (rng.chance(0.2)) continue;  // a breath now and then
      const int key = c[static_cast<std::size_t>(rng.uniform() * c.size())] + transpose;
      p.notes.push_back({beat + b, step * 0.95, key, velocity + static_cast<int>(rng.range(-10, 6)), channel});
    }
    beat += beatsPerChord;
    ++k;
  }
}

}  // namespace

Stereo Silberklang(uint64_t seed) {
  Rng rng(seed);
  Piece p;
  p.bpm = 66;
  p.loopBeats = 160;
  p.programs = {{0, 8}, {1, 89}, {2, 46}};  // celesta, warm pad, harp
  const std::vector<Chord> prog = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67},
                                   {60, 64, 67, 72}, {52, 55, 59, 64}, {53, 57, 60, 65}, {55, 59, 62, 65}};
  Chords(p, prog, 20, 1, 52);
  Arpeggio(p, rng, prog, 20, 0.5, 0, 62, 24);
  for (double b = 0; b < p.loopBeats; b += 20)  // a rolled harp chord at every change
    for (int k = 0; k < 4; ++k)
      p.notes.push_back(
          {b + 0.12 * k, 5.9, prog[static_cast<std::size_t>(b / 20) % 8][static_cast<std::size_t>(k)] + 12, 58, 2});
  return Render(p);
}

Stereo Mondklang(uint64_t seed) {
  Rng rng(seed);
  Piece p;
  p.bpm = 60;
  p.loopBeats = 152;
  p.programs = {{0, 11}, {1, 89}, {2, 49}};  // vibraphone, pad, slow strings
  const std::vector<Chord> prog = {{45, 57, 60, 64}, {43, 55, 59, 62}, {41, 53, 57, 60}, {40, 52, 55, 59}};
  Chords(p, prog, 19, 1, 50);
  Chords(p, {{57, 64}, {55, 62}, {53, 60}, {52, 59}}, 19, 2, 40);
  Melody(p, rng, {69, 72, 74, 76, 79, 81, 84, 86, 88}, 0, 80, 2, 150, {1, 1, 2, 2, 3}, 14, 5);
  return Render(p);
}

Stereo BlauesFliessen(uint64_t seed) {
  Rng rng(seed);
  Piece p;
  p.bpm = 50;
  p.loopBeats = 128;
  p.programs = {{0, 89}, {1, 48}, {2, 52}};  // pad, strings, choir
  const std::vector<Chord> prog = {
      {38, 50, 57, 62, 66}, {35, 47, 54, 59, 62}, {43, 50, 55, 59, 62}, {45, 52, 57, 61, 64}};
  Chords(p, prog, 16, 0, 55);
  Chords(p, {{62, 69}, {59, 66}, {55, 62}, {57, 64}}, 16, 1, 45);
  Chords(p, {{66, 74}, {62, 71}, {67, 74}, {64, 73}}, 16, 2, 38);
  (void)rng;
  p.reverbRoom = 0.9;
  return Render(p);
}

Stereo Shanti(uint64_t seed) {
  Rng rng(seed);
  Piece p;
  p.bpm = 56;
  p.loopBeats = 140;
  p.programs = {{0, 75}, {1, 48}, {2, 89}};  // pan flute over a string and pad drone on D and A
  for (double b = 0; b < p.loopBeats; b += 14) {
    for (int key : {38, 45, 50}) p.notes.push_back({b, 13.95, key, 62, 1});
    for (int key : {50, 57}) p.notes.push_back({b, 13.95, key, 56, 2});
  }
  Melody(p, rng, {62, 64, 66, 69, 71, 74, 76, 78}, 0, 70, 4, 136, {1, 1.5, 2, 3, 0.5}, 10, 6);
  return Render(p);
}

Stereo MagischeFloete(uint64_t seed) {
  Rng rng(seed);
  Piece p;
  p.bpm = 64;
  p.loopBeats = 160;
  p.programs = {{0, 73}, {1, 89}, {2, 48}};  // flute, pad, strings
  const std::vector<Chord> prog = {{43, 55, 59, 62}, {40, 52, 55, 59}, {36, 48, 52, 55}, {38, 50, 54, 57}};
  Chords(p, prog, 10, 1, 50);
  Chords(p, {{55, 62}, {55, 59}, {52, 60}, {54, 62}}, 10, 2, 42);
  Melody(p, rng, {67, 69, 71, 72, 74, 76, 78, 79, 81}, 0, 72, 2, 158, {1, 1, 0.5, 2, 1.5}, 12, 4);
  return Render(p);
}

}  // namespace sv::gen
