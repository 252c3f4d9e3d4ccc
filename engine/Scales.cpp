/*
 * Converts slider and scroll positions to frequencies, levels and fractions and back, and turns
 * levels into decibel text or a loudness class. Going from position to value, the position is
 * first scaled to the control's range and then bent by a curve: exponential for the tone
 * frequency, square for noise and source levels, none for the rest. The way back undoes these
 * steps in reverse order and ends in truncPosition, so a change to one direction needs the same
 * change in its counterpart.
 */
#include "engine/Scales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Format.h"

namespace sv {

namespace {

using ext = long double;

constexpr float kBase = 1.0002156496047974f;  // the scale base is a 32-bit float value
constexpr float kModOffset = 0.1f;
constexpr float kModSpan = 4.9f;

// Knob positions from stored values; a setting file may hold NaN or huge values, which
// would make the cast undefined, so the knob is kept inside a generous range first.
int truncPosition(ext v) {
  // Written as a negation so that NaN, which fails every comparison, lands here too; v != v then
  // singles it out.
  if (!(v > -1e6L)) return v != v ? 0 : -1000000;
  if (v > 1e6L) return 1000000;
  return static_cast<int>(v);
}

}  // namespace

long double FrequenzAusSkala(float x) {
  const float d = x - 200.0f;
  const double p = std::pow(static_cast<double>(kBase), static_cast<double>(d));
  return 200.0L * p;
}

float SkalaAusFrequenz(float f) {
  // A frequency of 0 gives minus infinity here and a negative one NaN; truncPosition later turns
  // these into -1000000 and 0.
  const float q = f / 200.0f;
  return static_cast<float>(std::log(static_cast<double>(q)) / std::log(static_cast<double>(kBase)) + 200.0);
}

std::string DezibelText(float level) {
  if (!(level > 0.0f)) return "---";
  return FormatC("%2.1f (%1.2f)", 20.0 * std::log10(static_cast<double>(level)), static_cast<double>(level));
}

double LoudnessFraction(float level) {
  if (!(level > 0.0f)) return 0.0;
  // Capping the level at 1 keeps the logarithm at or below 0 dB. Level 0.05 is about -26 dB, so
  // (-26 + 60) / 60 gives 0.57, which LoudnessOf calls medium. Anything under -60 dB gives 0 yet
  // still counts as quiet, not off.
  return std::clamp((20.0 * std::log10(std::min(static_cast<double>(level), 1.0)) + 60.0) / 60.0, 0.0, 1.0);
}

Loudness LoudnessOf(float level) {
  if (!(level > 0.0f)) return Loudness::Off;
  const double f = LoudnessFraction(level);
  return f < 1.0 / 3 ? Loudness::Quiet : f < 2.0 / 3 ? Loudness::Medium : Loudness::Loud;
}

float ToneFrequencyFromKnob(int left) {
  const auto x = static_cast<float>(ext(left - scale::kProfileLeft) * 21800 / scale::kProfileSpan + 200);
  return static_cast<float>(FrequenzAusSkala(x));
}

int KnobFromToneFrequency(float f) {
  // 200 Hz sits at scale value 200 and so at the left edge, 87.
  return truncPosition((ext{SkalaAusFrequenz(f)} - 200) * scale::kProfileSpan / 21800 + scale::kProfileLeft);
}

float UnitFromKnob(int left) { return static_cast<float>(ext(left - scale::kProfileLeft) / scale::kProfileSpan); }

int KnobFromUnit(float v) { return truncPosition(ext{v} * scale::kProfileSpan + scale::kProfileLeft); }

float ModulationFrequencyFromKnob(int left) {
  return static_cast<float>(ext(left - scale::kProfileLeft) * kModSpan / scale::kProfileSpan + kModOffset);
}

int KnobFromModulationFrequency(float f) {
  // Subtracting the same float offset that the forward direction adds puts 0.1 Hz exactly on 87.
  return truncPosition((ext{f} - kModOffset) * scale::kProfileSpan / kModSpan + scale::kProfileLeft);
}

float NoiseFraction(int position, bool mirrored) {
  const int p = mirrored ? scale::kScrollRange - position : position;
  return static_cast<float>(ext(p) / scale::kScrollRange);
}

float NoiseLevelFromScroll(int position, bool mirrored) {
  const float a = NoiseFraction(position, mirrored);
  return a * a;
}

int ScrollFromNoiseLevel(float level, bool mirrored) {
  // The root undoes the square law: level 0.0625 has root 0.25, hence position 250, or 750 on the
  // mirrored bar.
  const ext root = std::sqrt(static_cast<double>(level));
  return truncPosition(mirrored ? scale::kScrollRange - root * scale::kScrollRange : root * scale::kScrollRange);
}

float SourceLevelFromKnob(int left) {
  const auto a = static_cast<float>(ext(left - scale::kSourceLeft) / scale::kSourceSpan);
  return a * a;
}

int KnobFromSourceLevel(float level) {
  return truncPosition(ext{std::sqrt(static_cast<double>(level))} * scale::kSourceSpan + scale::kSourceLeft);
}

float OverviewFraction(int left) { return static_cast<float>(ext(left - scale::kOverviewLeft) / scale::kOverviewSpan); }

int OverviewKnobFromToneLevel(float level) {
  return truncPosition(ext{level} * scale::kOverviewSpan + scale::kOverviewLeft);
}

int OverviewKnobFromLevel(int on, float level) {
  // An on value of 0 makes the product 0, so a source switched off shows its knob at the left
  // edge, 100, whatever its level.
  const auto v = static_cast<double>(static_cast<float>(on) * level);
  return truncPosition(ext{std::sqrt(v)} * scale::kOverviewSpan + scale::kOverviewLeft);
}

}  // namespace sv
