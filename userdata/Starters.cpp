#include "userdata/Starters.h"

#include "core/Meldungen.h"

namespace sv {

namespace {

// Quiet: each sound 26 dB (noises) or 20 dB (nature, music) below its full level.
constexpr float kQuietNoise = 0.05f, kQuietRecording = 0.1f;
constexpr int kRosa = 3, kRotbraun = 4;  // the noises' places in the record
// The night's scene: a steady bed whose events stay within 6 dB of it in every octave band (the
// small waterfall: 3.3 dB at most, in the 125 Hz band), so nothing in it wakes one falling asleep;
// the summer rain's low rumbles rise 36 dB above its bed there.
constexpr int kKleinerWasserfall = 9;
constexpr int kEigeneMusik = 10;

struct Recipe {
  text::Zweisprachig name;
  int lengthMinutes;
  int fadeSeconds;
};
constexpr Recipe kRecipes[] = {
    {{"Einschlafen", "Falling asleep"}, 30, 600},
    {{"Ruhe am Tag", "Quiet by day"}, 0, 0},
    {{"Kerbe, 1 Stunde", "Notch, 1 hour"}, 60, 0},
};

void noise(TEinstellung& e, int which) {
  e.GeraeuschEin[which] = {1, 1};
  e.GeraeuschVol[which] = {kQuietNoise, kQuietNoise};
}

}  // namespace

TEinstellung StarterSetting(Starter s, const TEinstellung& current) {
  TEinstellung e = current;
  // Every sound off, the tone too (its level and frequency stay, so switching it on brings it
  // back as matched); the notch off unless the starter is about it.
  for (auto& on : e.GeraeuschEin) on = {0, 0};
  for (auto& level : e.GeraeuschVol) level = {0.0f, 0.0f};
  e.NaturklangEinL = e.NaturklangEinR = 0;
  e.NaturklangVolL = e.NaturklangVolR = 0.0f;
  e.MusikEinL = e.MusikEinR = 0;
  e.MusikVolL = e.MusikVolR = 0.0f;
  e.TonAusL = e.TonAusR = 1;
  e.KerbModus = 0;
  // The night's and the day's sound never repeat; the notch's music is the user's own, as it is.
  e.ImmerNeu = s == Starter::Kerbe ? 0 : 1;
  switch (s) {
    case Starter::Einschlafen:
      e.NaturklangNr = kKleinerWasserfall;
      e.NaturklangEinL = e.NaturklangEinR = 1;
      e.NaturklangVolL = e.NaturklangVolR = kQuietRecording;
      noise(e, kRotbraun);
      break;
    case Starter::RuheAmTag:
      noise(e, kRosa);
      break;
    case Starter::Kerbe:
      e.KerbModus = 1;
      if (current.MusikNr == kEigeneMusik && !current.musikDateiText().empty()) {
        e.MusikEinL = e.MusikEinR = 1;
        e.MusikVolL = e.MusikVolR = kQuietRecording;
      } else {
        noise(e, kRosa);
      }
      break;
  }
  return e;
}

std::string ShownName(const Programme& p, int32_t sprache) {
  if (p.starter < 1 || p.starter > 3) return p.name;
  const text::Zweisprachig& name = kRecipes[p.starter - 1].name;
  if (p.name != name.in(1) && p.name != name.in(2)) return p.name;
  return std::string(name.in(sprache));
}

Programme StarterProgramme(Starter s, const TEinstellung& current) {
  const Recipe& r = kRecipes[static_cast<int>(s) - 1];
  Programme p;
  p.name = std::string(r.name.in(current.Sprache));
  p.setting = StarterSetting(s, current).toBytes();
  p.lengthMinutes = r.lengthMinutes;
  p.fadeSeconds = r.fadeSeconds;
  p.starter = static_cast<int>(s);
  return p;
}

TEinstellung::Bytes ProgrammeSetting(const Programme& p, const TEinstellung& current) {
  if (p.starter < 1 || p.starter > 3) return p.setting;
  return StarterSetting(static_cast<Starter>(p.starter), current).toBytes();
}

bool WriteStarters(const ProgrammeShelf& shelf, const TEinstellung& current) {
  bool all = true;
  for (Starter s : kStarters) all = shelf.save(StarterProgramme(s, current)) && all;
  return all;
}

}  // namespace sv
