// The notch of notched sound therapy: per ear, a deep band-stop centred on that ear's
// tinnitus frequency, applied to the sum of the noises, the nature sound and the music.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace sv {

inline constexpr double kNotchSampleRate = 44100.0;
// The block the buffers are made for before the first one comes (the mixer's).
inline constexpr int kNotchBlockFrames = 8192;

// One band-stop as second-order sections (a0 = 1), designed for the band [low, high] in Hz.
inline constexpr std::size_t kNotchSections = 8;
struct NotchDesign {
  struct Section {
    double b0, b1, b2, a1, a2;
  };
  std::array<Section, kNotchSections> sections{};
  double low = 0, high = 0;  // the band after clamping to what the sample rate allows
};

// An elliptic band-stop (liquid-dsp's design) whose stop band covers centre * 2^(+-octaves/2)
// at least 60 dB deep and whose pass band (within 0.1 dB from 400 Hz up; within 1 dB below,
// where single precision shows) begins no more than 1/6 octave outside it. Edges are clamped to 20 Hz ... 0.45 * rate;
// a band squeezed at the top keeps at least an eighth of an octave. The prototype's cutoff comes in closed form, so a
// design costs one or two runs of liquid's design (some microseconds) and never allocates.
NotchDesign DesignNotch(double centre, double octaves);
// The design's gain in dB at `hz`.
double NotchResponseDb(const NotchDesign& d, double hz);

// One ear's running filter: the design and its section states.
class NotchFilter {
 public:
  NotchFilter() = default;
  NotchFilter(float centre, float octaves);
  bool designedFor(float centre, float octaves) const { return m_centre == centre && m_octaves == octaves; }
  // Filters n samples taken every `stride` values of `in` into `out` (contiguous).
  void process(const float* in, int stride, double* out, int n);
  const NotchDesign& design() const { return m_design; }

  // How many samples of the sound before it this design needs to start without a transient when
  // it is cross-faded in over `most` samples: what a cold start leaves stays 90 dB under the
  // sound (at most `most`).
  int warmUpFrames(int most) const;

  // One filter's run over a stretch of samples.
  struct Job {
    NotchFilter* filter;
    const float* in;
    int stride;
    double* out;
  };
  // Runs the jobs (distinct filters, at most four) over n samples each, in pairs side by side
  // and the pairs in one loop: their chains of sections overlap in the processor. Each job's
  // output is what process() makes.
  static void run(const Job* jobs, int count, int n);

 private:
  NotchDesign m_design;
  std::array<std::array<double, 2>, kNotchSections> m_z{};  // transposed direct form II states
  float m_centre = 0, m_octaves = 0;
};

// Both ears' notches as the mixer keeps them from block to block. Every change (on, off, a
// new frequency or width) is cross-faded over one block; a new design is first run over the
// end of the previous block, as much of it as the design needs, so it starts without a
// transient.
class NotchState {
 public:
  // Its buffers are made here for blocks of up to `frames` (a longer block makes them anew).
  explicit NotchState(int frames = kNotchBlockFrames);
  // True while a notch filters or fades out: the mixer then keeps the sources apart.
  bool engaged() const { return m_ears[0].active || m_ears[1].active; }
  // Filters one stereo block of interleaved sources in place.
  void apply(float* block, int frames, bool on, float centreL, float centreR, float octaves);
  void reset();

 private:
  // What an ear's block fades from and to.
  enum class Fade { None, Plain, Previous, Current };
  struct Ear {
    bool active = false;
    bool warm = false;  // its part of m_lastIn holds the previous block
    NotchFilter now, before;
  };
  std::array<Ear, 2> m_ears;
  void size(int frames);
  // Scratch blocks, made with the state and kept: no block allocates. Each ear's filtered
  // block, its previous design's block while a change fades, and the warm-ups' output, which
  // is not used.
  std::array<std::vector<double>, 2> m_wet, m_previous, m_discard;
  std::vector<double> m_ramp;   // RaisedCosine over a block
  std::vector<float> m_lastIn;  // each ear's previous block's input (left, then right), to warm a new design
};

}  // namespace sv
