// The latest value from one thread to another without a lock: the writer fills its buffer and
// publishes it, the reader takes the newest published one; neither ever waits for the other.
#pragma once

#include <array>
#include <atomic>

namespace sv {

template <class T>
class TripleBuffer {
 public:
  // The writer's side: fill this, then publish it.
  T& writing() { return m_buffers[m_write]; }
  void publish() { m_write = m_middle.exchange(m_write | kFresh, std::memory_order_acq_rel) & kIndex; }

  // The reader's side: true when a newer value was taken into reading().
  bool take() {
    if ((m_middle.load(std::memory_order_relaxed) & kFresh) == 0) return false;
    m_read = m_middle.exchange(m_read, std::memory_order_acq_rel) & kIndex;
    return true;
  }
  const T& reading() const { return m_buffers[m_read]; }

 private:
  static constexpr int kIndex = 3, kFresh = 4;
  std::array<T, 3> m_buffers{};
  std::atomic<int> m_middle{1};
  int m_write = 0, m_read = 2;
};

}  // namespace sv
