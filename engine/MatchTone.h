#pragma once

#include <deque>

#include "core/EarFields.h"
#include "core/Einstellung.h"
#include "engine/ToneGenerator.h"

namespace sv {

// What live playback plays instead of the mix while it runs: the guided match's tones or the
// level calibration's noise.
class OwnSound {
 public:
  virtual ~OwnSound() = default;
  // Writes `frames` stereo frames (interleaved) into `block`, replacing what is there.
  virtual void render(float* block, int frames, const CosTable& table) = 0;
  // Fades out and stays silent.
  virtual void silence() = 0;
  // The mix comes back: this sound fades out while the mix fades in.
  virtual void handBack() = 0;
  virtual bool handingBack() const = 0;
  // A sound of known level that the user measures at the ear (the level calibration): the ear's
  // guard leaves it exactly as it is, or the measurement would read low.
  virtual bool measured() const { return false; }
};

// What the guided match plays: the program's tone generator (an instance of its own, so the
// therapy tone's state is never touched; without vibrato or tremolo) on one ear, held or as
// the two tones of a question, with soft edges; nothing else.
class MatchTone : public OwnSound {
 public:
  static constexpr double kToneSeconds = 1.0, kGapSeconds = 0.3, kEdgeSeconds = 0.02;

  explicit MatchTone(Ear ear);
  // One tone until told otherwise; a new level glides, a new pitch comes after a short fade.
  void steady(double hz, float level);
  // Tone A for a second, a short gap, tone B for a second, then silence.
  void pair(double a, double b, float level);
  void silence() override;
  // The match is over and the mix comes back: the tone fades out while the mix fades in.
  void handBack() override;
  bool handingBack() const override { return m_handBack; }
  // True while a tone is still to come (a question's, or a held one).
  bool playing() const;
  void render(float* block, int frames, const CosTable& table) override;
  Ear ear() const { return m_ear; }

 private:
  struct Segment {
    double hz;
    float level;
    long frames;  // below 0: without end
  };
  void fadeOutFirst();

  Ear m_ear;
  std::deque<Segment> m_plan;
  TEinstellung m_probe;
  TToneGenerator m_tone;
  bool m_handBack = false;
  double m_gain = 0;  // the level reached so far
  double m_hz = 1000;
};

}  // namespace sv
