#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Mixer.h"

namespace sv {

// What the output stream needs of a sound device. Notifications arrive on the window
// thread, like every other event.
class AudioDeviceListener {
 public:
  virtual ~AudioDeviceListener() = default;
  virtual void deviceOpened() = 0;  // the open has been confirmed
  virtual void blockPlayed() = 0;   // the older of the queued blocks has been played
  virtual void deviceLost() = 0;    // the device failed for good (its sound server went away)
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts opening the default device at 44100 Hz, 16 bit, stereo; false when that fails
  // at once. On success deviceOpened() follows later.
  virtual bool open(AudioDeviceListener& listener) = 0;
  virtual void write(const OutBlock& block) = 0;  // queue one block behind the others
  virtual void pause() = 0;
  virtual void restart() = 0;
  // Drops every queued block that has not been played (a push stream cannot rewrite
  // them in place); the pause state stays as it is.
  virtual void discardQueued() = 0;
};

// Blocks queued at the device ahead of the one being rendered.
inline constexpr int kBlocksQueued = 2;

// The double-buffered output stream: two blocks queued at the device, each refilled from
// the mixer when the device has played it. It opens with the first two blocks rendered.
class OutputStream : private AudioDeviceListener {
 public:
  using Render = std::function<void(OutBlock&)>;  // one live block from the mixer
  using OpenFailed = std::function<void()>;       // beep and message
  using Lost = std::function<void()>;             // the device failed while open
  using Opened = std::function<void()>;           // the device confirmed the open

  OutputStream(AudioDevice& device, Render render, OpenFailed openFailed, Lost lost = {}, Opened opened = {});

  // Opens the stream unless it is open or an open is already pending.
  void KnopfTestInitDAClick();
  // Pause toggle.
  void KnopfTestDAPauseClick();
  // What the device still holds is dropped and the next two blocks rendered in its place (a
  // start from silence, after the start's command, plays at once).
  void ClearOutBuffers();
  // Open, or asked to open and not refused (the device confirms later).
  bool openOrOpening() const { return OutOpen == 1 || m_openPending; }

  int32_t OutSampleRate = 0;
  int32_t OutOpen = 0;
  int32_t OutPaused = 0;
  int32_t OutNextIsB = 0;

 private:
  void deviceOpened() override;
  void blockPlayed() override;
  void deviceLost() override;
  // The next two blocks rendered and queued, the older buffer first.
  void queueTwo();

  AudioDevice& m_device;
  Render m_render;
  OpenFailed m_openFailed;
  Lost m_lost;
  Opened m_opened;
  // The two blocks the device is fed from, each on cache lines of its own. Their alignment also
  // tells them apart from other allocations of the same size, which a test refuses selectively.
  struct alignas(64) StreamBlock {
    OutBlock samples;
  };
  std::unique_ptr<StreamBlock> m_a, m_b;
  bool m_openPending = false;
};

}  // namespace sv
