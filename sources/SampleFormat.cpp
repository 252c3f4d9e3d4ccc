#include "sources/SampleFormat.h"

#include <algorithm>
#include <cmath>

namespace sv {

void KeepTwoChannels(const float* in, std::size_t frames, int channels, float* stereo) {
  const auto step = static_cast<std::size_t>(channels);
  const std::size_t right = channels > 1 ? 1 : 0;
  for (std::size_t i = 0; i < frames; ++i, in += step) {
    stereo[2 * i] = in[0];
    stereo[2 * i + 1] = in[right];
  }
}

void FloatsToPcm16(const float* in, std::size_t n, int16_t* out) {
  // Rounded as lrint does, to the nearest and a half to even, but without a call: added to
  // 1.5 * 2^23, a value of the words' range lands where floats are whole numbers, and the
  // addition itself rounds. (clang vectorizes the loop; GCC keeps it scalar for the NaN test.)
  constexpr float kRound = 12582912.0f;
  for (std::size_t i = 0; i < n; ++i) {
    float v = in[i] * 32768.0f;
    if (!(v >= -32768.0f)) v = std::isnan(v) ? 0.0f : -32768.0f;
    v = std::min(v, 32767.0f) + kRound;
    out[i] = static_cast<int16_t>(static_cast<int32_t>(v) - static_cast<int32_t>(kRound));
  }
}

}  // namespace sv
