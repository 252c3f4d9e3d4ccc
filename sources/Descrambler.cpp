#include "sources/Descrambler.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace sv {

namespace {

// One full period of the key sequence from its reset state, as the xor masks that
// next() applies after swapping the bytes.
const std::vector<uint16_t>& maskCycle() {
  static const std::vector<uint16_t> cycle = [] {
    std::vector<uint16_t> masks;
    Descrambler d;
    d.reset();
    do {
      masks.push_back(static_cast<uint16_t>(d.next(0)));  // a zero word descrambles to the mask itself
    } while (!(d.registerValue() == ScrambleKey::kStart && d.toggle() == 0));
    return masks;
  }();
  return cycle;
}

}  // namespace

// Where the processor has AVX2, a second build of this loop handles twice the bytes per step
// (the same integer operations, so the same samples); chosen once when the program loads (not
// under the sanitizers, whose own start comes after the choice).
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void DescrambleWords(int16_t* words, std::size_t count, std::size_t first) {
  const std::vector<uint16_t>& masks = maskCycle();
  const std::size_t period = masks.size();
  std::size_t m = first % period;
  std::size_t i = 0;
  while (i < count) {
    const std::size_t run = std::min(count - i, period - m);
    const uint16_t* mask = masks.data() + m;
    int16_t* w = words + i;
    for (std::size_t j = 0; j < run; ++j) {
      auto stored = static_cast<uint16_t>(w[j]);
      if constexpr (std::endian::native == std::endian::big)
        stored = static_cast<uint16_t>((stored >> 8) | (stored << 8));
      w[j] = static_cast<int16_t>(static_cast<uint16_t>((stored >> 8) | (stored << 8)) ^ mask[j]);
    }
    i += run;
    m = 0;
  }
}

}  // namespace sv
