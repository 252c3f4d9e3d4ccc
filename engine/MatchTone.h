#pragma once

#include <deque>

#include "core/EarFields.h"
#include "core/Einstellung.h"
#include "engine/ToneGenerator.h"

namespace sv {

// What the guided match plays: the tone generator's own tone (without vibrato or tremolo)
// on one ear, held or as the two tones of a question, with soft edges; nothing else.
class MatchTone {
 public:
  static constexpr double kToneSeconds = 1.0, kGapSeconds = 0.3, kEdgeSeconds = 0.02;

  explicit MatchTone(Ear ear);
  // One tone until told otherwise; a new level glides, a new pitch comes after a short fade.
  void steady(double hz, float level);
  // Tone A for a second, a short gap, tone B for a second, then silence.
  void pair(double a, double b, float level);
  void silence();
  // True while a question's tones are still to be heard.
  bool playing() const;
  // Writes `frames` stereo frames (interleaved) into `block`, replacing what is there.
  void render(float* block, int frames, TToneGenerator& tone, const CosTable& table);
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
  double m_gain = 0;  // the level reached so far
  double m_hz = 1000;
};

}  // namespace sv
