// The decoder's sample loops: what is kept of a file's channels, and floats as 16-bit words.
// They run over every sample of a decoded file and take one path for all of them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sv {

// The first two channels of `frames` interleaved frames of `channels` channels, a single
// channel doubled, into `stereo` (2 * frames values).
void KeepTwoChannels(const float* in, std::size_t frames, int channels, float* stereo);

// Float samples (full scale 1.0) as 16-bit words: rounded to the nearest, clipped to the
// words' range; a NaN (a float file may hold anything) becomes silence.
void FloatsToPcm16(const float* in, std::size_t n, int16_t* out);

}  // namespace sv
