// The setting controls of the window as data: which record field each knob and scroll
// bar writes, for which ear, how a position becomes a value and back, which label shows
// it and which generator setter a change calls. The pages, EinstellungAnzeigen, the
// settings overview and the printout all read this one table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/EarFields.h"
#include "core/Einstellung.h"
#include "engine/Scales.h"
#include "engine/ToneGenerator.h"

namespace sv {

enum class ControlKind { Knob, ScrollBar };

// What a change of the control tells the tone generator.
enum class Setter { None, ToneFrequency, ToneLevel, VibratoFrequency, TremoloFrequency };

// When a value label is written: while its control moves, or when its page is shown
// (the German tremolo label differs between the two).
enum class LabelMoment { Moving, PageShown };

struct SettingControl {
  const char* objectName;
  int page;
  ControlKind kind;
  Field field;
  Ear ear;
  int noise;               // 0..11 for a noise bar, otherwise -1
  bool bothEars;           // the music knob sets both ears at once
  const char* valueLabel;  // the label showing the value; "" when there is none
  Setter setter;
  int minimum, maximum;  // knob left edge or scroll position
};

// The 39 controls in the order EinstellungAnzeigen sets them.
std::span<const SettingControl> SettingControls();
const SettingControl* FindSettingControl(std::string_view objectName);
// The same control of the other ear (nullptr for the music knob, which serves both).
const SettingControl* PartnerOf(const SettingControl& c);

// The position that shows the record's value (EinstellungAnzeigen's formulas).
int PositionOf(const SettingControl& c, const TEinstellung& e);
// The value the control stands for at `position` (knob left edge or scroll position).
float ValueAt(const SettingControl& c, int position);
// The value label's text for the record's current value.
std::string ValueLabelText(const SettingControl& c, const TEinstellung& e, int sprache,
                           LabelMoment moment = LabelMoment::Moving);
// The control's value as a screen reader says it: "4000 Hz", "2.00 Hz", "0.35",
// "-6.0 dB (0.50)", "aus" / "off" for a level of 0.
std::string SpokenValue(const SettingControl& c, float value, int sprache);
// "leise", "mittel", "laut" ("quiet", "medium", "loud"), "aus" for silence.
std::string_view LoudnessWord(Loudness l, int sprache);
// Runs the control's generator setter for `ear`.
void ApplySetter(Setter s, Ear ear, TToneGenerator& tone, const TEinstellung& e);
// The generator member a setter changes, copied from one ear to the other (the ear link).
void CopySetterMember(Setter s, Ear from, TToneGenerator& tone);
// The one way a tone page's value changes (a knob, Alt + arrows, the overview, the guided
// match): the record and the generator together; with the ear link the other ear takes the
// same value. Returns the other ear's control when it followed.
const SettingControl* SetToneValue(TEinstellung& e, TToneGenerator& tone, const SettingControl& c, float value,
                                   bool linked);
const SettingControl* SetToneValue(TEinstellung& e, TToneGenerator& tone, Ear ear, Field field, float value,
                                   bool linked);

// The twelve noises: where their controls stand and how they are named.
struct NoiseRow {
  int index;
  int page;               // 4 or 5
  const char* stem;       // ScrollBar<stem>L, Image<stem>GrauL, GroupBox<stem>, ...
  const char* labelStem;  // Label<labelStem>VolDBL
  int groupTop;           // top of the group box on its page
};
std::span<const NoiseRow> NoiseRows();

}  // namespace sv
