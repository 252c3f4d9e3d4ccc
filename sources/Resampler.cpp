#include "sources/Resampler.h"

#include <soxr.h>

namespace sv {

struct StereoResampler::State {
  soxr_t soxr = nullptr;
};

bool StereoResampler::Supports(int fromRate, int toRate) {
  return fromRate > 0 && toRate > 0 && fromRate <= 16 * toRate && toRate <= 16 * fromRate;
}

std::unique_ptr<StereoResampler> StereoResampler::Make(int fromRate, int toRate) {
  if (!Supports(fromRate, toRate)) return nullptr;
  // High quality: 20-bit precision (about 120 dB of rejection), linear phase, a pass band
  // to 91 % of the lower Nyquist frequency (20 kHz at 44100 Hz); several hundred times
  // faster than real time.
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  soxr_error_t error = nullptr;
  soxr_t soxr = soxr_create(fromRate, toRate, 2, &error, &io, &quality, nullptr);
  if (!soxr || error) return nullptr;
  std::unique_ptr<StereoResampler> r(new StereoResampler);
  r->m_state = new State{soxr};
  return r;
}

StereoResampler::~StereoResampler() {
  if (m_state) soxr_delete(m_state->soxr);
  delete m_state;
}

bool StereoResampler::process(const float* in, long frames, bool last, std::vector<float>& out) {
  // One call: `n` frames in (none, with a null input, to have the converter's tail out). The
  // converter writes into a block of fixed size, made once; `out` grows only by what it made.
  constexpr std::size_t kRoom = 8192;
  m_block.resize(2 * kRoom);
  auto step = [&](const float* input, std::size_t n, std::size_t& used, std::size_t& made) {
    const soxr_error_t error = soxr_process(m_state->soxr, input, n, &used, m_block.data(), kRoom, &made);
    out.insert(out.end(), m_block.begin(), m_block.begin() + static_cast<std::ptrdiff_t>(2 * made));
    return error == nullptr;
  };
  std::size_t left = frames > 0 ? static_cast<std::size_t>(frames) : 0;
  while (left > 0) {
    std::size_t used = 0, made = 0;
    if (!step(in, left, used, made) || (used == 0 && made == 0)) return false;
    in += 2 * used;
    left -= used;
  }
  for (std::size_t made = 1; last && made > 0;) {
    std::size_t used = 0;
    made = 0;
    if (!step(nullptr, 0, used, made)) return false;
  }
  return true;
}

}  // namespace sv
