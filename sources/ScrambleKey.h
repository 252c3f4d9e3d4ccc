// sources: the sound library sv.dll, its descrambler, the sound slots and the import
// of the user's own music file.
#pragma once

#include <cstdint>

namespace sv {

// The key of the sample scrambling. It is part of the sound library's file format (the
// library tool and every *.vas file use it); it lives here and nowhere else.
struct ScrambleKey {
  static constexpr int32_t kStart = 0x2A5;     // small positive start of the doubling register
  static constexpr int32_t kModulus = 0x7FED;  // 32749, a 15-bit modulus
  static constexpr int kToggleBit = 13;        // bit of the upper byte that the toggle flips
};

}  // namespace sv
