// The owner of the setting: the only writer of the record in a running program. Pages,
// the overview, the guided match and the loudness limit change the setting through it, by
// meaning; whoever shows or follows the setting listens to it instead of polling the record.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/EarFields.h"
#include "core/Einstellung.h"
#include "core/Language.h"
#include "engine/ToneGenerator.h"

namespace sv {

struct MixerState;
struct SettingControl;

// The groups of the record's fields a change touched; listeners are told a set of them.
enum SettingPart : unsigned {
  kToneSet = 1u << 0,       // a tone value, a tone's switch, the match's range
  kNoisesSet = 1u << 1,     // a noise's level or switch
  kNatureSet = 1u << 2,     // the nature sound's level or switch
  kNatureChosen = 1u << 3,  // another nature recording (to be loaded)
  kMusicSet = 1u << 4,      // the music's level or switch
  kMusicChosen = 1u << 5,   // another music title (to be loaded)
  kNotchSet = 1u << 6,      // the notch or its width
  kLanguageSet = 1u << 7,
  kGateSet = 1u << 8,              // the introduction was opened
  kEverNewSet = 1u << 9,           // "Immer neu"
  kSaved = 1u << 10,               // the setting was written to Setup.dat as it is now
  kWholeSetting = (1u << 10) - 1,  // a whole setting taken: from a file, "Neu", a programme
};
using SettingParts = unsigned;

class Setting {
 public:
  // `record` and `tone` belong to the session; the owner keeps them in step.
  Setting(TEinstellung& record, TToneGenerator& tone) : m_record(record), m_tone(tone) {}
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

  const TEinstellung& record() const { return m_record; }

  // The ear link "L + R" (not saved): while on, a value set for one ear is set for both.
  bool earLink() const { return m_earLink; }
  void setEarLink(bool on) { m_earLink = on; }

  // A tone value into record and generator (the other ear too with the ear link); true when
  // the other ear followed.
  bool setToneValue(Ear ear, Field field, float value);
  // The same through a tone page's control; returns the other ear's control when it followed.
  const SettingControl* setToneValue(const SettingControl& c, float value);
  // The tone leaves the mix (its level stays) or comes back.
  void setToneOff(Ear ear, bool off);
  // The guided match's result: the frequency, the level and the spread of its runs.
  void setMatched(Ear ear, float low, float high);

  // A noise's level; the level drives its switch (on above 0, off at 0); with the ear link
  // the other ear takes level and switch.
  void setNoiseLevel(int noise, Ear ear, float level);
  void setNoiseOn(int noise, Ear ear, bool on);
  void setNatureLevel(Ear ear, float level);
  void setNatureOn(Ear ear, bool on);
  // True when it is another recording than the one chosen.
  bool chooseNature(int nr);
  // One level and one switch for both ears; the right ear's switch decides.
  void setMusicLevel(float level);
  void setMusicOn(bool on);
  // True when it is another title than the one chosen.
  bool chooseMusic(int nr);
  void setNotch(bool on);
  void setNotchWidth(float octaves);
  // "Immer neu": the noises and the nature sound never repeat.
  void setEverNew(bool on);
  void setLanguage(Language language);
  void setIntroductionRead();
  // The loudness limit held the levels: the record keeps what was reached.
  void keepReachedLevels(MixerState& mixer);

  // The record was replaced or changed as a whole by the session (a file, "Neu", a
  // programme): the generator follows and the listeners are told.
  void takenWhole();
  // The session changed these parts itself (a music file's path taken); the listeners are told.
  void touched(SettingParts parts) { tell(parts); }
  // Tells the listeners that the setting now is the one in Setup.dat.
  void saved() { tell(kSaved); }

  // While a guard lives, setters leave the record alone (the window brings its controls into
  // line with the setting; their change handlers must not write it back).
  class Hold {
   public:
    explicit Hold(Setting& s) : m_s(s) { ++m_s.m_held; }
    ~Hold() { --m_s.m_held; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Setting& m_s;
  };
  bool held() const { return m_held > 0; }

  using Listener = std::function<void(SettingParts)>;
  // Returns the listener's number, for forget() when the listener goes before the setting.
  std::size_t listen(Listener l) {
    m_listeners.push_back(std::move(l));
    return m_listeners.size() - 1;
  }
  void forget(std::size_t listener) {
    if (listener < m_listeners.size()) m_listeners[listener] = nullptr;
  }

 private:
  void tell(SettingParts parts);
  // Another recording or title into `field`; true (and told as `part`) when it differs.
  bool choose(int32_t& field, int nr, SettingPart part);
  // A level and its switch with the rule every source's level follows.
  void setLevel(float& level, int32_t& on, float value);

  TEinstellung& m_record;
  TToneGenerator& m_tone;
  bool m_earLink = false;
  int m_held = 0;
  std::vector<Listener> m_listeners;
};

}  // namespace sv
