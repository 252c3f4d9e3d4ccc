// A queue of at most N values in memory of its own: nothing allocates, so the sound's thread may
// use it. Full, a value pushed at the back pushes the oldest out.
#pragma once

#include <array>
#include <cstddef>

namespace sv {

template <class T, std::size_t N>
class FixedRing {
 public:
  std::size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  static constexpr std::size_t capacity() { return N; }
  // The i-th value, the oldest first.
  T& operator[](std::size_t i) { return m_values[(m_oldest + i) % N]; }
  const T& operator[](std::size_t i) const { return m_values[(m_oldest + i) % N]; }
  T& front() { return (*this)[0]; }
  void push_back(const T& value) {
    if (m_count == N) {
      m_values[m_oldest] = value;
      m_oldest = (m_oldest + 1) % N;
      return;
    }
    m_values[(m_oldest + m_count++) % N] = value;
  }
  void pop_front() {
    if (m_count == 0) return;
    m_oldest = (m_oldest + 1) % N;
    --m_count;
  }
  void clear() { m_oldest = m_count = 0; }

 private:
  std::array<T, N> m_values{};
  std::size_t m_oldest = 0, m_count = 0;
};

}  // namespace sv
