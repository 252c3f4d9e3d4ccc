/*
 * Turns one setting record into grids of text whose rows hold a name, a left-ear cell and a
 * right-ear cell. One builder per block makes the full grid; SettingSummary lines these up as they
 * are, while PlayingSummary takes the same grids and overwrites cells or drops rows and blocks
 * that are not heard. That second pass finds its cells by row position and recognises silence by
 * the text kSilent, so the row order and the silent text must stay in step between the two.
 */
#include "engine/SettingSummary.h"

#include <cstddef>

#include "core/EarFields.h"
#include "core/Format.h"
#include "engine/Scales.h"
#include "engine/Titles.h"

namespace sv {

namespace {

using namespace summary;

// Grid 1, rows 1 to 6: the field and its format ("" for the decibel text).
struct ToneRow {
  Field field;
  const char* format;
};
// Entry r is shown beside the name kTone[r + 1], so both tables must keep the same order.
// PlayingSummary also counts on the frequency being grid row 1 and the level row 2.
constexpr ToneRow kToneRows[6] = {
    {Field::TinnFreq, "%3.0f"}, {Field::TinnFreqVol, ""},         {Field::VibratoStaerke, "%1.2f"},
    {Field::VibFreq, "%1.2f"},  {Field::TremoloStaerke, "%1.2f"}, {Field::TremFreq, "%1.2f"},
};

constexpr Ear kEars[2] = {Ear::Left, Ear::Right};

std::string In(const Zweisprachig& t, int sprache) { return std::string(t.in(sprache)); }

// A block's title row: the title, "L", "R".
std::array<std::string, 3> TitleRow(const Zweisprachig& title, int sprache) { return {In(title, sprache), "L", "R"}; }

std::string ToneCell(const TEinstellung& e, const ToneRow& row, Ear ear) {
  const float v = FieldOf(e, row.field, ear);
  return row.format[0] ? FormatC(row.format, static_cast<double>(v)) : DezibelText(v);
}

bool Heard(int32_t on, float level) { return on == 1 && level > 0.0f; }
bool ToneHeard(const TEinstellung& e, int ear) {
  return !e.tonAus(ear) && FieldOf(e, Field::TinnFreqVol, kEars[ear]) > 0.0f;
}

GridTexts ToneGrid(const TEinstellung& e, int sprache) {
  GridTexts g{TitleRow(kTone[0], sprache)};
  for (std::size_t r = 0; r < 6; ++r)
    g.push_back(
        {In(kTone[r + 1], sprache), ToneCell(e, kToneRows[r], Ear::Left), ToneCell(e, kToneRows[r], Ear::Right)});
  return g;
}

GridTexts NoiseGrid(const TEinstellung& e, int sprache) {
  GridTexts g{TitleRow(kNoise[0], sprache)};
  for (int k = 0; k < 12; ++k) {
    std::array<std::string, 3> row{In(kNoise[k + 1], sprache), "", ""};
    for (std::size_t c = 1; c <= 2; ++c) {
      const Ear ear = kEars[c - 1];
      // The switch multiplies the level, so a noise switched off (0) gives 0 and reads "---"
      // whatever its level. PlayingSummary filters the rows by that text.
      row[c] = DezibelText(static_cast<float>(SwitchOf(e, Switch::Geraeusch, ear, k)) *
                           FieldOf(e, Field::GeraeuschVol, ear, k));
    }
    g.push_back(std::move(row));
  }
  return g;
}

GridTexts NatureGrid(const TEinstellung& e, int sprache) {
  // "Immer neu" is told with the recording.
  std::string description = std::string(NatureDescription(e.NaturklangNr, sprache));
  // Only a description that exists gets the addition, so a number without a recording keeps an
  // empty cell.
  if (!description.empty() && e.immerNeu()) description += text::kImmerNeuZusatz.in(sprache);
  // Comes last so that silence on both ears replaces any description; one audible ear is enough to
  // keep it. The recording's switch plays no part here.
  if (e.NaturklangVolL == 0.0f && e.NaturklangVolR == 0.0f) description = kSilent;
  return {TitleRow(kNature[0], sprache),
          {In(kNature[1], sprache), DezibelText(e.NaturklangVolL), DezibelText(e.NaturklangVolR)},
          {In(kNature[2], sprache), description, kSame}};
}

GridTexts MusicGrid(const TEinstellung& e, int sprache, const std::string& musicFile) {
  std::string description;
  // Numbers 1 to 5 have their own description and 10 shows the file; any other, such as 0 or 7,
  // falls back to the description of number 2.
  if (e.MusikNr >= 1 && e.MusikNr <= 5)
    description = MusicDescription(e.MusikNr, sprache);
  else if (e.MusikNr == 10)
    description = musicFile;
  else
    description = MusicDescription(2, sprache);
  if (e.MusikVolL == 0.0f && e.MusikVolR == 0.0f) description = kSilent;
  return {TitleRow(kMusic[0], sprache),
          {In(kMusic[1], sprache), DezibelText(e.MusikVolL), DezibelText(e.MusikVolR)},
          {In(kMusic[2], sprache), description, kSame}};
}

GridTexts NotchGrid(const TEinstellung& e, int sprache) {
  const float w = e.kerbBreiteOktaven();
  std::string width = In(w == 1.0f ? kOctave : kOctaves, sprache);
  // Both texts must contain "%1", otherwise find returns npos and replace throws. A width of 0.5
  // reads "0.5 octaves" in English, exactly 1 reads "1 octave".
  width.replace(width.find("%1"), 2, FormatC(w == 1.0f ? "%g" : "%.2g", static_cast<double>(w)));
  return {TitleRow(kNotch[0], sprache),
          {In(kNotch[1], sprache), FormatC("%3.0f Hz", static_cast<double>(e.TinnFreqL)),
           FormatC("%3.0f Hz", static_cast<double>(e.TinnFreqR))},
          {In(kNotch[2], sprache), width, kSame}};
}

}  // namespace

std::vector<GridTexts> SettingSummary(const TEinstellung& e, int sprache, const std::string& musicFile) {
  std::vector<GridTexts> grids{ToneGrid(e, sprache), NoiseGrid(e, sprache), NatureGrid(e, sprache),
                               MusicGrid(e, sprache, musicFile)};
  if (e.kerbAn()) grids.push_back(NotchGrid(e, sprache));
  return grids;
}

std::vector<GridTexts> PlayingSummary(const TEinstellung& e, int sprache, const std::string& musicFile) {
  std::vector<GridTexts> shown;
  // The tone: an ear never matched plays 1000 Hz, which is no finding of the user's; the level,
  // vibrato and tremolo only of a tone that plays.
  GridTexts tone = ToneGrid(e, sprache);
  const bool heard[2] = {ToneHeard(e, 0), ToneHeard(e, 1)};
  for (std::size_t ear = 0; ear < 2; ++ear) {
    // Set before the test for a heard tone, so an unmatched ear says so even while its tone is
    // off.
    if (!e.tonAbgeglichen(static_cast<int>(ear))) tone[1][ear + 1] = text::kNichtAbgeglichen.in(sprache);
    if (heard[ear]) continue;
    tone[2][ear + 1] = In(kToneOff, sprache);
    // Starts at row 3 because row 2 already carries the words for the tone being off.
    for (std::size_t r = 3; r < tone.size(); ++r) tone[r][ear + 1] = kSilent;
  }
  // With both ears off, the title, frequency and level rows remain; the vibrato and tremolo rows
  // go.
  if (!heard[0] && !heard[1]) tone.resize(3);
  shown.push_back(std::move(tone));
  // The noises that play, if any.
  GridTexts noises = NoiseGrid(e, sprache);
  GridTexts playing{noises[0]};
  // A noise heard on one ear keeps its row, with "---" in the other ear's cell.
  for (std::size_t r = 1; r < noises.size(); ++r)
    if (noises[r][1] != kSilent || noises[r][2] != kSilent) playing.push_back(noises[r]);
  if (playing.size() > 1) shown.push_back(std::move(playing));
  // The recording and the music, each when it plays on an ear; an ear where it is off is silent.
  auto source = [&](GridTexts grid, Switch s) {
    bool any = false;
    for (std::size_t c = 1; c <= 2; ++c) {
      const Ear ear = kEars[c - 1];
      const Field level = s == Switch::Naturklang ? Field::NaturklangVol : Field::MusikVol;
      // The grid's level cell ignores the switch, so a source at level 0.5 but switched off still
      // shows decibels until it is overwritten here.
      if (Heard(SwitchOf(e, s, ear), FieldOf(e, level, ear)))
        any = true;
      else
        grid[1][c] = kSilent;
    }
    if (any) shown.push_back(std::move(grid));
  };
  source(NatureGrid(e, sprache), Switch::Naturklang);
  source(MusicGrid(e, sprache, musicFile), Switch::Musik);
  if (e.kerbAn())
    shown.push_back(NotchGrid(e, sprache));
  else
    shown.push_back({TitleRow(kNotch[0], sprache), {In(kNotchState, sprache), In(kOff, sprache), kSame}});
  return shown;
}

}  // namespace sv
