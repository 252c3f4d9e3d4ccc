// Six minutes of each nature scene and three of each noise (ten takes and more; the bees' take
// costs five seconds), rendered as an export renders them: with "Immer neu" nothing repeats and
// nothing else changes; without it, the loop plays as it always has. Every figure is measured on
// the rendered sound, here, not taken from the code that made it.

// liquid's complex type is std::complex when <complex> comes first.
#include <complex>
// clang-format off
#include <liquid/liquid.h>
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>

#include "engine/Mixer.h"
#include "sounds/Master.h"
#include "sounds/Scenes.h"
#include "sounds/Takes.h"

namespace sv {
namespace {

// How long each is rendered.
double SecondsOf(int source) { return source < kNoiseCount ? 180 : 360; }

struct Render {
  std::vector<float> left, right;
};

const gen::SceneModel& ModelOf(int source) {
  return source < kNoiseCount ? gen::NoiseModels()[static_cast<std::size_t>(source)]
                              : gen::NatureModels()[static_cast<std::size_t>(source - kNoiseCount)];
}

// The source alone at level 0.5 on both ears, its recording the library's (the model's own seed,
// mastered as the library is), rendered as the export does.
Render RenderSource(int source, const std::vector<int16_t>& recording, bool everNew) {
  TEinstellung e;
  EinstellungVorgaben(e);
  e.ImmerNeu = everNew ? 1 : 0;
  auto slots = std::make_unique<SoundSlots>();
  SoundSlot& slot = source < kNoiseCount ? slots->noise[static_cast<std::size_t>(source)] : slots->nature;
  slot.samples = recording;
  slot.frames = static_cast<int32_t>(recording.size() / 2);
  if (source < kNoiseCount) {
    e.GeraeuschEin[static_cast<std::size_t>(source)] = {1, 1};
    e.GeraeuschVol[static_cast<std::size_t>(source)] = {0.5f, 0.5f};
  } else {
    e.NaturklangNr = source - kNoiseCount;
    e.NaturklangEinL = e.NaturklangEinR = 1;
    e.NaturklangVolL = e.NaturklangVolR = 0.5f;
  }
  auto table = std::make_unique<CosTable>();
  BuildCosTable(*table);
  TToneGenerator tone;
  tone.DeriveFromSetting(e);
  TakesAtOnce takes;
  EverNew ever(takes);
  ever.allocate();
  MixerState state;
  state.everNew = &ever;
  const MixInputs in{e, tone, *table, *slots, state};
  Render r;
  const long blocks = static_cast<long>(SecondsOf(source) * 44100 / kBlockFrames);
  auto block = std::make_unique<MixBlock>();
  for (long b = 0; b < blocks; ++b) {
    RenderSources(*block, ToneMode::Export, in);
    for (int k = 0; k < kBlockValues; k += 2) {
      r.left.push_back((*block)[static_cast<std::size_t>(k)]);
      r.right.push_back((*block)[static_cast<std::size_t>(k) + 1]);
    }
  }
  return r;
}

// Both ears summed and brought down to 11025 Hz (four frames averaged): enough to find a
// stretch again, and a quarter of the work.
std::vector<float> Mono4(const Render& r) {
  std::vector<float> m(r.left.size() / 4);
  for (std::size_t k = 0; k < m.size(); ++k)
    for (std::size_t j = 0; j < 4; ++j) m[k] += r.left[4 * k + j] + r.right[4 * k + j];
  return m;
}

// The largest normalised cross-correlation of a two-second stretch of `x` (from `at`) with every
// other place of `x` at least a second away from it, through liquid-dsp's FFT. With `period`, the
// places a loop of that length repeats the stretch at are left out too.
double LargestMatch(const std::vector<float>& x, std::size_t at, std::size_t period = 0) {
  const std::size_t len = 2 * 11025;
  std::size_t n = 1;
  while (n < x.size() + len) n *= 2;
  std::vector<std::complex<float>> a(n), b(n), fa(n), fb(n);
  for (std::size_t k = 0; k < x.size(); ++k) a[k] = x[k];
  double stretch = 0;
  for (std::size_t k = 0; k < len; ++k) {
    b[k] = x[at + k];
    stretch += static_cast<double>(x[at + k]) * x[at + k];
  }
  auto run = [n](std::vector<std::complex<float>>& in, std::vector<std::complex<float>>& out, int dir) {
    fftplan p = fft_create_plan(static_cast<unsigned>(n), in.data(), out.data(), dir, 0);
    fft_execute(p);
    fft_destroy_plan(p);
  };
  run(a, fa, LIQUID_FFT_FORWARD);
  run(b, fb, LIQUID_FFT_FORWARD);
  for (std::size_t k = 0; k < n; ++k) fa[k] *= std::conj(fb[k]);
  run(fa, a, LIQUID_FFT_BACKWARD);                // a[lag] = n * sum x[lag + k] * stretch[k]
  std::vector<double> energy(x.size() + 1, 0.0);  // running sums of x^2 for each window's energy
  for (std::size_t k = 0; k < x.size(); ++k) energy[k + 1] = energy[k] + static_cast<double>(x[k]) * x[k];
  double best = 0;
  for (std::size_t lag = 0; lag + len <= x.size(); ++lag) {
    if (lag + 11025 > at && lag < at + 11025) continue;
    if (period > 0) {
      const std::size_t off = (lag + period * 100 - at) % period;
      if (off < 11025 || off + 11025 > period) continue;
    }
    const double window = energy[lag + len] - energy[lag];
    if (window <= 0 || stretch <= 0) continue;
    best = std::max(best, static_cast<double>(a[lag].real()) / static_cast<double>(n) / std::sqrt(window * stretch));
  }
  return best;
}

// The RMS level in dB of each `frames` of both ears.
std::vector<double> Levels(const Render& r, std::size_t frames) {
  std::vector<double> out;
  for (std::size_t s = 0; s + frames <= r.left.size(); s += frames) {
    double sum = 1e-9;
    for (std::size_t k = s; k < s + frames; ++k)
      sum += static_cast<double>(r.left[k]) * r.left[k] + static_cast<double>(r.right[k]) * r.right[k];
    out.push_back(10 * std::log10(sum / (2.0 * static_cast<double>(frames))));
  }
  return out;
}

// The largest autocorrelation of the 100 ms loudness envelope (its mean removed) at lags from
// 20 s to 3 minutes (to half the render at most): near 1 when the envelope comes back with a period.
// With `loopFrames`, the lags within a second of the loop's repeats are left out.
double EnvelopePeriodicity(const Render& r, std::size_t loopFrames = 0) {
  std::vector<double> env = Levels(r, 4410);
  const double mean = std::accumulate(env.begin(), env.end(), 0.0) / static_cast<double>(env.size());
  for (double& v : env) v -= mean;
  double best = 0;
  for (std::size_t lag = 200; lag <= std::min<std::size_t>(1800, env.size() / 2); ++lag) {
    if (loopFrames > 0) {
      const std::size_t off = (lag * 4410) % loopFrames;
      if (off < 44100 || off + 44100 > loopFrames) continue;
    }
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t k = 0; k + lag < env.size(); ++k) {
      xy += env[k] * env[k + lag];
      xx += env[k] * env[k];
      yy += env[k + lag] * env[k + lag];
    }
    best = std::max(best, xy / std::sqrt(xx * yy));
  }
  return best;
}

// The levels in dB of the third-octave bands from 100 Hz to 10 kHz of both ears summed: the power
// spectrum averaged over Hann windows of 8192 frames, through liquid-dsp's FFT.
std::vector<double> ThirdOctaves(const Render& r) {
  const std::size_t n = 8192;
  std::vector<std::complex<float>> in(n), out(n);
  fftplan plan = fft_create_plan(static_cast<unsigned>(n), in.data(), out.data(), LIQUID_FFT_FORWARD, 0);
  std::vector<double> power(n / 2, 0.0);
  for (std::size_t at = 0; at + n <= r.left.size(); at += n) {
    for (std::size_t k = 0; k < n; ++k) {
      const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(k) / n);
      in[k] = static_cast<float>(hann * (r.left[at + k] + r.right[at + k]));
    }
    fft_execute(plan);
    for (std::size_t k = 0; k < n / 2; ++k) power[k] += std::norm(out[k]);
  }
  fft_destroy_plan(plan);
  std::vector<double> bands;
  for (int b = 0; b <= 20; ++b) {
    const double centre = 100 * std::pow(2.0, b / 3.0);
    double sum = 1e-20;
    for (std::size_t k = 1; k < n / 2; ++k) {
      const double hz = 44100.0 * static_cast<double>(k) / n;
      if (hz >= centre * std::pow(2.0, -1 / 6.0) && hz < centre * std::pow(2.0, 1 / 6.0)) sum += power[k];
    }
    bands.push_back(10 * std::log10(sum));
  }
  return bands;
}

// How far one render's bands stray from the other's, the mean difference (the level) taken away,
// over the bands that carry the sound (within 40 dB of the strongest: a band lower than that is
// the reverb's tail or rounding and colours nothing).
double LargestBandDifference(const Render& fresh, const Render& loop) {
  const std::vector<double> a = ThirdOctaves(fresh), b = ThirdOctaves(loop);
  const double top = *std::max_element(b.begin(), b.end());
  double mean = 0;
  int counted = 0;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (b[k] > top - 40) mean += a[k] - b[k], ++counted;
  mean /= counted;
  double worst = 0;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (b[k] > top - 40) worst = std::max(worst, std::abs(a[k] - b[k] - mean));
  return worst;
}

double LargestStep(const Render& r) {
  double step = 0;
  for (const auto* ch : {&r.left, &r.right})
    for (std::size_t k = 1; k < ch->size(); ++k) step = std::max(step, std::abs(double{(*ch)[k]} - (*ch)[k - 1]));
  return step;
}

void MeanAndSpread(const std::vector<double>& v, double& mean, double& spread) {
  mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  spread = *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
}

// A hum, a whine, an engine, crickets' trills and the scenes with an insect chorus or frogs are
// alike to themselves by nature: a two-second stretch is found again in the loop's own render at
// places where the loop does not repeat it (fridge and whine 1.00, trilling cricket 1.00, truck
// 0.95, humpbacks 0.93, late summer 0.79), and a hum's beat or a trill's bouts come back on their
// own clock (the fridge beats every 2.5 s). For every sound a stretch may be found again across
// takes, and the envelope come back, as much as that, and 0.1 more.

class EverNewRender : public ::testing::TestWithParam<int> {};

TEST_P(EverNewRender, NothingRepeatsAndTheSoundStaysTheSame) {
  const int source = GetParam();
  const gen::SceneModel& model = ModelOf(source);
  const std::vector<int16_t> recording = gen::Master(model.make(model.seed), model.seed);
  const Render loop = RenderSource(source, recording, false);
  const Render fresh = RenderSource(source, recording, true);
  ASSERT_EQ(fresh.left.size(), loop.left.size());
  // The first take is the recording: the two renders agree until the first join begins.
  // A sound whose tones start in step in every take joins on their common period.
  const int scene = source < kNoiseCount ? source : 100 + source - kNoiseCount;
  const std::size_t frames = recording.size() / 2, grid = static_cast<std::size_t>(JoinGrid(scene));
  const std::size_t firstJoin = (frames - kEverNewCrossFrames) / grid * grid;
  for (std::size_t k = 0; k < firstJoin; k += 997) ASSERT_EQ(fresh.left[k], loop.left[k]) << k;

  const std::vector<float> m = Mono4(fresh), mLoop = Mono4(loop);
  double repeat = 0;
  for (double part : {0.1, 0.35, 0.6, 0.9})
    repeat = std::max(repeat, LargestMatch(m, static_cast<std::size_t>(part * SecondsOf(source) * 11025)));
  // How alike the sound is to itself by nature (a hum, a trill, a frog's croak like another): the
  // same measure on the loop's render, the places where the loop repeats itself left out.
  const std::size_t loopLength = recording.size() / 8;  // at 11025 Hz
  double natural = 0;
  for (double part : {0.1, 0.35, 0.6, 0.9})
    natural =
        std::max(natural, LargestMatch(mLoop, static_cast<std::size_t>(part * SecondsOf(source) * 11025), loopLength));
  const double period = EnvelopePeriodicity(fresh), naturalPeriod = EnvelopePeriodicity(loop, frames);
  // A scene of few, narrow events (owls, an insect chorus, a dove) shifts a band or two with the
  // seed: how far the bands of a take made alone (another seed) stray from the loop's is its
  // nature, which the fresh render may reach and 1 dB more.
  const double bands = LargestBandDifference(fresh, loop);
  const std::unique_ptr<Take> other = MakeTake(scene, 1, 0x5EED);
  Render alone;
  for (int32_t k = 0; k < other->frames; ++k) {
    alone.left.push_back(other->samples[2 * static_cast<std::size_t>(k)]);
    alone.right.push_back(other->samples[2 * static_cast<std::size_t>(k) + 1]);
  }
  const double naturalBands = LargestBandDifference(alone, loop);
  double mean = 0, spread = 0, loopMean = 0, loopSpread = 0;
  MeanAndSpread(Levels(fresh, 30 * 44100), mean, spread);
  MeanAndSpread(Levels(loop, 30 * 44100), loopMean, loopSpread);
  RecordProperty("repeat", std::to_string(repeat));
  RecordProperty("period", std::to_string(period));
  std::printf(
      "%s: repeat %.2f (by nature %.2f), envelope period %.2f (by nature %.2f), 30 s levels %.1f dB (loop %.1f), "
      "spread %.1f dB (loop %.1f), third-octave bands within %.1f dB (another take alone %.1f dB)\n",
      model.name, repeat, natural, period, naturalPeriod, mean, loopMean, spread, loopSpread, bands, naturalBands);
  // The loop finds its stretch again, exactly.
  EXPECT_GT(LargestMatch(mLoop, static_cast<std::size_t>(30 * 11025)), 0.99) << model.name;
  EXPECT_LE(repeat, std::max(0.3, natural + 0.1)) << model.name;
  EXPECT_LE(period, std::max(0.3, naturalPeriod + 0.1)) << model.name;
  EXPECT_LE(spread, loopSpread + 3.0) << model.name;
  EXPECT_LE(bands, std::max(3.0, naturalBands + 1.0)) << model.name;
  EXPECT_NEAR(mean, loopMean, 1.5) << model.name;
  EXPECT_LE(LargestStep(fresh), 1.5 * LargestStep(loop)) << model.name;
}

std::string Named(const ::testing::TestParamInfo<int>& info) {
  std::string name = ModelOf(info.param).name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(EverySound, EverNewRender, ::testing::Range(0, kNoiseCount + gen::kNatureModels), Named);

}  // namespace
}  // namespace sv
