// The raised-cosine fade the mixer uses wherever one sound gives way to another within a block.
#pragma once

#include <algorithm>
#include <cmath>

namespace sv {

// Rises from 0 to 1 over n samples, taken at the middle of sample k.
inline double RaisedCosine(int k, int n) { return 0.5 - 0.5 * std::cos(M_PI * (k + 0.5) / n); }

// From `from` to `to` at sample k of n.
inline double CrossFade(double from, double to, int k, int n) { return from + RaisedCosine(k, n) * (to - from); }

}  // namespace sv

namespace sv {

// Live playback's gain, moved on every frame: the fade in and out of every start and stop (its
// factor rises or falls by 1 a second) and the bedtime's long fade (equal steps of dB over its
// length down to -60 dB, then silence; or down to a quiet floor that it holds; or back up at
// 20 dB a second). Live only: the export fades by its own rule.
struct LiveFade {
  static constexpr double kPerFrame = 1.0 / 44100.0;  // the fade factor's step: 0 to 1 in a second
  static constexpr double kLongDepthDb = 60.0, kRiseBackDbPerSecond = 20.0;
  // "Then keep playing quietly": how far under the session's level the sound stays.
  static constexpr double kQuietFloorDb = 30.0;

  float factor = 0.0f;  // the fade in and out (FadeFactor), 0 to 1 in a straight line
  int heading = 0;      // +1 fading in, -1 fading out, 0 holding
  bool longRunning = false, longRising = false;
  bool longHolds = false;   // the long fade ends at its floor and stays there
  long longFramesLeft = 0;  // until its depth
  double longGain = 1.0, longStep = 1.0;

  // The long fade begins: `seconds` down by `depthDb`; then silence, or with `holds` that floor.
  void beginLong(int seconds, double depthDb = kLongDepthDb, bool holds = false) {
    longRunning = true;
    longRising = false;
    longHolds = holds;
    longFramesLeft = static_cast<long>(seconds) * 44100;
    longStep = std::pow(10.0, -depthDb / 20.0 / static_cast<double>(std::max(1L, longFramesLeft)));
  }
  // The gain of the next frame. The fade's gain is its factor squared: a factor falling in a
  // straight line would end with its last hundredth (-40 dB) gone within 10 ms; squared, the sound
  // passes -50 dB smoothly before it is silent, and rises as gently from silence.
  double next() {
    if (heading > 0) {
      factor = static_cast<float>(std::min(1.0, double{factor} + kPerFrame));
      if (factor >= 1.0f) heading = 0;
    } else if (heading < 0) {
      factor = static_cast<float>(std::max(0.0, double{factor} - kPerFrame));
      if (factor <= 0.0f) heading = 0;
    }
    const double gain = double{factor} * factor;
    if (!longRunning) return gain;
    if (longRising) {
      longGain = std::min(1.0, longGain * std::pow(10.0, kRiseBackDbPerSecond / 20.0 / 44100.0));
      if (longGain >= 1.0) longRunning = longRising = false;
    } else if (longFramesLeft > 0) {
      longGain *= longStep;
      --longFramesLeft;
    } else if (!longHolds) {
      longGain = 0.0;
    }
    return gain * longGain;
  }
  // The long fade is over: silent, or at the floor it holds.
  bool longOver() const { return longRunning && !longRising && (longHolds ? longFramesLeft == 0 : longGain == 0.0); }
};

}  // namespace sv
