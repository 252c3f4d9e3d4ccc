#pragma once

#include <string>

namespace sv {

// Conversions between what the user moves or reads (knobs, scroll bars, labels) and what
// the setting stores. "trunc" cuts toward zero; quotients are stored as 32-bit floats.
namespace scale {
inline constexpr int kProfileLeft = 87, kProfileRight = 770, kProfileSpan = 683;
inline constexpr int kSourceLeft = 120, kSourceRight = 760, kSourceSpan = 640;
inline constexpr int kOverviewLeft = 100, kOverviewRight = 740, kOverviewSpan = 640;
inline constexpr int kScrollRange = 1000;
}  // namespace scale

// f = 200 * 1.0002156496047974^(x - 200)
long double FrequenzAusSkala(float x);
// x = ln(f / 200) / ln(1.0002156496047974) + 200
float SkalaAusFrequenz(float f);
// "---" for 0 or less, otherwise "%2.1f (%1.2f)" of 20*log10(level) and the level.
std::string DezibelText(float level);

// How loud a level is set, for the quiet-to-loud bar beside each level label: the level in
// decibels over -60..0 dB as 0..1 (0 for silence). The bar's thirds are called quiet, medium
// and loud: below -40 dB, to -20 dB, above. Relative to the control's full level, not to the ear.
double LoudnessFraction(float level);
enum class Loudness { Off, Quiet, Medium, Loud };
Loudness LoudnessOf(float level);

// Profile sliders (knob left edge 87..770).
float ToneFrequencyFromKnob(int left);
int KnobFromToneFrequency(float f);
float UnitFromKnob(int left);  // tone level, vibrato and tremolo strength
int KnobFromUnit(float v);
float ModulationFrequencyFromKnob(int left);
int KnobFromModulationFrequency(float f);

// Noise scroll bars (0..1000); the left-ear bar is mirrored.
float NoiseFraction(int position, bool mirrored);
float NoiseLevelFromScroll(int position, bool mirrored);
int ScrollFromNoiseLevel(float level, bool mirrored);

// Nature and music sliders (knob left edge 120..760): square law.
float SourceLevelFromKnob(int left);
int KnobFromSourceLevel(float level);

// The overview slider (100..740): the fraction; a tone level takes it as it is, every
// other level its square.
float OverviewFraction(int left);
int OverviewKnobFromToneLevel(float level);
int OverviewKnobFromLevel(int on, float level);

}  // namespace sv
