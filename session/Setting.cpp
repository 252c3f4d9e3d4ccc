/*
 * Changes the setting record on behalf of the program and tells the listeners which groups of
 * fields were touched. Most setters follow one pattern: return at once while a Hold lives, write
 * the record (tone values go to the generator too), mirror to the other ear if linked, then call
 * tell(). Listeners run synchronously inside the setter, so the record must be complete before
 * tell(). Language, introduction gate, reached levels and whole-record changes go through even
 * during a Hold.
 */
#include "session/Setting.h"

#include "engine/ControlTable.h"
#include "engine/Mixer.h"

namespace sv {

void Setting::tell(SettingParts parts) {
  // The size is read anew each round, so a listener added during the round is told too. forget()
  // empties an entry instead of erasing it, which keeps the other listeners' numbers valid and
  // makes the null test necessary.
  for (std::size_t i = 0; i < m_listeners.size(); ++i)
    if (m_listeners[i]) m_listeners[i](parts);
}

// For example, 0.3 with the switch at 0 turns it on, and 0 with the switch at 1 turns it off. A
// negative value is stored but moves no switch.
void Setting::setLevel(float& level, int32_t& on, float value) {
  // The level drives the switch; a switch holding neither 0 nor 1 keeps its value.
  if (value > 0.0f && on == 0) on = 1;
  if (value == 0.0f && on == 1) on = 0;
  level = value;
}

// Null means either that a Hold blocked the change or that the other ear did not follow.
const SettingControl* Setting::setToneValue(const SettingControl& c, float value) {
  if (held()) return nullptr;
  const SettingControl* other = SetToneValue(m_record, m_tone, c, value, m_earLink);
  tell(kToneSet);
  return other;
}

bool Setting::setToneValue(Ear ear, Field field, float value) {
  if (held()) return false;
  const bool followed = SetToneValue(m_record, m_tone, ear, field, value, m_earLink) != nullptr;
  tell(kToneSet);
  return followed;
}

// Acts on the given ear alone, even with the ear link on.
void Setting::setToneOff(Ear ear, bool off) {
  if (held()) return;
  (ear == Ear::Left ? m_record.TonAusL : m_record.TonAusR) = off ? 1 : 0;
  tell(kToneSet);
}

void Setting::setMatched(Ear ear, float low, float high) {
  if (held()) return;
  (ear == Ear::Left ? m_record.AbgleichVonL : m_record.AbgleichVonR) = low;
  (ear == Ear::Left ? m_record.AbgleichBisL : m_record.AbgleichBisR) = high;
  tell(kToneSet);
}

void Setting::setNoiseLevel(int noise, Ear ear, float level) {
  if (held() || noise < 0 || noise >= kNoiseCount) return;
  int32_t& on = SwitchOf(m_record, Switch::Geraeusch, ear, noise);
  setLevel(FieldOf(m_record, Field::GeraeuschVol, ear, noise), on, level);
  if (m_earLink) {
    // `on` refers into the record and was already updated by setLevel, so the other ear gets the
    // resulting switch, not the earlier one.
    SwitchOf(m_record, Switch::Geraeusch, OtherEar(ear), noise) = on;
    FieldOf(m_record, Field::GeraeuschVol, OtherEar(ear), noise) = level;
  }
  tell(kNoisesSet);
}

void Setting::setNoiseOn(int noise, Ear ear, bool on) {
  if (held() || noise < 0 || noise >= kNoiseCount) return;
  // The level is left alone: a noise switched on at level 0 stays at 0.
  SwitchOf(m_record, Switch::Geraeusch, ear, noise) = on ? 1 : 0;
  if (m_earLink) SwitchOf(m_record, Switch::Geraeusch, OtherEar(ear), noise) = on ? 1 : 0;
  tell(kNoisesSet);
}

void Setting::setNatureLevel(Ear ear, float level) {
  if (held()) return;
  int32_t& on = SwitchOf(m_record, Switch::Naturklang, ear);
  setLevel(FieldOf(m_record, Field::NaturklangVol, ear), on, level);
  if (m_earLink) {
    SwitchOf(m_record, Switch::Naturklang, OtherEar(ear)) = on;
    FieldOf(m_record, Field::NaturklangVol, OtherEar(ear)) = level;
  }
  tell(kNatureSet);
}

void Setting::setNatureOn(Ear ear, bool on) {
  if (held()) return;
  SwitchOf(m_record, Switch::Naturklang, ear) = on ? 1 : 0;
  if (m_earLink) SwitchOf(m_record, Switch::Naturklang, OtherEar(ear)) = on ? 1 : 0;
  tell(kNatureSet);
}

bool Setting::choose(int32_t& field, int nr, SettingPart part) {
  if (held()) return false;
  const bool other = field != nr;
  field = nr;
  // Listeners hear of a real change only, so choosing the same number again does not announce
  // another recording or title to load.
  if (other) tell(part);
  return other;
}

bool Setting::chooseNature(int nr) { return choose(m_record.NaturklangNr, nr, kNatureChosen); }

void Setting::setMusicLevel(float level) {
  if (held()) return;
  // Music is one source for both ears, whatever the ear link says.
  const int32_t before = m_record.MusikEinR;
  setLevel(m_record.MusikVolR, m_record.MusikEinR, level);
  // The left switch follows only when the right one flips. With right 1, left 0 and level 0.4,
  // both levels become 0.4 and the left switch stays 0.
  if (m_record.MusikEinR != before) m_record.MusikEinL = m_record.MusikEinR;
  m_record.MusikVolL = level;
  tell(kMusicSet);
}

void Setting::setMusicOn(bool on) {
  if (held()) return;
  m_record.MusikEinL = m_record.MusikEinR = on ? 1 : 0;
  tell(kMusicSet);
}

bool Setting::chooseMusic(int nr) { return choose(m_record.MusikNr, nr, kMusicChosen); }

void Setting::setNotch(bool on) {
  if (held()) return;
  m_record.KerbModus = on ? 1 : 0;
  tell(kNotchSet);
}

void Setting::setEverNew(bool on) {
  if (held()) return;
  m_record.ImmerNeu = on ? 1 : 0;
  tell(kEverNewSet);
}

void Setting::setNotchWidth(float octaves) {
  if (held()) return;
  m_record.KerbBreite = octaves;
  tell(kNotchSet);
}

void Setting::setLanguage(Language language) {
  m_record.Sprache = SpracheOf(language);
  tell(kLanguageSet);
}

void Setting::setIntroductionRead() {
  m_record.EinfuehrungGelesen = 1;
  tell(kGateSet);
}

void Setting::keepReachedLevels(MixerState& mixer) {
  KeepReachedLevels(m_record, m_tone, mixer);
  // All four groups are reported, whichever levels were actually changed.
  tell(kToneSet | kNoisesSet | kNatureSet | kMusicSet);
}

void Setting::takenWhole() {
  // Derived before telling, so that listeners already find the generator in step with the new
  // record.
  m_tone.DeriveFromSetting(m_record);
  tell(kWholeSetting);
}

}  // namespace sv
