#pragma once

#include <readerwriterqueue/readerwriterqueue.h>

#include <atomic>

#include "core/EarFields.h"
#include "core/Einstellung.h"
#include "core/FixedRing.h"
#include "engine/Fade.h"
#include "engine/ToneGenerator.h"

namespace sv {

// The level of a sound an assessment plays: every change (on, off, louder, softer) is a raised
// cosine over the same 15 ms however far it goes, as an audiometer's tone is switched, so a
// quiet tone begins and ends as softly as a loud one and no edge ticks.
struct EdgeRamp {
  static constexpr int kFrames = 662;  // 15 ms

  // Whither the level goes from where it is now.
  void aim(double target) {
    if (target == to) return;
    from = gain;
    to = target;
    k = 0;
  }
  // The next frame's level.
  double next() {
    gain = k < kFrames ? CrossFade(from, to, k++, kFrames) : to;
    return gain;
  }

  double from = 0, to = 0, gain = 0;
  int k = kFrames;
};

// What live playback plays instead of the mix while it runs: the guided match's tones or the
// level calibration's noise. The window gives its orders from its own thread; the sound takes
// them on the thread that renders it, at its next block, without a lock on either side.
class OwnSound {
 public:
  virtual ~OwnSound() = default;
  // The rendering thread: takes the orders given so far, then writes `frames` stereo frames
  // (interleaved) into `block`, replacing what is there.
  void render(float* block, int frames, const CosTable& table);
  // The rendering thread: takes the orders given so far (the mixer asks handingBack() after it).
  void takeOrders();
  bool handingBack() const { return m_handBack; }
  // A sound of known level that the user measures at the ear (the level calibration): the ear's
  // guard leaves it exactly as it is, or the measurement would read low.
  virtual bool measured() const { return false; }

  // The window's orders. Fades out and stays silent:
  void silence() { give({Order::Silence}); }
  // The mix comes back: this sound fades out while the mix fades in.
  void handBack() { give({Order::HandBack}); }
  // The window's view: a tone is still to come (a question's, or a held one).
  bool playing() const;

 protected:
  struct Order {
    enum Kind { Silence, HandBack, Steady, Pair, Cue } kind = Silence;  // Cue: a sound's own signal `a`
    double a = 0, b = 0;
    float level = 0;
  };
  void give(const Order& order);
  // The rendering thread: one order taken, a block written, whether a tone is still to come.
  virtual void take(const Order& order) = 0;
  virtual void play(float* block, int frames, const CosTable& table) = 0;
  virtual bool sounding() const = 0;

 private:
  moodycamel::ReaderWriterQueue<Order> m_orders{32};
  bool m_handBack = false;
  std::atomic<unsigned> m_given{0}, m_taken{0};
  std::atomic<bool> m_givenSounding{false}, m_sounding{false};
};

// What the guided match plays: the program's tone generator (an instance of its own, so the
// therapy tone's state is never touched; without vibrato or tremolo) on one ear, held or as
// the two tones of a question, each ramped on and off within its own length; nothing else.
class MatchTone : public OwnSound {
 public:
  static constexpr double kToneSeconds = 1.0, kGapSeconds = 0.3;

  explicit MatchTone(Ear ear);
  // The window's orders. One tone until told otherwise; a new level glides, a new pitch comes
  // after a short fade:
  void steady(double hz, float level) { give({Order::Steady, hz, 0, level}); }
  // Tone A for a second, a short gap, tone B for a second, then silence.
  void pair(double a, double b, float level) { give({Order::Pair, a, b, level}); }
  Ear ear() const { return m_ear; }

 private:
  void take(const Order& order) override;
  void play(float* block, int frames, const CosTable& table) override;
  bool sounding() const override;
  struct Segment {
    double hz;
    float level;
    long frames;  // below 0: without end
  };
  void fadeOutFirst();

  Ear m_ear;
  FixedRing<Segment, 8> m_plan;  // at most a fade, two tones and their gap and the silence after
  TEinstellung m_probe;
  TToneGenerator m_tone;
  EdgeRamp m_ramp;  // the level reached so far and where it goes
  double m_hz = 1000;
};

}  // namespace sv
