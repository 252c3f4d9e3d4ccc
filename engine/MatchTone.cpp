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

void MatchTone::fadeOutFirst() {
  // What sounds now fades out at its own pitch before anything else begins.
  m_plan.clear();
  if (m_ramp.gain > 0 || m_ramp.to > 0) m_plan.push_back({m_hz, 0.0f, EdgeRamp::kFrames});
}

void OwnSound::give(const Order& order) {
  m_givenSounding.store(order.kind == Order::Steady || order.kind == Order::Pair ? order.level > 0 : false);
  m_orders.enqueue(order);
  m_given.store(m_given.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void OwnSound::takeOrders() {
  Order order;
  unsigned taken = m_taken.load(std::memory_order_relaxed);
  while (m_orders.try_dequeue(order)) {
    if (order.kind == Order::HandBack) m_handBack = true;
    take(order);
    ++taken;
  }
  // What is to come after the orders taken, then how many: the window reads them the other way round.
  m_sounding.store(sounding());
  m_taken.store(taken, std::memory_order_release);
}

void OwnSound::render(float* block, int frames, const CosTable& table) {
  takeOrders();
  play(block, frames, table);
  m_sounding.store(sounding());
}

bool OwnSound::playing() const {
  // While orders wait, the last one says what is to come; after, the sound itself does.
  if (m_taken.load(std::memory_order_acquire) != m_given.load(std::memory_order_acquire)) return m_givenSounding.load();
  return m_sounding.load();
}

void MatchTone::take(const Order& order) {
  switch (order.kind) {
    case Order::Steady:
      if (order.a == m_hz && !m_plan.empty() && m_plan.front().frames < 0) {
        m_plan.front().level = order.level;  // the same tone: the level glides
        return;
      }
      fadeOutFirst();
      m_plan.push_back({order.a, order.level, -1});
      return;
    case Order::Pair:
      fadeOutFirst();
      // Each tone's fall ends with its second: the ramps lie inside the tones' lengths.
      m_plan.push_back({order.a, order.level, frames(kToneSeconds) - EdgeRamp::kFrames});
      m_plan.push_back({order.a, 0.0f, EdgeRamp::kFrames + frames(kGapSeconds)});
      m_plan.push_back({order.b, order.level, frames(kToneSeconds) - EdgeRamp::kFrames});
      m_plan.push_back({order.b, 0.0f, -1});
      return;
    case Order::Silence:
    case Order::HandBack:
      fadeOutFirst();
      m_plan.push_back({m_hz, 0.0f, -1});
      return;
    case Order::Cue:
      return;  // the match's tones have none
  }
}

bool MatchTone::sounding() const {
  for (std::size_t i = 0; i < m_plan.size(); ++i)
    if (m_plan[i].level > 0) return true;
  return false;
}

void MatchTone::play(float* block, int count, const CosTable& table) {
  TToneGenerator& tone = m_tone;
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
    m_ramp.aim(s.level);
    for (int k = 0; k < n; ++k) {
      out[2 * k + side] = static_cast<float>(out[2 * k + side] * m_ramp.next());
      out[2 * k + 1 - side] = 0.0f;
    }
    done += n;
    if (s.frames >= 0) {
      s.frames -= n;
      if (s.frames == 0) {
        if (m_plan.size() > 1)
          m_plan.pop_front();
        else
          s.frames = -1;  // the last part goes on
      }
    }
  }
}

}  // namespace sv
