// The setting in words: the rows the overview's grids show, the printout prints and the doctor's
// report lists, made from the record alone (no window needed).
#pragma once

#include <string>
#include <vector>

#include "core/Einstellung.h"
#include "core/Meldungen.h"
#include "core/Printout.h"

namespace sv {

// The grids' fixed texts: each grid's title (row 0, column 0), then its rows' names (column 0).
// The overview's grids show them; the window's text table names them from here.
namespace summary {
using text::Zweisprachig;
inline constexpr Zweisprachig kTone[7] = {
    {"Tinnitus-Frequenz", "Tinnitus frequency"},       {"Frequenz [Hz]:", "Frequency [Hz]:"},
    {"Pegel [dB] (0..1):", "Level [dB] (0..1):"},      {"Vibratostärke:", "Vibrato-Intensity:"},
    {"Vibr.-Frequenz [Hz]:", "Vibr.-Frequency [Hz]:"}, {"Tremolostärke:", "Tremolo-Intensity:"},
    {"Trem.-Frequenz [Hz]:", "Trem.-Frequency [Hz]:"},
};
inline constexpr Zweisprachig kNoise[13] = {
    {"Tinnitus-Geräusch [dB]", "Tinnitus noise [dB]"},
    {"Zikade:", "Cicada:"},
    {"Grille 1:", "Cricket 1:"},
    {"Grille 2:", "Cricket 2:"},
    {"Rosa Rauschen:", "Pink noise:"},
    {"Braunes Rauschen:", "Brown noise:"},
    {"Weisses Rauschen:", "White noise:"},
    {"LKW:", "Lorry:"},
    {"Kühlschrank:", "Fridge:"},
    {"Bienenkolonie:", "Bee colony:"},
    {"Elektrosirren:", "Whizzing:"},
    {"Hohes Zwitschern:", "Birds tweeting:"},
    {"Solarwind:", "Solar wind:"},
};
inline constexpr Zweisprachig kNature[3] = {
    {"Naturklänge", "Sounds of nature"},
    {"Pegel [dB] (0..1):", "Level [dB] (0..1):"},
    {"Beschreibung:", "Description:"},
};
inline constexpr Zweisprachig kMusic[3] = {
    {"Musik", "Music"},
    {"Pegel [dB] (0..1):", "Level [dB] (0..1):"},
    {"Beschreibung:", "Description:"},
};
// The notch's block (only while it is on, but always in the report), and its width ("%1": the number).
inline constexpr Zweisprachig kNotch[3] = {
    {"Kerbfilter", "Notched sound"},
    {"Frequenz:", "Frequency:"},
    {"Breite:", "Width:"},
};
inline constexpr Zweisprachig kOctave{"%1 Oktave", "%1 octave"};
inline constexpr Zweisprachig kOctaves{"%1 Oktaven", "%1 octaves"};
// The report's words for what does not play.
inline constexpr Zweisprachig kNotchState{"Kerbe:", "Notch:"};
inline constexpr Zweisprachig kOff{"aus", "off"};
inline constexpr Zweisprachig kToneOff{"Ton aus", "tone off"};
// A cell that says "the same as the one on its left".
inline constexpr const char* kSame = "dto.";
inline constexpr const char* kSilent = "---";
}  // namespace summary

// The four grids as the overview shows them, in the language `sprache` (1 German, 2 English),
// then the notch's block while it is on. `musicFile`: the own music's path shown for MusikNr 10.
// A recording's number out of range has an empty description.
std::vector<GridTexts> SettingSummary(const TEinstellung& e, int sprache, const std::string& musicFile);

// The same for the doctor's report: only what plays. An ear whose tone was never matched says so
// instead of its frequency; the tone's other rows only while a tone plays (an ear whose tone does
// not play says so); only the noises, the recording and the music that are switched on at a
// level above 0; the notch's block whether it is on or off.
std::vector<GridTexts> PlayingSummary(const TEinstellung& e, int sprache, const std::string& musicFile);

}  // namespace sv
