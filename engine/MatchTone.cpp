/*
 * Plays planned tones on one ear. Each request rewrites a queue of segments, and rendering works
 * through it from the front while one running gain moves towards the current segment's level. A
 * new pitch is queued behind a fade-out, so the pitch changes in silence. The queue must end in a
 * segment without end, since rendering reads its front unchecked.
 */
#include "engine/MatchTone.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sv {

namespace {
constexpr double kRate = 44100.0;
long frames(double seconds) { return std::lround(seconds * kRate); }
}  // namespace

MatchTone::MatchTone(Ear ear) : m_ear(ear) {
  EinstellungVorgaben(m_probe);
  m_probe.FreqFaktorL = m_probe.FreqFaktorR = 1;
  m_plan.push_back({m_hz, 0.0f, -1});
}

// May leave the plan empty, so the caller must append a segment straight away.
void MatchTone::fadeOutFirst() {
  // What sounds now fades out at its own pitch before anything else begins.
  m_plan.clear();
  // An edge is 882 frames; the extra one absorbs rounding in the 882 gain steps from 1 to 0.
  if (m_gain > 0) m_plan.push_back({m_hz, 0.0f, frames(kEdgeSeconds) + 1});
}

void MatchTone::steady(double hz, float level) {
  if (hz == m_hz && !m_plan.empty() && m_plan.front().frames < 0) {
    m_plan.front().level = level;  // the same tone: the level glides
    return;
  }
  fadeOutFirst();
  m_plan.push_back({hz, level, -1});
}

void MatchTone::pair(double a, double b, float level) {
  fadeOutFirst();
  m_plan.push_back({a, level, frames(kToneSeconds)});
  // The gap keeps A's pitch because A's fade-out runs in its first frames.
  m_plan.push_back({a, 0.0f, frames(kGapSeconds)});
  m_plan.push_back({b, level, frames(kToneSeconds)});
  m_plan.push_back({b, 0.0f, -1});
}

void MatchTone::silence() {
  fadeOutFirst();
  m_plan.push_back({m_hz, 0.0f, -1});
}

void MatchTone::handBack() {
  silence();
  m_handBack = true;
}

bool MatchTone::playing() const {
  // A fade-out has level 0, so it does not count even while still audible.
  return std::any_of(m_plan.begin(), m_plan.end(), [](const Segment& s) { return s.level > 0; });
}

void MatchTone::render(float* block, int count, const CosTable& table) {
  TToneGenerator& tone = m_tone;
  const double step = 1.0 / (kEdgeSeconds * kRate);  // the gain moves 0 -> 1 in one edge
  const int side = m_ear == Ear::Left ? 0 : 1;
  int done = 0;
  while (done < count) {
    Segment& s = m_plan.front();
    const int n = s.frames < 0 ? count - done : static_cast<int>(std::min<long>(s.frames, count - done));
    if (s.hz != m_hz || done == 0) {
      m_hz = s.hz;
      FieldOf(m_probe, Field::TinnFreq, m_ear) = static_cast<float>(s.hz);
      FieldOf(m_probe, Field::TinnFreqVol, m_ear) = 1.0f;
      FieldOf(m_probe, Field::TinnFreqVol, OtherEar(m_ear)) = 0.0f;
      tone.DeriveFromSetting(m_probe);  // the phases run on
    }
    float* out = block + 2 * done;
    tone.RenderTone(out, 2 * n, false, 1.0f, m_probe, table);
    for (int k = 0; k < n; ++k) {
      // Clamped at the level: from 0 to 0.5 takes 441 frames.
      m_gain = m_gain < s.level ? std::min<double>(s.level, m_gain + step) : std::max<double>(s.level, m_gain - step);
      out[2 * k + side] = static_cast<float>(out[2 * k + side] * m_gain);
      out[2 * k + 1 - side] = 0.0f;
    }
    done += n;
    if (s.frames >= 0) {
      s.frames -= n;
      if (s.frames == 0) {
        // Popping invalidates s, so nothing may use it afterwards.
        if (m_plan.size() > 1)
          m_plan.pop_front();
        else
          s.frames = -1;  // the last part goes on
      }
    }
  }
}

}  // namespace sv
