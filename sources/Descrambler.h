#pragma once

#include <cstddef>
#include <cstdint>

#include "sources/ScrambleKey.h"

namespace sv {

// The stateful key sequence. Reset at the first word of every library entry and of every
// scrambled music file, so each can be read on its own.
class Descrambler {
 public:
  void reset() {
    m_register = ScrambleKey::kStart;
    m_toggle = 0;
  }
  // Descrambles one stored word (as read from the file, low byte first) into a sample.
  int16_t next(uint16_t stored) { return static_cast<int16_t>(swap(stored) ^ mask()); }
  // The inverse, for tools that write scrambled data.
  uint16_t scramble(int16_t sample) { return swap(static_cast<uint16_t>(static_cast<uint16_t>(sample) ^ mask())); }

  int32_t registerValue() const { return m_register; }
  int32_t toggle() const { return m_toggle; }

 private:
  static uint16_t swap(uint16_t w) { return static_cast<uint16_t>((w >> 8) | (w << 8)); }
  uint16_t mask() {
    m_toggle ^= 1;
    m_register *= 2;
    if (m_register >= ScrambleKey::kModulus) m_register -= ScrambleKey::kModulus;
    return static_cast<uint16_t>((m_toggle << ScrambleKey::kToggleBit) ^ m_register);
  }

  int32_t m_register = ScrambleKey::kStart;
  int32_t m_toggle = 0;
};

// Descrambles words [first, first + count) of an entry whose key sequence was reset at
// word 0, in place, from the file's byte order to host samples. The sequence repeats with a short period, so its masks
// come from a table built once from Descrambler itself; this keeps loading as fast as reading.
void DescrambleWords(int16_t* words, std::size_t count, std::size_t first);

}  // namespace sv
