// What the playback drives outside itself: the window's timers, lamps and announcements, the
// system's power-off and the player of an exported file. The window implements them; tests fake them.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sv {

// A timer of the window as the playback logic sees it. Enabling an enabled timer and
// setting the interval it already has leave its countdown running.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void setEnabled(bool on) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setInterval(int ms) = 0;
  virtual int interval() const = 0;
  // Enabled, with its countdown started anew.
  virtual void restart() = 0;
  // Milliseconds until the next tick while enabled.
  virtual int remaining() const { return interval(); }
};

enum class Lamp { Red, Green };

// What the window tells assistive technology (and its status line) has happened; the
// window's table of texts follows this order.
enum class Announcement {
  PlaybackStarted,
  PlaybackEnded,
  ExportFinished,
  Clipping,
  NothingToHear,    // a start while every source is off or at level 0
  PausedForExport,  // an export paused the playing session
  SessionFinished,  // a timed session ended by itself (its fade-out is over)
};

// The rest of the window that timed playback and the export drive.
class PlaybackView {
 public:
  virtual ~PlaybackView() = default;
  virtual void ShowLamp(Lamp lamp) = 0;
  virtual void setExportProgress(int permille) = 0;
  virtual bool shutdownChecked() const = 0;  // CheckBoxShutDownPC
  virtual void warningBeep() {}
  // Tells the user whether the sound output was lost mid-stream (true) or works again.
  virtual void showOutputLost(bool /*lost*/) {}
  virtual void announce(Announcement /*what*/) {}
  // A rise was held at the loudness limit: ask whether to go louder (the estimated level the
  // setting asks for, in dB(A)) and answer through louderAnswered(). Called from a block's
  // rendering: the question must be asked later, never inside this call.
  virtual void askLouder(double /*predictedDbA*/) {}
};

// Asks the system to power the computer off. Tests use a fake: nothing may ever shut
// the test machine down.
class ShutdownRequest {
 public:
  virtual ~ShutdownRequest() = default;
  virtual void powerOff() = 0;
};

// Plays the exported file on its own, without waiting; stop() ends that playing.
class FilePlayer {
 public:
  virtual ~FilePlayer() = default;
  virtual void play(const std::string& path) = 0;
  virtual void stop() = 0;
};

// Makes the timers the playback owns; the window's are Qt timers, the tests' are stepped by hand.
class TimerFactory {
 public:
  virtual ~TimerFactory() = default;
  // A disabled timer named `name`, `ms` apart, that calls `onTick` while enabled.
  virtual std::unique_ptr<Timer> make(const char* name, int ms, std::function<void()> onTick) = 0;
};

}  // namespace sv
