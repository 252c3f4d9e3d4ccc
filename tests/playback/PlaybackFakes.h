// Fakes of the device, timers and window parts that timed playback drives.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "playback/PlaybackControl.h"

namespace sv::test {

class FakeDevice : public AudioDevice {
 public:
  bool open(AudioDeviceListener& l) override {
    ++opens;
    listener = &l;
    return openSucceeds;
  }
  void write(const OutBlock& block) override {
    last = block;
    if (keepLeft)
      for (std::size_t k = 0; k < block.size(); k += 2) left.push_back(block[k]);
    int peak = 0;
    for (int16_t v : block) peak = std::max(peak, std::abs(static_cast<int>(v)));
    writtenPeaks.push_back(peak);
  }
  void pause() override { ++pauses; }
  void restart() override { ++restarts; }
  void discardQueued() override { ++discards; }

  // The device's messages; `before` and `after` run around each (the rig takes the setting
  // before and the news after, as the window does).
  void confirmOpen() {
    told([this] { listener->deviceOpened(); });
  }
  void blockPlayed() {
    told([this] { listener->blockPlayed(); });
  }
  void lose() {
    told([this] { listener->deviceLost(); });
  }
  std::function<void()> before, after;
  // Plays blocks, as the device would, until `done` holds (at most `most` of them).
  bool playUntil(const std::function<bool()>& done, int most = 100) {
    for (int n = 0; n < most && !done(); ++n) blockPlayed();
    return done();
  }

  bool openSucceeds = true;
  AudioDeviceListener* listener = nullptr;
  int opens = 0, pauses = 0, restarts = 0, discards = 0;
  std::vector<int> writtenPeaks;  // the largest |sample| of every queued block
  bool keepLeft = false;          // keep the left ear of every block queued from now on
  std::vector<int16_t> left;
  OutBlock last{};  // the last block queued

 private:
  void told(const std::function<void()>& message) {
    if (before) before();
    message();
    if (after) after();
  }
};

// Serves the live side on the test's thread as soon as a command is sent, then hands the news
// back at once, as the window's timer would a moment later.
class InlineRunner : public RenderRunner {
 public:
  void start(LiveRender& live) override { m_live = &live; }
  void wake() override {
    m_pending = true;
    if (m_busy || !m_live) return;
    m_busy = true;
    while (m_pending) {
      m_pending = false;
      m_live->serve();
      if (after) after();
    }
    m_busy = false;
  }
  void stop() override { m_live = nullptr; }
  std::function<void()> after;

 private:
  LiveRender* m_live = nullptr;
  bool m_busy = false, m_pending = false;
};

// Keeps state but never fires by itself. restarts counts restart() alone; setEnabled(true) starts
// the timer without counting.
class FakeTimer : public Timer {
 public:
  void setEnabled(bool on) override { enabled = on; }
  bool isEnabled() const override { return enabled; }
  void setInterval(int ms) override { interval_ = ms; }
  int interval() const override { return interval_; }
  void restart() override {
    enabled = true;
    ++restarts;
  }
  bool enabled = false;
  int restarts = 0;
  int interval_ = 0;
};

// Hands the playback the test's own timers by name; the test steps them by calling the
// playback's tick handlers.
class FakeTimers : public TimerFactory {
 public:
  struct Named {
    const char* name;
    FakeTimer* timer;
  };
  explicit FakeTimers(std::vector<Named> timers) : m_timers(std::move(timers)) {}
  // The callback is dropped, since no fake fires. A known name gets its interval stored and a
  // forwarder; an unknown one gets a fresh timer that the test can't reach and whose interval
  // stays 0.
  std::unique_ptr<Timer> make(const char* name, int ms, std::function<void()>) override {
    for (const Named& n : m_timers)
      if (std::string_view(n.name) == name) {
        n.timer->interval_ = ms;
        return std::make_unique<Forward>(*n.timer);
      }
    return std::make_unique<FakeTimer>();
  }

 private:
  // The playback owns what make() returns, while the test owns its FakeTimer. This thin wrapper
  // can be destroyed with the playback and leaves the test's timer and its counts readable. The
  // test's timer must outlive it.
  class Forward : public Timer {
   public:
    explicit Forward(FakeTimer& t) : m_t(t) {}
    void setEnabled(bool on) override { m_t.setEnabled(on); }
    bool isEnabled() const override { return m_t.isEnabled(); }
    void setInterval(int ms) override { m_t.setInterval(ms); }
    int interval() const override { return m_t.interval(); }
    void restart() override { m_t.restart(); }
    int remaining() const override { return m_t.remaining(); }

   private:
    FakeTimer& m_t;
  };
  std::vector<Named> m_timers;
};

class FakeView : public PlaybackView {
 public:
  void ShowLamp(Lamp lamp) override { lamps.push_back(lamp); }
  void setExportProgress(int permille) override { progress = permille; }
  bool shutdownChecked() const override { return shutdownBox; }
  void warningBeep() override { ++beeps; }
  void showOutputLost(bool lost) override { outputLost = lost; }
  void announce(Announcement what) override { announced.push_back(what); }
  void askLouder(double predictedDbA) override { asked.push_back(predictedDbA); }
  std::vector<double> asked;
  bool outputLost = false;
  std::vector<Announcement> announced;
  std::vector<Lamp> lamps;
  // Starts at -1 so that a reported progress of 0 can be told from no report.
  int progress = -1;
  // An input, unlike its neighbours: the test sets it and the playback reads it.
  bool shutdownBox = false;
  int beeps = 0;
};

class FakeShutdown : public ShutdownRequest {
 public:
  void powerOff() override { ++requests; }
  int requests = 0;
};

class FakePlayer : public FilePlayer {
 public:
  void play(const std::string& path) override { played.push_back(path); }
  void stop() override { ++stops; }
  std::vector<std::string> played;
  int stops = 0;
};

}  // namespace sv::test
