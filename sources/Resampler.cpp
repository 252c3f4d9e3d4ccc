#include "sources/Resampler.h"

#include <samplerate.h>

namespace sv {

struct StereoResampler::State {
  SRC_STATE* src = nullptr;
};

std::unique_ptr<StereoResampler> StereoResampler::Make(int fromRate, int toRate) {
  if (fromRate <= 0 || toRate <= 0) return nullptr;
  const double ratio = static_cast<double>(toRate) / fromRate;
  if (src_is_valid_ratio(ratio) == 0) return nullptr;
  int error = 0;
  // Medium quality: 121 dB of stop-band rejection and a pass band to 90 % of the lower
  // Nyquist frequency (19.8 kHz at 44100 Hz), fast enough to run far ahead of real time.
  SRC_STATE* src = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error);
  if (!src) return nullptr;
  std::unique_ptr<StereoResampler> r(new StereoResampler);
  r->m_state = new State{src};
  r->m_ratio = ratio;
  return r;
}

StereoResampler::~StereoResampler() {
  if (m_state) src_delete(m_state->src);
  delete m_state;
}

bool StereoResampler::process(const float* in, long frames, bool last, std::vector<float>& out) {
  SRC_DATA d{};
  d.data_in = in;
  d.input_frames = frames;
  d.src_ratio = m_ratio;
  d.end_of_input = last ? 1 : 0;
  // Room for this call's share and the converter's held-back tail; called again until the
  // input is used up (and, at the end, until nothing more comes out).
  for (;;) {
    const long room = static_cast<long>(static_cast<double>(d.input_frames) * m_ratio) + 4096;
    const std::size_t at = out.size();
    out.resize(at + 2 * static_cast<std::size_t>(room));
    d.data_out = out.data() + at;
    d.output_frames = room;
    if (src_process(m_state->src, &d) != 0) {
      out.resize(at);
      return false;
    }
    out.resize(at + 2 * static_cast<std::size_t>(d.output_frames_gen));
    d.data_in += 2 * d.input_frames_used;
    d.input_frames -= d.input_frames_used;
    if (d.input_frames > 0) continue;
    if (!last || d.output_frames_gen == 0) return true;
  }
}

}  // namespace sv
