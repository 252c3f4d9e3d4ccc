// The twelve masking noises.
#include <algorithm>

#include "sounds/Scenes.h"

namespace sv::gen {

using namespace model;

Stereo Zikade(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(24);
  Stereo s(n);
  // Two cicadas: a band of noise chopped by the tymbal's click rate, in swelling phrases.
  for (int c = 0; c < 2; ++c) {
    auto band = PinkNoise(n, rng);
    FilterCircular(band, Biquad::bandpass(c ? 4700 : 5300, 1.6));
    auto body = PinkNoise(n, rng);
    FilterCircular(body, Biquad::bandpass(c ? 2600 : 2900, 2.5));
    const double rate = LoopFrequency(c ? 212 : 236, n);
    const double phraseHz = LoopFrequency(c ? 0.25 : 1.0 / 6, n);
    const double offset = rng.uniform();
    for (long i = 0; i < n; ++i) {
      const double click = Pow(0.5 + 0.5 * Sin(2 * kPi * rate * i / kRate), 3);
      const double ph = Fraction(phraseHz * i / kRate + offset);
      const double phrase = ph < 0.3 ? std::pow(ph / 0.3, 2) : ph < 0.8 ? 1.0 : std::pow((1 - ph) / 0.2, 2);
      const double v = phrase * (0.3 + 0.7 * click) * (band[i] + 0.5 * body[i]);
      Pan(s, i, v, c ? 0.5 : -0.4);
    }
  }
  s.mix(Reverb(s, 0.3, 0.5), 0.15);
  return s;
}

namespace {

Stereo MakeGrilleChirp(uint64_t seed, bool take) {
  Rng rng(seed);
  const long n = frames(24);
  Stereo s(n);
  // A near cricket chirping every 0.6 s and a farther one every 0.75 s.
  const struct { double period, f, amp, pan; } crickets[] = {{0.6, 4600, 1.0, -0.3}, {0.75, 4250, 0.45, 0.6}};
  for (const auto& c : crickets) {
    if (!take) {
      const int chirps = static_cast<int>(std::lround(24 / c.period));
      for (int k = 0; k < chirps; ++k) {
        const long at = frames(k * c.period + rng.range(-0.01, 0.01));
        CricketChirp(s, at, c.f * rng.range(0.995, 1.005), 4, 0.016, 0.014, c.amp, c.pan);
      }
      continue;
    }
    // A take's night is a little warmer or cooler: the crickets chirp faster or slower and a
    // little higher or lower; each chirp comes a little early or late, with three to five pulses,
    // so that the chirps drift against the clock as a live cricket's do.
    const double warmth = rng.range(0.9, 1.12), f = c.f * rng.range(0.98, 1.02);
    const double step = c.period / warmth, first = rng.uniform() * step;
    for (double t = first; t < first + 24 - 0.6 * step; t += step * rng.range(0.92, 1.08)) {
      const int pulses = 3 + static_cast<int>(rng.uniform() * 3);
      CricketChirp(s, frames(t), f * rng.range(0.995, 1.005), pulses, 0.016, 0.014, c.amp * rng.range(0.8, 1.0), c.pan);
    }
  }
  Stereo night = NoiseBed(n, rng, 150, 1200, 0.2, 2);
  s.mix(night, 0.02);
  s.mix(Reverb(s, 0.5, 0.4), 0.25);
  return s;
}

}  // namespace

Stereo GrilleChirp(uint64_t seed) { return MakeGrilleChirp(seed, false); }
Stereo GrilleChirpTake(uint64_t seed) { return MakeGrilleChirp(seed, true); }

Stereo GrilleTrill(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(24);
  Stereo s(n);
  // A long continuous trill: a 3.3 kHz song pulsed 45 times a second, in long bouts. Its tones and
  // the second singer's hold whole cycles in 8 s, where the takes may join in step.
  const double f = LoopFrequency(3300, n), pulse = LoopFrequency(45, n), slow = LoopFrequency(1.0 / 8, n);
  const auto wobble = LoopingLfo(n, rng, 2, 5);
  for (long i = 0; i < n; ++i) {
    const double pp = Fraction(pulse * i / kRate);
    const double env = pp < 0.55 ? Sin(kPi * pp / 0.55) : 0.0;
    const double bout = 0.65 + 0.35 * Sin(2 * kPi * slow * i / kRate) + 0.1 * wobble[i];
    const double ph = 2 * kPi * f * i / kRate;
    const double v = env * bout * (Sin(ph) + 0.15 * Sin(2 * ph + 0.3));
    s.add(i, v, v);
  }
  // A second, farther singer a little lower, for space.
  const double f2 = LoopFrequency(3120, n), pulse2 = LoopFrequency(41, n);
  for (long i = 0; i < n; ++i) {
    const double pp = Fraction(pulse2 * i / kRate);
    const double env = pp < 0.5 ? Sin(kPi * pp / 0.5) : 0.0;
    Pan(s, i, 0.35 * env * Sin(2 * kPi * f2 * i / kRate), 0.8);
  }
  s.mix(Reverb(s, 0.6, 0.4), 0.3);
  return s;
}

namespace {
// Independent noise in each channel: a wide, even bed.
Stereo StereoNoise(uint64_t seed, std::vector<float> (*noise)(long, Rng&)) {
  Rng rng(seed);
  const long n = frames(24);
  Stereo s(n);
  s.L = noise(n, rng);
  s.R = noise(n, rng);
  return s;
}
}  // namespace

Stereo Rosa(uint64_t seed) { return StereoNoise(seed, PinkNoise); }
Stereo Rotbraun(uint64_t seed) { return StereoNoise(seed, BrownNoise); }
Stereo Weiss(uint64_t seed) { return StereoNoise(seed, WhiteNoise); }

Stereo Lkw(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(30);
  Stereo s(n);
  // A diesel engine: firing pulses at about 30 Hz with many harmonics, the speed drifting.
  const auto drift = LoopingLfo(n, rng, 1, 3);
  std::vector<double> hz(n);
  for (long i = 0; i < n; ++i) hz[i] = 30.0 * (1 + 0.08 * drift[i]);
  const auto phase = LoopPhase(hz);
  // Half-order components give the uneven, knocking character of an engine: the sound's period
  // is two turns of the phase.
  static const Wave engine(
      [](double x) {
        double v = 0;
        for (int k = 1; k <= 14; ++k) v += std::sin(k * x + 0.7 * k) / std::pow(k, 0.9);
        return v + 0.5 * std::sin(0.5 * x) + 0.3 * std::sin(1.5 * x + 1.0);
      },
      4 * kPi);
  for (long i = 0; i < n; ++i) {
    double v = 0;
    if (Quick()) {
      v = engine(phase[i]);
    } else {
      for (int k = 1; k <= 14; ++k) v += std::sin(k * phase[i] + 0.7 * k) / std::pow(k, 0.9);
      v += 0.5 * std::sin(0.5 * phase[i]) + 0.3 * std::sin(1.5 * phase[i] + 1.0);
    }
    s.add(i, 0.5 * v, 0.5 * v);
  }
  FilterCircular(s, Biquad::lowpass(900));
  Stereo rumble = NoiseBed(n, rng, 30, 350, 0.3, 2);
  s.mix(rumble, 1.3);
  Stereo road = NoiseBed(n, rng, 300, 2200, 0.4, 3);
  s.mix(road, 0.35);
  return s;
}

Stereo Kuehlschrank(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(25);
  Stereo s(n);
  // The compressor's mains hum: 50 Hz and its harmonics, one slightly detuned partner
  // beating slowly, and a soft mechanical rattle. All of them hold whole cycles in 2.5 s (1250,
  // 2490 and 2500 cycles in the loop), where the takes may join in step.
  const double f = LoopFrequency(50, n), beat = LoopFrequency(49.8, n);
  static const Wave hum([](double x) {
    double v = 0;
    for (int k = 1; k <= 10; ++k) v += std::sin(k * x + k) / (k * k * 0.6 + 0.4);
    return v;
  });
  for (long i = 0; i < n; ++i) {
    const double t = i / kRate;
    double v = 0;
    if (Quick())
      v = hum(2 * kPi * f * t);
    else
      for (int k = 1; k <= 10; ++k) v += std::sin(2 * kPi * k * f * t + k) / (k * k * 0.6 + 0.4);
    v += 0.4 * Sin(2 * kPi * 2 * beat * t);
    s.add(i, 0.3 * v, 0.3 * v);
  }
  Stereo rattle = NoiseBed(n, rng, 80, 600, 0.15, 3);
  const double rf = LoopFrequency(100, n);
  for (long i = 0; i < n; ++i) {
    const double m = 0.6 + 0.4 * Sin(2 * kPi * rf * i / kRate);
    rattle.L[i] *= static_cast<float>(m);
    rattle.R[i] *= static_cast<float>(m);
  }
  s.mix(rattle, 0.4);
  Stereo air = NoiseBed(n, rng, 200, 4000, 0.1, 2);
  s.mix(air, 0.04);
  return s;
}

namespace {

Stereo MakeBienenkolonie(uint64_t seed, bool take) {
  Rng rng(seed);
  const long n = frames(24);
  Stereo s(n);
  // Forty bees, each a buzzing wing tone of 190 to 280 Hz wandering in pitch and distance. In a
  // take they come nearer and go farther more often (every 2.4 to 8 s instead of 6 to 24 s), so
  // the hive's loudness keeps no slow rhythm from one take to the next.
  static const Wave saw([](double x) {  // a buzzing sawtooth
    double v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(k * x) / k;
    return v;
  });
  const bool quarter = Quick() && n % 4 == 0;  // 24 s are whole quarters
  if (quarter) {
    // A take's bees, whose tones reach 2.4 kHz at the most (eight harmonics of 280 Hz, 6 % higher),
    // are made at a quarter of the rate and brought up to it; each tone's phase is followed as it
    // goes and read from the sawtooth's table.
    const long q = n / 4;
    Stereo low(q);
    for (int b = 0; b < 40; ++b) {
      LookForStop();
      const double base = rng.range(190, 280);
      const auto wander = LoopingLfo(q, rng, 1, 6);
      const auto near = take ? LoopingLfo(q, rng, 3, 10) : LoopingLfo(q, rng, 1, 4);
      const double pan = rng.bipolar() * 0.8, start = rng.uniform() * 2 * kPi;
      double cycles = 0;
      for (long i = 0; i < q; ++i) cycles += base * (1 + 0.06 * wander[i]) * (4 / kRate);
      const double scale = cycles > 0 ? std::max(1.0, std::round(cycles)) / cycles : 1.0;
      const double step = 2 * kPi * base * scale * (4 / kRate);
      const double left = std::cos((pan + 1) * kPi / 4), right = std::sin((pan + 1) * kPi / 4);  // as Pan
      double phase = start;
      for (long i = 0; i < q; ++i) {
        const double v = 0.02 * (0.55 + 0.45 * near[i]) * (0.55 + 0.45 * near[i]) * saw(phase);
        low.L[i] += static_cast<float>(v * left);
        low.R[i] += static_cast<float>(v * right);
        phase += step * (1 + 0.06 * wander[i]);
      }
    }
    s.L = FourTimes(low.L);
    s.R = FourTimes(low.R);
  }
  // The library's bees at the full rate, as they were always made.
  for (int b = 0; b < 40 && !quarter; ++b) {
    LookForStop();
    const double base = rng.range(190, 280);
    const auto wander = LoopingLfo(n, rng, 1, 6);
    const auto near = take ? LoopingLfo(n, rng, 3, 10) : LoopingLfo(n, rng, 1, 4);
    std::vector<double> hz(n);
    for (long i = 0; i < n; ++i) hz[i] = base * (1 + 0.06 * wander[i]);
    const auto phase = LoopPhase(hz);
    const double pan = rng.bipolar() * 0.8;
    const double start = rng.uniform() * 2 * kPi;  // bees out of step: no common flank at the seam
    for (long i = 0; i < n; ++i) {
      double v = 0;
      for (int k = 1; k <= 8; ++k) v += std::sin(k * (phase[i] + start)) / k;
      const double amp = 0.02 * std::pow(0.55 + 0.45 * near[i], 2);
      Pan(s, i, amp * v, pan);
    }
  }
  FilterCircular(s, Biquad::peaking(450, 1.2, 6));
  FilterCircular(s, Biquad::lowpass(3500));
  Stereo hive = NoiseBed(n, rng, 100, 1500, 0.2, 2);
  s.mix(hive, 0.05);
  s.mix(Reverb(s, 0.4, 0.6), 0.2);
  return s;
}

}  // namespace

Stereo Bienenkolonie(uint64_t seed) { return MakeBienenkolonie(seed, false); }
Stereo BienenkolonieTake(uint64_t seed) { return MakeBienenkolonie(seed, true); }

Stereo Elektrosirren(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(24);
  Stereo s(n);
  // A high electric whine (two tones beating), over a transformer's 100 Hz buzz; all hold whole
  // cycles in 2 s, where the takes may join in step.
  const double w1 = LoopFrequency(7800, n), w2 = LoopFrequency(7811.5, n), hum = LoopFrequency(100, n);
  const auto sway = LoopingLfo(n, rng, 1, 3);
  for (long i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double whine = (0.8 + 0.2 * sway[i]) * (Sin(2 * kPi * w1 * t) + 0.6 * Sin(2 * kPi * w2 * t));
    static const Wave buzzing([](double x) {
      double v = 0;
      for (int k = 1; k <= 15; k += 2) v += std::sin(k * x) / k;
      return v;
    });
    double buzz = 0;
    if (Quick())
      buzz = buzzing(2 * kPi * hum * t);
    else
      for (int k = 1; k <= 15; k += 2) buzz += std::sin(2 * kPi * k * hum * t) / k;
    s.add(i, 0.25 * whine + 0.35 * buzz, 0.22 * whine + 0.35 * buzz);
  }
  Stereo hiss = NoiseBed(n, rng, 3000, 12000, 0.1, 2);
  s.mix(hiss, 0.03);
  return s;
}

Stereo HohesZwitschern(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(24);
  Stereo s(n);
  // Many small birds twittering high: short fast sweeps between 4.5 and 9 kHz.
  Scatter(n, 190, rng, [&](long at) {
    const double f0 = rng.range(4500, 8500), d = rng.range(0.025, 0.08);
    const int reps = 1 + static_cast<int>(rng.uniform() * 4);
    const double pan = rng.bipolar() * 0.9, amp = rng.range(0.15, 0.5);
    for (int r = 0; r < reps; ++r)
      BirdSyllable(s, at + frames(r * (d + 0.035)), d, f0, f0 * rng.range(0.6, 1.4), 0, 0, amp, pan);
  });
  Stereo air = NoiseBed(n, rng, 500, 6000, 0.1, 2);
  s.mix(air, 0.01);
  s.mix(Reverb(s, 0.5, 0.3), 0.3);
  return s;
}

Stereo Solarwind(uint64_t seed) {
  Rng rng(seed);
  const long n = frames(30);
  Stereo s(n);
  // Deep whooshing: noise through slowly sweeping resonances, moving across the field,
  // over a low drone.
  for (int ch = 0; ch < 2; ++ch) {
    auto x = PinkNoise(n, rng);
    const auto sweep = LoopingLfo(n, rng, 1, 3);
    double low = 0, band = 0;
    auto run = [&](double in, long i) {
      const double fc = 180 * Pow(6.0, 0.5 + 0.5 * sweep[i]);
      const double f = 2 * Sin(kPi * fc / kRate);
      low += f * band;
      const double high = in - low - 0.15 * band;
      band += f * high;
      return band;
    };
    for (long i = n - frames(2); i < n; ++i) run(x[i], i);
    for (long i = 0; i < n; ++i) x[i] = static_cast<float>(run(x[i], i));
    (ch == 0 ? s.L : s.R) = x;
  }
  const double d1 = LoopFrequency(55, n), d2 = LoopFrequency(55.2, n);
  for (long i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double v = 0.06 * (Sin(2 * kPi * d1 * t) + Sin(2 * kPi * d2 * t + 1));
    s.add(i, v, v);
  }
  s.mix(Reverb(s, 0.8, 0.5), 0.3);
  return s;
}

}  // namespace sv::gen
