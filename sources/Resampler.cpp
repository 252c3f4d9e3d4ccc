#include "sources/Resampler.h"

#include <soxr.h>

namespace sv {

struct StereoResampler::State {
  soxr_t soxr = nullptr;
};

std::unique_ptr<StereoResampler> StereoResampler::Make(int fromRate, int toRate) {
  if (fromRate <= 0 || toRate <= 0 || fromRate > 16 * toRate || toRate > 16 * fromRate) return nullptr;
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
  r->m_ratio = static_cast<double>(toRate) / fromRate;
  return r;
}

StereoResampler::~StereoResampler() {
  if (m_state) soxr_delete(m_state->soxr);
  delete m_state;
}

bool StereoResampler::process(const float* in, long frames, bool last, std::vector<float>& out) {
  // One call: `n` frames in (none, with a null input, to have the converter's tail out).
  auto step = [&](const float* input, std::size_t n, std::size_t& used, std::size_t& made) {
    const std::size_t room = static_cast<std::size_t>(static_cast<double>(n) * m_ratio) + 4096;
    const std::size_t at = out.size();
    out.resize(at + 2 * room);
    const soxr_error_t error = soxr_process(m_state->soxr, input, n, &used, out.data() + at, room, &made);
    out.resize(at + 2 * made);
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
