// The fifteen nature soundscapes.
#include <algorithm>

#include "sounds/Scenes.h"

namespace sv::gen {

using namespace model;

namespace {

// A distant continuous insect chorus (for evening scenes).
Stereo InsectChorus(long n, Rng& rng, double f, double pulseHz, double amp) {
  // Three singers, each up to 7 % off the given pitch and 10 % off the pulse rate. Both
  // frequencies are fitted to whole cycles in n frames, so tone and pulse meet themselves at the
  // loop's seam.
  Stereo s(n);
  for (int c = 0; c < 3; ++c) {
    const double fc = LoopFrequency(f * rng.range(0.93, 1.07), n), pr = LoopFrequency(pulseHz * rng.range(0.9, 1.1), n);
    const auto swell = LoopingLfo(n, rng, 2, 6);
    const double pan = rng.bipolar() * 0.8;
    for (long i = 0; i < n; ++i) {
      const double pp = Fraction(pr * i / kRate);
      // Each pulse sounds for the first half of its period and is silent for the second.
      const double env = pp < 0.5 ? Sin(kPi * pp / 0.5) : 0.0;
      Pan(s, i, amp * env * (0.6 + 0.4 * swell[i]) * Sin(2 * kPi * fc * i / kRate), pan);
    }
  }
  return s;
}

// Wind through leaves: a gusting noise bed with rustle in the highs.
Stereo Wind(long n, Rng& rng, double strength, int gustCycles) {
  // Both beds are made without a swell of their own, because the gusts below shape them together.
  Stereo low = NoiseBed(n, rng, 60, 700, 0.0, 1);
  Stereo leaves = NoiseBed(n, rng, 1800, 9000, 0.0, 1);
  // Gusts come in irregular groups with lulls between; the leaves flutter on their own time.
  const auto gust = IrregularSwell(n, rng, 14.0 / gustCycles, 0.6, 0.6, 0.35);
  // The flutter follows a gap of 0.6 s, against 14 / gustCycles seconds for the gusts: 7 s for 2
  // cycles, 3.5 s for 4. A gustCycles of 0 would divide by zero.
  const auto flutter = IrregularSwell(n, rng, 0.6, 0.6, 0.6, 0.1);
  Stereo s(n);
  for (long i = 0; i < n; ++i) {
    // A steady breeze under the gusts, so the leaves never fall quite silent.
    const double g = 0.35 + 0.65 * (0.5 + 0.5 * gust[i]);
    // Squaring the gust makes the leaves fade more than the low wind: where g is 0.35, the
    // rustle's share is only about 0.12 before the flutter.
    const double r = g * g * (0.7 + 0.3 * flutter[i]);
    s.L[i] = static_cast<float>(strength * (g * low.L[i] + 0.8 * r * leaves.L[i]));
    s.R[i] = static_cast<float>(strength * (g * low.R[i] + 0.8 * r * leaves.R[i]));
  }
  return s;
}

// A water droplet or leaf tick: a short decaying filtered click.
void Tick(Stereo& s, long at, double f, double amp, double pan, double decay) {
  // After six decay times the click is down to e^-6, about 0.0025 of its level, so cutting it
  // there is not heard. The sine starts at zero and needs no attack.
  const long len = frames(decay * 6);
  for (long i = 0; i < len; ++i) {
    const double t = i / kRate;
    Pan(s, at + i, amp * std::exp(-t / decay) * Sin(2 * kPi * f * t), pan);
  }
}

}  // namespace

Stereo Delphine(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(110);
  Stereo s = NatureBed(n, rng, 40, 500, 0.35, 20);
  // The bed is scaled before any event is laid on it, so this factor leaves the levels of bubbles,
  // whistles and clicks alone. The other scenes that scale their bed rely on the same order.
  s.scale(0.5);
  // Streams of small bubbles.
  Scatter(n, 900, rng, [&](long at) { Bubble(s, at, rng.range(0.0008, 0.003), rng.range(0.02, 0.06), rng.bipolar()); });
  // Whistles: frequency-modulated contours between 6 and 15 kHz.
  Scatter(n, 34, rng, [&](long at) {
    const double d = rng.range(0.35, 1.2), f0 = rng.range(6000, 11000), span = rng.range(-3000, 4000);
    const double wig = rng.range(1, 4), pan = rng.bipolar() * 0.8, amp = rng.range(0.08, 0.2);
    const long len = frames(d);
    double ph = 0;
    for (long i = 0; i < len; ++i) {
      const double x = static_cast<double>(i) / len;
      // x runs from 0 to 1 over the whistle, so span is its total change of pitch in Hz and wig
      // the number of 900 Hz waves in the whole whistle, not per second.
      const double f = f0 + span * x + 900 * Sin(2 * kPi * wig * x);
      ph += 2 * kPi * f / kRate;
      Pan(s, at + i, amp * Pow(Sin(kPi * x), 0.8) * Sin(ph), pan);
    }
  });
  // Echolocation click trains.
  Scatter(n, 14, rng, [&](long at) {
    const double rate = rng.range(15, 60), d = rng.range(0.4, 1.6), pan = rng.bipolar() * 0.7;
    for (double t = 0; t < d; t += 1 / rate) Tick(s, at + frames(t), rng.range(9000, 14000), 0.25, pan, 0.00025);
  });
  // The reverb is computed from all that has been laid so far; a sound added after this line would
  // stay dry. The lowpass comes last so that it darkens the reverb as well.
  s.mix(Reverb(s, 0.85, 0.7), 0.45);
  FilterCircular(s, Biquad::lowpass(13000));
  return s;
}

Stereo WaldSchlafen(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(110);
  Stereo s = Wind(n, rng, 0.25, 2);
  s.mix(InsectChorus(n, rng, 4100, 38, 0.05));
  // Blackbirds singing their last phrases, and a dove.
  Scatter(n, 16, rng, [&](long at) { BirdSong(s, at, 0, 0.22, rng.bipolar() * 0.7, rng); });
  // Species 5 is the dove-like call of BirdSong and species 0 the fluting phrase above.
  Scatter(n, 4, rng, [&](long at) { BirdSong(s, at, 5, 0.18, rng.bipolar() * 0.5, rng); });
  s.mix(Reverb(s, 0.75, 0.5), 0.35);
  return s;
}

Stereo Ozeanbrandung(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(120);
  Stereo s = NatureBed(n, rng, 25, 450, 0.25, 20);
  s.scale(0.9);
  // Waves about every 10.5 s (+-20 %), heights +-40 %, and now and then a lull between sets.
  double t = 0;
  while (t < 119) {
    const double period = 10.5 * (1 + 0.2 * rng.bipolar());
    // A wave lasts 0.75 to 1.0 of its period, so it has run out by the time the next one starts.
    // The pause drawn below only widens that distance.
    Breaker(s, frames(t), period * rng.range(0.75, 1.0), 0.65 * (1 + 0.4 * rng.bipolar()), rng.bipolar() * 0.5, rng,
            rng.range(0.7, 1.3));
    t += period;
    if (rng.chance(0.15)) t += rng.range(4.0, 9.0);
  }
  s.mix(Reverb(s, 0.6, 0.5), 0.15);
  return s;
}

Stereo Sommerregen(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(110);
  Stereo s = NatureBed(n, rng, 900, 6000, 0.3, 15);
  s.scale(0.08);
  // Drops on leaves (about 170 a second), drips from the canopy, bubbles in puddles.
  Scatter(n, 170 * 110, rng, [&](long at) {
    // The decay gives each drop its length: 0.0005 s makes a tick of 3 ms, 0.0025 s one of 15 ms.
    Tick(s, at, rng.range(1500, 7000), rng.range(0.02, 0.12), rng.bipolar(), rng.range(0.0005, 0.0025));
  });
  Scatter(n, 1400, rng, [&](long at) { Bubble(s, at, rng.range(0.002, 0.006), rng.range(0.08, 0.25), rng.bipolar()); });
  // Distant thunder, twice.
  for (int k = 0; k < 2; ++k) {
    // The latest start is 100 s and a roll lasts 7 s, so both rolls end within the 110 s.
    const long at = frames(rng.range(10, 100));
    Stereo roll = NoiseBed(frames(7), rng, 20, 160, 0.0, 1);
    for (long i = 0; i < roll.size(); ++i) {
      const double x = i / kRate;
      // The roll swells for 0.6 s, dies away with a time constant of 2.2 s and trembles by the
      // sine. At 0.6 s this gives 1 x 0.76 x 0.74, about 0.57, before the gain of 3.
      const double env = std::min(1.0, x / 0.6) * std::exp(-x / 2.2) * (0.7 + 0.3 * Sin(x * 5));
      s.add(at + i, 3.0 * env * roll.L[i], 3.0 * env * roll.R[i]);
    }
  }
  s.mix(Reverb(s, 0.5, 0.4), 0.2);
  return s;
}

Stereo SanfteWellen(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(100);
  Stereo s = NatureBed(n, rng, 30, 300, 0.2, 20);
  s.scale(0.3);
  double t = 0;
  while (t < 99) {
    // Brightness 0.25 keeps the crash dull: its cutoff climbs to 750 + 3500 x 0.25 = 1625 Hz.
    // Length and spacing are drawn separately here, so one wave may still be running out when the
    // next begins.
    Breaker(s, frames(t), rng.range(3.0, 6.0), 0.32 * (1 + 0.4 * rng.bipolar()), rng.bipolar() * 0.6, rng, 0.25);
    t += rng.range(3.5, 8.0);
  }
  s.mix(InsectChorus(n, rng, 4300, 30, 0.015));
  s.mix(Reverb(s, 0.7, 0.5), 0.25);
  return s;
}

Stereo Spaetsommer(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(100);
  Stereo s = Wind(n, rng, 0.15, 3);
  s.mix(InsectChorus(n, rng, 3800, 52, 0.06));
  // Grasshoppers: rasping bursts of high noise pulses.
  Scatter(n, 70, rng, [&](long at) {
    const double pan = rng.bipolar() * 0.8, rate = rng.range(12, 20), amp = rng.range(0.05, 0.12);
    const int pulses = 6 + static_cast<int>(rng.uniform() * 14);
    // One filter serves all pulses of a burst and keeps its state between them, so they share one
    // resonance, as the rasps of one insect.
    Biquad bp = Biquad::bandpass(rng.range(6500, 9000), 3);
    for (int p = 0; p < pulses; ++p) {
      // A pulse fills 0.4 of its slot: at 20 a second the slots are 0.05 s long and the sound 0.02
      // s.
      const long start = at + frames(p / rate), len = frames(0.4 / rate);
      for (long i = 0; i < len; ++i) Pan(s, start + i, amp * bp(rng.bipolar()) * Sin(kPi * i / len), pan);
    }
  });
  Scatter(n, 6, rng, [&](long at) { BirdSong(s, at, 3, 0.12, rng.bipolar() * 0.8, rng); });
  Scatter(n, 3, rng, [&](long at) { BirdSong(s, at, 5, 0.12, rng.bipolar() * 0.8, rng); });
  s.mix(Reverb(s, 0.5, 0.5), 0.2);
  return s;
}

Stereo Stadtpark(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(105);
  Stereo s = NatureBed(n, rng, 30, 600, 0.3, 15);  // the city's distant traffic
  s.scale(0.6);
  // Species 1 stands in the list twice and so gets 18 of the 45 songs; the other three get 9 each.
  for (int sp : {1, 2, 4, 1, 3})
    Scatter(n, 9, rng, [&](long at) { BirdSong(s, at, sp, 0.16, rng.bipolar() * 0.9, rng); });
  // Bulbul-like liquid calls: quick up-down whistles.
  Scatter(n, 30, rng, [&](long at) {
    const double f = rng.range(1800, 2600), pan = rng.bipolar() * 0.8;
    BirdSyllable(s, at, 0.12, f, f * 1.4, 0, 0, 0.2, pan);
    // The second whistle starts 0.02 s after the first ends, near the pitch the first reached, and
    // falls below where it began.
    BirdSyllable(s, at + frames(0.14), 0.18, f * 1.3, f * 0.9, 0, 0, 0.2, pan);
  });
  // A distant horn now and then.
  Scatter(n, 3, rng, [&](long at) {
    const long len = frames(rng.range(0.3, 0.7));
    for (long i = 0; i < len; ++i) {
      const double t = i / kRate, env = Sin(kPi * i / len);
      double v = 0;
      // Two notes sound together, each with six harmonics weakening as 1 / k; the highest is 6 x
      // 494 = 2964 Hz. The slightly larger right gain below sets the horn a little off centre.
      for (int k = 1; k <= 6; ++k) v += (Sin(2 * kPi * 415 * k * t) + Sin(2 * kPi * 494 * k * t)) / k;
      s.add(at + i, 0.008 * env * v, 0.01 * env * v);
    }
  });
  s.mix(Reverb(s, 0.7, 0.5), 0.3);
  return s;
}

Stereo Felsenkueste(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(115);
  Stereo s = NatureBed(n, rng, 25, 600, 0.3, 20);
  s.scale(0.7);
  double t = 0;
  // Breakers about every 7.5 s (+-20 %), heights +-40 %, lulls between sets; the spray
  // follows each crash as hard as the wave struck.
  while (t < 114) {
    const double period = 7.5 * (1 + 0.2 * rng.bipolar()), strength = 0.8 * (1 + 0.4 * rng.bipolar());
    // The strength is drawn once and kept, because the spray below uses the same value; a second
    // draw would part the spray from its wave.
    Breaker(s, frames(t), period * rng.range(0.55, 0.8), strength, rng.bipolar() * 0.7, rng, 1.4);
    const long spray = frames(t + rng.range(0.9, 1.5));
    Stereo burst = NoiseBed(frames(1.2), rng, 2500, 11000, 0.0, 1);
    for (long i = 0; i < burst.size(); ++i) {
      // With a time constant of 0.25 s, the spray is below 1 % when its 1.2 s of noise end (e^-4.8
      // is about 0.008).
      const double e = std::exp(-i / (kRate * 0.25));
      s.add(spray + i, 0.6 * strength * e * burst.L[i], 0.6 * strength * e * burst.R[i]);
    }
    t += period;
    if (rng.chance(0.15)) t += rng.range(3.0, 7.0);
  }
  // Gulls: gliding cries with strong harmonics.
  Scatter(n, 12, rng, [&](long at) {
    const double f = rng.range(1100, 1600), pan = rng.bipolar() * 0.9;
    const int calls = 1 + static_cast<int>(rng.uniform() * 4);
    for (int c = 0; c < calls; ++c) {
      const long start = at + frames(c * 0.32), len = frames(0.26);
      double ph = 0;
      for (long i = 0; i < len; ++i) {
        const double x = static_cast<double>(i) / len;
        // The cry falls from 1.25 f to 0.85 f. All five harmonics are read from this one summed
        // phase, so they stay locked together during the glide.
        ph += 2 * kPi * f * (1.25 - 0.4 * x) / kRate;
        double v = 0;
        for (int k = 1; k <= 5; ++k) v += Sin(k * ph) / k;
        Pan(s, start + i, 0.12 * Sin(kPi * x) * v, pan);
      }
    }
  });
  s.mix(Reverb(s, 0.6, 0.4), 0.15);
  return s;
}

Stereo WaldErwacht(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(110);
  Stereo s = Wind(n, rng, 0.08, 2);
  // A dawn chorus: many birds of five kinds at different distances.
  for (int sp = 0; sp < 5; ++sp) {
    Scatter(n, sp == 4 ? 10 : 22, rng, [&](long at) {
      // The factor multiplies the level, so larger means nearer: 1.0 gives 0.25, and 0.3 gives
      // 0.075.
      const double dist = rng.range(0.3, 1.0);
      BirdSong(s, at, sp, 0.25 * dist, rng.bipolar() * 0.9, rng);
    });
  }
  s.mix(Reverb(s, 0.8, 0.45), 0.35);
  return s;
}

Stereo Wasserfall(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(100);
  Stereo s = NatureBed(n, rng, 250, 7000, 0.05, 10);
  // Fast, never-repeating fluctuation of falling water.
  const auto churn = IrregularSwell(n, rng, 0.18, 0.6, 0.5, 0.0);
  for (long i = 0; i < n; ++i) {
    const double m = 1 + 0.25 * churn[i];
    s.L[i] *= static_cast<float>(m);
    // The right channel also follows the churn 9000 frames ahead, so that the sides do not move as
    // one. The remainder wraps the index to the start of the loop and keeps it within the vector.
    s.R[i] *= static_cast<float>(m * (1 - 0.1 * churn[(i + 9000) % n]));
  }
  s.scale(0.3);
  Scatter(n, 300 * 100, rng,
          [&](long at) { Bubble(s, at, rng.range(0.001, 0.005), rng.range(0.05, 0.16), rng.bipolar()); });
  // This bed is made after the scaling above, so its level is set by the mix factor alone.
  Stereo low = NatureBed(n, rng, 30, 250, 0.25, 3);
  s.mix(low, 1.4);
  s.mix(Reverb(s, 0.6, 0.5), 0.2);
  return s;
}

namespace {

// A frog's croak: quick low pulses. In a take each croak glides a little, its pulses come
// unevenly and vary in strength, so that no croak is another's copy.
void Croak(Stereo& s, long at, Rng& rng, bool take) {
  const double f = rng.range(280, 480), pan = rng.bipolar() * 0.9;
  const int pulses = 4 + static_cast<int>(rng.uniform() * 8);
  // Without take, the conditionals draw nothing from rng. A draw added to that branch would shift
  // the random values of all that follows and change the sound a seed gives.
  const double glide = take ? rng.range(0.9, 1.1) : 1.0, spacing = take ? rng.range(0.022, 0.034) : 0.028;
  double t = 0;
  for (int p = 0; p < pulses; ++p) {
    // The glide spreads over the pulses and stops one step short of its full value: with glide 1.1
    // and 10 pulses, the last pulse has the factor 1.09.
    const double fp = f * (1 + (glide - 1) * p / pulses) * (take ? rng.range(0.99, 1.01) : 1.0);
    const double amp = take ? rng.range(0.6, 1.0) : 1.0;
    // A plain croak computes each start from the pulse number, 0.028 s apart, leaving 8 ms between
    // pulses. A take uses the summed t; its closest starts, 0.022 x 0.85 = 0.0187 s, let
    // neighbouring pulses overlap slightly.
    const long start = at + frames(take ? t : p * 0.028), len = frames(0.02);
    for (long i = 0; i < len; ++i) {
      const double ph = 2 * kPi * fp * i / kRate;
      Pan(s, start + i, 0.12 * amp * Sin(kPi * i / len) * (Sin(ph) + 0.5 * Sin(2 * ph) + 0.3 * Sin(3 * ph)), pan);
    }
    t += spacing * (take ? rng.range(0.85, 1.15) : 1.0);
  }
}

// Serves both AmSee and AmSeeTake; the flag reaches only the croaks.
Stereo MakeAmSee(uint64_t seed, bool take) {
  Rng rng(seed);
  const long n = frames(105);
  Stereo s = Wind(n, rng, 0.06, 2);
  // Small waves lapping at the shore.
  Scatter(n, 70, rng, [&](long at) {
    Stereo lap = NoiseBed(frames(0.5), rng, 200, 1800, 0.0, 1);
    const double amp = rng.range(0.15, 0.4), pan = rng.bipolar() * 0.6;
    for (long i = 0; i < lap.size(); ++i) {
      const double x = static_cast<double>(i) / lap.size();
      // The squared fall pulls the peak of the half sine forward, to about 0.27 of the lap or
      // 0.135 s. The bubble below starts shortly before that, at 0.1 s.
      Pan(s, at + i, amp * Sin(kPi * x) * std::pow(1 - x, 2) * lap.L[i], pan);
    }
    Bubble(s, at + frames(0.1), rng.range(0.003, 0.008), 0.08, pan);
  });
  Scatter(n, 26, rng, [&](long at) { Croak(s, at, rng, take); });
  Scatter(n, 6, rng, [&](long at) { BirdSong(s, at, 0, 0.08, rng.bipolar() * 0.9, rng); });
  s.mix(Reverb(s, 0.75, 0.5), 0.3);
  return s;
}

}  // namespace

Stereo AmSee(uint64_t seed) { return MakeAmSee(seed, false); }
Stereo AmSeeTake(uint64_t seed) { return MakeAmSee(seed, true); }

Stereo Waldbach(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(100);
  Stereo s = NatureBed(n, rng, 400, 5000, 0.15, 12);
  s.scale(0.05);
  // The brook: bubbles of many sizes, bunched in gurgles.
  Scatter(n, 80 * 100, rng,
          [&](long at) { Bubble(s, at, rng.range(0.0015, 0.009), rng.range(0.05, 0.2), rng.bipolar() * 0.8); });
  Scatter(n, 500, rng, [&](long at) {
    const double pan = rng.bipolar() * 0.5;
    // The delay is drawn anew for each bubble and multiplied by k, so the first falls exactly at
    // the start and later ones may overtake each other: the second can come at 0.04 s, the third
    // at 0.02 s.
    for (int k = 0; k < 6; ++k) Bubble(s, at + frames(k * rng.range(0.01, 0.04)), rng.range(0.004, 0.012), 0.25, pan);
  });
  Scatter(n, 8, rng, [&](long at) { BirdSong(s, at, 1, 0.08, rng.bipolar() * 0.9, rng); });
  s.mix(Reverb(s, 0.6, 0.5), 0.2);
  return s;
}

Stereo Buckelwale(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(120);
  Stereo s = NatureBed(n, rng, 20, 250, 0.3, 20);  // the sea's rumble
  s.scale(0.5);
  // A theme of five units (moans, whoops, glides) sung in phrases that repeat it.
  struct Unit {
    double f0, f1, d;
  };
  std::vector<Unit> theme;
  // The theme is drawn once, before the singing starts. Drawing it inside the loop would lose the
  // repetition that makes it a song.
  for (int u = 0; u < 5; ++u) theme.push_back({rng.range(150, 480), rng.range(120, 650), rng.range(1.2, 3.5)});
  double t = 1;
  while (t < 116) {
    const int reps = 2 + static_cast<int>(rng.uniform() * 2);
    // The time is tested between repeats, not between units, so a theme begun just before 116 s is
    // still sung to its end.
    for (int r = 0; r < reps && t < 116; ++r) {
      for (const Unit& u : theme) {
        const long len = frames(u.d), at = frames(t);
        const double pan = rng.bipolar() * 0.4;
        double ph = 0;
        for (long i = 0; i < len; ++i) {
          const double x = static_cast<double>(i) / len;
          const double f = u.f0 * Pow(u.f1 / u.f0, x);
          ph += 2 * kPi * f / kRate;
          double v = 0;
          for (int k = 1; k <= 6; ++k) {
            // Harmonics near 800 Hz are lifted while the others keep a floor of 0.35: the weight
            // is 1.35 at 800 Hz and about 0.72 at 200 Hz. As the peak stays fixed while the pitch
            // glides, the tone colour changes along the unit.
            const double fk = f * k, formant = std::exp(-std::pow((fk - 800) / 600, 2)) + 0.35;
            v += formant * Sin(k * ph) / k;
          }
          Pan(s, at + i, 0.3 * Pow(Sin(kPi * x), 0.7) * v, pan);
        }
        t += u.d + rng.range(0.4, 1.5);
      }
      t += rng.range(1.0, 3.0);
    }
  }
  FilterCircular(s, Biquad::lowpass(2500));
  s.mix(Reverb(s, 0.97, 0.75), 0.8);
  return s;
}

Stereo WindImWald(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(110);
  // Full strength and a gust gap of 14 / 4 = 3.5 s make the wind the main sound; the three songs
  // lie far below it.
  Stereo s = Wind(n, rng, 1.0, 4);
  Scatter(n, 3, rng, [&](long at) { BirdSong(s, at, 4, 0.04, rng.bipolar() * 0.9, rng); });
  s.mix(Reverb(s, 0.6, 0.5), 0.15);
  return s;
}

namespace {

Stereo MakeAbendBaeume(uint64_t seed, bool take) {
  Rng rng(seed);
  const long n = frames(105);
  Stereo s = Wind(n, rng, 0.2, 2);
  s.mix(InsectChorus(n, rng, 4400, 24, 0.04));
  // Tawny owls: "hoo ... hu-hoooo". In a take every call has its own pauses, lengths, fall and
  // quaver, as a live owl's calls do, so that no call is another's copy.
  Scatter(n, 7, rng, [&](long at) {
    const double f = rng.range(420, 520), pan = rng.bipolar() * 0.8;
    // Without take this returns 1.0 and draws nothing, so the plain scene's random values do not
    // depend on the number of calls to it.
    auto vary = [&](double lo, double hi) { return take ? rng.range(lo, hi) : 1.0; };
    // The ranges keep the hoots apart. The first lasts at most 0.72 s and the pause is at least
    // 1.28 s; the gap is at least 0.21 s, longer than the 0.2 s second hoot. Unvaried, they run
    // from 0 to 0.6, 1.6 to 1.8 and 1.9 to 3.0 s.
    const double first = 0.6 * vary(0.8, 1.2), pause = 1.6 * vary(0.8, 1.2), gap = 0.3 * vary(0.7, 1.4);
    const double lastLength = 1.1 * vary(0.8, 1.2), fall = 0.9 * vary(0.95, 1.04);
    const double quaver = 7 * vary(0.7, 1.2), depth = 0.03 * vary(0.6, 1.4);
    BirdSyllable(s, at, first, f, f * 0.97 * vary(0.98, 1.01), 0, 0, 0.2, pan);
    BirdSyllable(s, at + frames(pause), 0.2, f * 0.95, f, 0, 0, 0.12, pan);
    // Only this long last hoot quavers; the two before it pass zero for trill rate and depth.
    BirdSyllable(s, at + frames(pause + gap), lastLength, f * vary(0.99, 1.01), f * fall, quaver, depth, 0.18, pan);
  });
  Scatter(n, 5, rng, [&](long at) { BirdSong(s, at, 0, 0.1, rng.bipolar() * 0.8, rng); });
  s.mix(Reverb(s, 0.8, 0.55), 0.35);
  return s;
}

}  // namespace

Stereo AbendBaeume(uint64_t seed) { return MakeAbendBaeume(seed, false); }
Stereo AbendBaeumeTake(uint64_t seed) { return MakeAbendBaeume(seed, true); }

}  // namespace sv::gen
