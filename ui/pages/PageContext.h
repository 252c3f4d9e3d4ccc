// What every page of the window shares: the session (setting, generator, slots, mixer),
// the playback, the messages, the ear link and the window's page changes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Meldungen.h"
#include "playback/PlaybackControl.h"
#include "session/Session.h"

namespace sv {

// What the window uses from outside; tests replace parts of it.
struct TForm1Deps {
  std::string programFolder;                                      // empty: the executable's folder
  Meldungen* meldungen = nullptr;                                 // nullptr: modal message boxes
  AudioDevice* device = nullptr;                                  // nullptr: the default sound output
  ShutdownRequest* shutdown = nullptr;                            // nullptr: the login manager
  FilePlayer* player = nullptr;                                   // nullptr: a second sound output
  std::function<std::optional<std::string>()> exportFileChooser;  // empty: the save dialog
  MusicFileChooser musicFileChooser;                              // empty: the open dialog
};

struct PageContext {
  Session& session;
  Meldungen& meldungen;
  const TForm1Deps& deps;
  PlaybackControl* playback = nullptr;  // set once the output buffers exist
  int32_t OhrenKopplung = 0;            // the ear link "L + R", not saved
  std::function<void(int)> showPage;    // a plain page change, as buttons make it

  TEinstellung& einstellung() { return session.einstellung; }
};

}  // namespace sv
