/*
 * Adds single sound events to a stereo buffer the caller passes in, and makes whole beds of
 * filtered pink noise. BirdSong strings BirdSyllable notes along a running start frame, and
 * Breaker shapes white noise through one Svf per channel. NoiseBed and NatureBed both take their
 * noise from FilteredPink and then give it a slow gain with Swell. No state is kept between calls
 * except in the caller's Rng, so an extra draw changes the random values used by whatever follows.
 */
#include <algorithm>

#include "sounds/Scenes.h"

namespace sv::gen::model {

// The pitch moves by equal ratios, so f0 and f1 must be above zero: 2000 to 4000 Hz passes 2828 Hz
// halfway. The phase is summed sample by sample, because multiplying a changing frequency by time
// would bend the pitch. The envelope starts from zero and returns towards it, which avoids clicks.
void BirdSyllable(Stereo& s, long at, double dur, double f0, double f1, double trillHz, double trillDepth, double amp,
                  double pan) {
  const long n = frames(dur);
  double phase = 0;
  for (long i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double f = f0 * Pow(f1 / f0, t) * (1 + trillDepth * Sin(2 * kPi * trillHz * i / kRate));
    phase += 2 * kPi * f / kRate;
    const double env = Pow(Sin(kPi * t), 1.5);
    const double second = 2 * f < 17000 ? 0.18 * Sin(2 * phase) : 0.0;  // no harmonic above hearing
    Pan(s, at + i, amp * env * (Sin(phase) + second), pan);
  }
}

// One pitch factor is drawn for the whole song, so its notes keep their relation to each other.
// Species 6 sings as species 0; a negative remainder matches no case and adds nothing.
void BirdSong(Stereo& s, long at, int species, double amp, double pan, Rng& rng) {
  const double pitch = rng.range(0.92, 1.08);
  long t = at;
  switch (species % 6) {
    case 0: {  // fluting blackbird-like phrase: slow gliding notes, 1.5 to 3 kHz
      const int notes = 5 + static_cast<int>(rng.uniform() * 5);
      for (int k = 0; k < notes; ++k) {
        const double f0 = rng.range(1500, 2700) * pitch, f1 = f0 * rng.range(0.8, 1.3), d = rng.range(0.12, 0.32);
        BirdSyllable(s, t, d, f0, f1, rng.range(0, 30), rng.range(0, 0.04), amp * rng.range(0.6, 1.0), pan);
        t += frames(d + rng.range(0.04, 0.12));
      }
      break;
    }
    case 1: {  // robin-like: thin high notes changing quickly, 3 to 7 kHz
      const int notes = 6 + static_cast<int>(rng.uniform() * 8);
      for (int k = 0; k < notes; ++k) {
        const double f0 = rng.range(3000, 7000) * pitch, d = rng.range(0.05, 0.16);
        BirdSyllable(s, t, d, f0, f0 * rng.range(0.7, 1.4), rng.range(20, 60), rng.range(0, 0.08), amp * 0.8, pan);
        t += frames(d + rng.range(0.02, 0.08));
      }
      break;
    }
    case 2: {  // chaffinch-like: an accelerating descending trill with a final flourish
      const int notes = 10 + static_cast<int>(rng.uniform() * 5);
      double f = rng.range(5000, 6000) * pitch, gap = 0.09;
      for (int k = 0; k < notes; ++k) {
        BirdSyllable(s, t, 0.045, f, f * 0.75, 0, 0, amp * 0.8, pan);
        t += frames(0.045 + gap);
        // Each note starts 3 % lower, and each pause is a tenth shorter: the first two notes start
        // 0.135 s apart, the tenth and the next 0.045 + 0.035 = 0.08 s.
        f *= 0.97;
        gap *= 0.9;
      }
      BirdSyllable(s, t, 0.22, 2800 * pitch, 4200 * pitch, 12, 0.05, amp, pan);
      break;
    }
    case 3: {  // tit-like two-note call, repeated: "zi-zi-bae"
      const int reps = 3 + static_cast<int>(rng.uniform() * 3);
      const double hi = rng.range(5500, 6500) * pitch, lo = hi * rng.range(0.55, 0.65);
      for (int k = 0; k < reps; ++k) {
        BirdSyllable(s, t, 0.07, hi, hi * 0.95, 0, 0, amp * 0.7, pan);
        t += frames(0.12);
        BirdSyllable(s, t, 0.14, lo, lo * 0.97, 0, 0, amp * 0.8, pan);
        t += frames(0.22);
      }
      break;
    }
    case 4: {  // warbler-like: a fast buzzing trill on one pitch
      const double f = rng.range(4500, 6500) * pitch, d = rng.range(0.8, 1.6);
      BirdSyllable(s, t, d, f, f * 1.05, rng.range(28, 40), 0.12, amp * 0.6, pan);
      break;
    }
    case 5: {  // dove-like hoots, low and soft
      const double f = rng.range(480, 620) * pitch;
      for (int k = 0; k < 3; ++k) {
        BirdSyllable(s, t, k == 1 ? 0.55 : 0.3, f, f * 0.93, 0, 0, amp * 0.9, pan);
        t += frames(k == 1 ? 0.75 : 0.45);
      }
      break;
    }
  }
}

// The radius must be above zero and sets pitch and decay together. A radius of 0.003 gives 1000 Hz
// and a decay d of about 358 per second, so the bubble lasts 6.9 / 358 = 0.019 s, when it has
// fallen to a thousandth (60 dB). Large, slowly fading bubbles are cut at 0.25 s.
void Bubble(Stereo& s, long at, double radius, double amp, double pan) {
  const double f0 = 3.0 / radius;
  const double d = 0.13 * f0 + 0.0072 * std::pow(f0, 1.5);
  const long n = std::min(frames(6.9 / d), frames(0.25));
  double phase = 0;
  for (long i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double f = f0 * (1 + 0.1 * d * t);  // the pitch rises as the bubble settles
    phase += 2 * kPi * f / kRate;
    const double attack = std::min(1.0, i / (kRate * 0.0005));
    Pan(s, at + i, amp * attack * std::exp(-d * t) * Sin(phase), pan);
  }
}

void CricketChirp(Stereo& s, long at, double f, int pulses, double pulseDur, double gap, double amp, double pan) {
  long t = at;
  for (int p = 0; p < pulses; ++p) {
    const long n = frames(pulseDur);
    for (long i = 0; i < n; ++i) {
      const double x = static_cast<double>(i) / n;
      const double env = Sin(kPi * x) * (1 - 0.3 * x);
      // The phase starts again at zero in each pulse; this makes no click because the envelope is
      // zero there too.
      const double ph = 2 * kPi * f * i / kRate;
      Pan(s, t + i, amp * env * (Sin(ph) + 0.12 * Sin(2 * ph)), pan);
    }
    t += frames(pulseDur + gap);
  }
}

namespace {
// Chamberlin state-variable lowpass with a cutoff that may change every sample.
struct Svf {
  double low = 0, band = 0;
  double operator()(double x, double cutoff, double q = 0.8) {
    // The cap on the cutoff limits f, since this filter becomes unstable when f grows too large.
    // The update order matters: low uses the previous band, while high uses the new low.
    const double f = 2 * Sin(kPi * std::min(cutoff, 8000.0) / kRate);
    low += f * band;
    const double high = x - low - q * band;
    band += f * high;
    return low;
  }
};
}  // namespace

void Breaker(Stereo& s, long at, double seconds, double strength, double pan, Rng& rng, double brightness) {
  const long n = frames(seconds);
  Svf fl, fr;
  // The stages scale with the length: a 10 s wave builds until 2.2 s, crashes until 2.8 s and then
  // washes out. The envelope meets at both joins, at 0.25 and at 1.
  const double build = 0.22 * seconds, crash = build + 0.06 * seconds;
  const double left = std::cos((pan + 1) * kPi / 4), right = std::sin((pan + 1) * kPi / 4);
  for (long i = 0; i < n; ++i) {
    const double t = i / kRate;
    double env, cutoff;
    if (t < build) {  // the wave rises: a low roar swelling
      env = 0.25 * std::pow(t / build, 2);
      cutoff = 250 + 500 * t / build;
    } else if (t < crash) {  // the crash
      const double x = (t - build) / (crash - build);
      env = 0.25 + 0.75 * x;
      cutoff = 750 + 3500 * brightness * x;
    } else {  // the wash, darkening as it runs out
      const double x = (t - crash) / (seconds - crash);
      env = Pow(1 - x, 1.6);
      cutoff = 300 + 3800 * brightness * std::exp(-3.2 * x);
    }
    const double wl = fl(rng.bipolar(), cutoff), wr = fr(rng.bipolar(), cutoff * 1.05);
    double foam = 0;
    // Flecks of foam get more frequent with the envelope and the brightness, but their level stops
    // growing at brightness 1. They go equally into both channels, whatever the pan.
    if (t > build && rng.chance(0.004 * env * brightness)) foam = rng.bipolar() * 0.6 * std::min(1.0, brightness);
    s.add(at + i, strength * env * (wl * left * 1.3 + foam), strength * env * (wr * right * 1.3 + foam));
  }
}

namespace {

Stereo FilteredPink(long n, Rng& rng, double lowHz, double highHz) {
  Stereo s(n);
  // Separate noise for each side keeps the channels independent and the bed wide.
  s.L = PinkNoise(n, rng);
  s.R = PinkNoise(n, rng);
  FilterCircular(s, Biquad::highpass(lowHz));
  FilterCircular(s, Biquad::lowpass(highHz));
  return s;
}

// Needs at least as many LFO values as frames. Both channels get the same gain, so the stereo
// image stays still.
void Swell(Stereo& s, const std::vector<float>& lfo, double depth) {
  for (long i = 0; i < s.size(); ++i) {
    const double g = 1 + depth * lfo[i];
    s.L[i] *= static_cast<float>(g);
    s.R[i] *= static_cast<float>(g);
  }
}

}  // namespace

Stereo NoiseBed(long n, Rng& rng, double lowHz, double highHz, double swellDepth, int swellCycles) {
  Stereo s = FilteredPink(n, rng, lowHz, highHz);
  Swell(s, LoopingLfo(n, rng, swellCycles, swellCycles * 2 + 1), swellDepth);
  return s;
}

Stereo NatureBed(long n, Rng& rng, double lowHz, double highHz, double swellDepth, double swellGapSeconds) {
  Stereo s = FilteredPink(n, rng, lowHz, highHz);
  Swell(s, IrregularSwell(n, rng, swellGapSeconds, 0.5, 0.5, 0.25), swellDepth);
  return s;
}

}  // namespace sv::gen::model
