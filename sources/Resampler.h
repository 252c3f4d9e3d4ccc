// A streaming sample-rate converter for interleaved stereo, on libsoxr: the decoder brings
// other rates to the slots' 44100 Hz with it, and the Opus export brings the mix to the
// 48000 Hz Opus runs at.
#pragma once

#include <memory>
#include <vector>

namespace sv {

class StereoResampler {
 public:
  // Whether Make takes these rates: both positive, at most 16 times apart.
  static bool Supports(int fromRate, int toRate);
  // nullptr for rates it does not support or when the converter cannot be had.
  static std::unique_ptr<StereoResampler> Make(int fromRate, int toRate);
  ~StereoResampler();
  StereoResampler(const StereoResampler&) = delete;
  StereoResampler& operator=(const StereoResampler&) = delete;

  // Converts `frames` frames of `in` and appends what comes out to `out`; `last` flushes the
  // converter's tail (the output is time-aligned with the input, so in all it holds about
  // frames * toRate / fromRate frames). False on a converter error.
  bool process(const float* in, long frames, bool last, std::vector<float>& out);

 private:
  StereoResampler() = default;
  struct State;
  State* m_state = nullptr;
  std::vector<float> m_block;  // what one call of the converter makes
};

}  // namespace sv
