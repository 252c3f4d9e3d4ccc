// The notch, measured: white noise rendered through the mixer with the notch on and off,
// compared by Welch spectra; its off state leaves every sample as it was.
#include "engine/Notch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <random>

#include "engine/Mixer.h"

namespace sv {
namespace {

constexpr double kRate = 44100.0;
constexpr int kFft = 65536;  // 0.67 Hz per bin: the steep edges span several bins

// An in-place radix-2 FFT, written for the test (the filter is designed elsewhere).
void Fft(std::vector<std::complex<double>>& x) {
  const std::size_t n = x.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto a = x[i + k], b = x[i + k + len / 2] * wk;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
      }
    }
  }
}

// Welch's power spectrum: Hann windows of kFft samples, half overlapping, averaged.
std::vector<double> Welch(const std::vector<double>& x) {
  std::vector<double> psd(kFft / 2 + 1, 0.0);
  int segments = 0;
  for (std::size_t start = 0; start + kFft <= x.size(); start += kFft / 2, ++segments) {
    std::vector<std::complex<double>> seg(kFft);
    for (int k = 0; k < kFft; ++k) seg[k] = x[start + k] * (0.5 - 0.5 * std::cos(2 * M_PI * k / kFft));
    Fft(seg);
    for (int k = 0; k <= kFft / 2; ++k) psd[k] += std::norm(seg[k]);
  }
  for (double& p : psd) p /= segments;
  return psd;
}

double BinHz(int k) { return k * kRate / kFft; }

struct Mix {
  TEinstellung e;
  CosTable table{};
  TToneGenerator tone;
  std::unique_ptr<SoundSlots> slots = std::make_unique<SoundSlots>();
  MixerState state;
  // White noise (or, `smooth`, two low tones and a strong 2 kHz tone) in noise slot 5 at
  // level 0.25 on both ears; the tinnitus tone silent.
  explicit Mix(bool smooth = false) {
    EinstellungVorgaben(e);
    e.FreqFaktorL = e.FreqFaktorR = 1;
    BuildCosTable(table);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> white(-12000, 12000);
    SoundSlot& s = slots->noise[5];
    s.frames = 441000;  // 10 s: the low tones join seamlessly at the loop
    s.samples.resize(2 * static_cast<std::size_t>(s.frames));
    for (std::size_t k = 0; k < s.samples.size(); ++k) {
      const double t = static_cast<double>(k / 2) / kRate;
      s.samples[k] =
          static_cast<int16_t>(smooth ? 4000 * (std::sin(2 * M_PI * 200 * t) + std::sin(2 * M_PI * 310 * t)) +
                                            20000 * std::sin(2 * M_PI * 2000 * t)
                                      : white(rng));
    }
    e.GeraeuschVol[5] = {0.25f, 0.25f};
    e.GeraeuschEin[5] = {1, 1};
    tone.DeriveFromSetting(e);
  }
  // `seconds` of the mix before conversion, one channel each.
  std::array<std::vector<double>, 2> render(double seconds) {
    std::array<std::vector<double>, 2> out;
    MixInputs in{e, tone, table, *slots, state};
    const int blocks = static_cast<int>(seconds * kRate / kBlockFrames) + 1;
    for (int b = 0; b < blocks; ++b) {
      MixBlock block;
      RenderSources(block, ToneMode::Live, in);
      for (int k = 0; k < kBlockFrames; ++k) {
        out[0].push_back(block[2 * k]);
        out[1].push_back(block[2 * k + 1]);
      }
    }
    return out;
  }
};

double Db(double ratio) { return 10 * std::log10(ratio); }

// Inside each ear's band every bin at least 40 dB down; beyond 1/6 octave from its edges
// within 1 dB of the unnotched sound; each ear its own band.
void ExpectNotched(const std::vector<double>& off, const std::vector<double>& on, double low, double high,
                   const std::string& what) {
  const double outerLow = low * std::exp2(-1.0 / 6), outerHigh = high * std::exp2(1.0 / 6);
  double deepest = 0, shallowest = -1000, worstOutside = 0;
  for (int k = 1; k < kFft / 2; ++k) {
    const double f = BinHz(k), d = Db(on[k] / off[k]);
    if (f >= low && f <= high) {
      shallowest = std::max(shallowest, d);
      deepest = std::min(deepest, d);
    } else if ((f < outerLow && f > 30) || (f > outerHigh && f < 0.45 * kRate)) {
      worstOutside = std::max(worstOutside, std::fabs(d));
    }
  }
  EXPECT_LE(shallowest, -40.0) << what << ": the band's shallowest bin";
  EXPECT_LE(worstOutside, 1.0) << what << ": outside the band";
}

TEST(Notch, ThirtySecondsOfWhiteNoiseHaveAHoleAtEachEarsFrequency) {
  Mix off;
  off.e.TinnFreqL = 3000.0f;
  off.e.TinnFreqR = 6000.0f;
  const auto plain = off.render(30);
  Mix on;
  on.e.TinnFreqL = 3000.0f;
  on.e.TinnFreqR = 6000.0f;
  on.e.KerbModus = 1;
  on.e.KerbBreite = 1.0f;
  const auto notched = on.render(30);
  // One octave around f: f / sqrt(2) ... f * sqrt(2). The first second (the notch fading in
  // over its first block) is left out.
  for (auto* r : {&plain, &notched})
    for (auto& ch : *const_cast<std::array<std::vector<double>, 2>*>(r)) ch.erase(ch.begin(), ch.begin() + 44100);
  ExpectNotched(Welch(plain[0]), Welch(notched[0]), 3000 / M_SQRT2, 3000 * M_SQRT2, "left, 3000 Hz");
  ExpectNotched(Welch(plain[1]), Welch(notched[1]), 6000 / M_SQRT2, 6000 * M_SQRT2, "right, 6000 Hz");
}

// The tone at the notch's own frequency keeps its level: it is added after the notch.
TEST(Notch, TheToneAtTheSameFrequencyKeepsItsLevel) {
  auto toneBin = [](const std::vector<double>& psd) {
    const int k = static_cast<int>(std::lround(3000 * 6.28318 / (2 * M_PI) / (kRate / kFft)));
    return psd[k - 1] + psd[k] + psd[k + 1];
  };
  Mix toneOnly;
  toneOnly.e.TinnFreqL = 3000.0f;
  toneOnly.e.TinnFreqVolL = 0.5f;
  toneOnly.e.GeraeuschEin[5] = {0, 0};
  toneOnly.tone.DeriveFromSetting(toneOnly.e);
  Mix both;
  both.e.TinnFreqL = 3000.0f;
  both.e.TinnFreqVolL = 0.5f;
  both.e.KerbModus = 1;
  both.tone.DeriveFromSetting(both.e);
  const double alone = toneBin(Welch(toneOnly.render(5)[0])), withNoise = toneBin(Welch(both.render(5)[0]));
  EXPECT_NEAR(Db(withNoise / alone), 0.0, 0.1);
}

// The widths and frequencies a user can choose, down to the lowest tinnitus and up to where
// the top edge passes what the sample rate allows (clamped there).
TEST(Notch, DesignsForEveryWidthAndTheFrequencyRange) {
  std::mt19937 rng(3);
  std::normal_distribution<double> white(0, 3000);
  std::vector<float> noise(11 * 44100);
  for (float& v : noise) v = static_cast<float>(white(rng));
  const std::vector<double> plain(noise.begin() + 44100, noise.end());
  const auto before = Welch(plain);
  for (const double f : {250.0, 1000.0, 8000.0, 16000.0})
    for (const float w : {0.25f, 0.5f, 1.0f}) {
      NotchFilter filter(static_cast<float>(f), w);
      std::vector<double> out(noise.size());
      filter.process(noise.data(), 1, out.data(), static_cast<int>(noise.size()));
      out.erase(out.begin(), out.begin() + 44100);  // the filter's start from rest
      const double low = f * std::exp2(-w / 2.0), high = std::min(f * std::exp2(w / 2.0), 0.45 * kRate);
      EXPECT_DOUBLE_EQ(filter.design().high, high);
      for (const auto& s : filter.design().sections) {
        // Stable: both poles of every section inside the unit circle.
        const std::complex<double> d = std::sqrt(std::complex<double>(s.a1 * s.a1 - 4 * s.a2));
        EXPECT_LT(std::abs((-s.a1 + d) / 2.0), 1.0);
        EXPECT_LT(std::abs((-s.a1 - d) / 2.0), 1.0);
      }
      ExpectNotched(before, Welch(out), low, high, std::to_string(f) + " Hz, " + std::to_string(w) + " octave");
    }
}

// Every centre from 20 Hz to the top (1/80-octave steps) and every width: both nominal edges at
// least 60 dB down, and 1/6 octave outside them (where that is not squeezed by the top) within
// 1 dB of unity: 0.1 dB from 400 Hz up; below, the single-precision coefficients of so low a
// band add some tenths. The response is taken here from the sections' own formula.
TEST(Notch, EveryCentreAndWidthReachesItsDepthAtBothEdges) {
  auto gainDb = [](const NotchDesign& d, double hz) {
    const std::complex<double> z = std::polar(1.0, 2 * M_PI * hz / kRate);
    std::complex<double> h = 1.0;
    for (const auto& s : d.sections) h *= (s.b0 * z * z + s.b1 * z + s.b2) / (z * z + s.a1 * z + s.a2);
    return 20 * std::log10(std::abs(h));
  };
  double shallowestEdge = -1000, worstOutside = 0, worstOutsideAbove400 = 0;
  for (const double w : {0.25, 0.5, 0.75, 1.0})
    for (double f = 20; f < 0.45 * kRate; f *= std::exp2(1.0 / 80)) {
      const NotchDesign d = DesignNotch(f, w);
      shallowestEdge = std::max({shallowestEdge, gainDb(d, d.low), gainDb(d, d.high)});
      const double below = d.low * std::exp2(-1.0 / 6), above = d.high * std::exp2(1.0 / 6);
      if (below > 30 && above < 0.4 * kRate)
        for (const double hz : {below, above}) {
          worstOutside = std::max(worstOutside, std::fabs(gainDb(d, hz)));
          if (f >= 400) worstOutsideAbove400 = std::max(worstOutsideAbove400, std::fabs(gainDb(d, hz)));
        }
    }
  EXPECT_LE(shallowestEdge, -60.0);
  EXPECT_LE(worstOutside, 1.0);
  EXPECT_LE(worstOutsideAbove400, 0.1);
}

// Absurd frequencies from a setting file still give a stable, finite filter.
TEST(Notch, AbsurdFrequenciesClampAndStayStable) {
  for (const float f : {0.0f, -5.0f, NAN, 1e9f, 22000.0f}) {
    NotchFilter filter(f, 1.0f);
    std::vector<float> in(44100, 0.0f);
    in[0] = 10000.0f;
    std::vector<double> out(in.size());
    filter.process(in.data(), 1, out.data(), static_cast<int>(in.size()));
    EXPECT_TRUE(std::isfinite(out.back())) << f;
    EXPECT_LT(std::fabs(out.back()), 1.0) << f << ": the impulse response dies away";
    EXPECT_LT(filter.design().low, filter.design().high) << f;
  }
}

// Off (0, or any value but 1) every sample is what it always was; after silence the filter
// holds no denormal residue (its output is exactly 0).
TEST(Notch, OffLeavesEverySampleAndSilenceFlushesTheState) {
  for (const int32_t mode : {0, 2, -1}) {
    Mix a, b;
    b.e.KerbModus = mode;
    b.e.KerbBreite = 0.5f;
    const auto x = a.render(1), y = b.render(1);
    EXPECT_EQ(x, y) << mode;
  }
  Mix m;
  m.e.KerbModus = 1;
  m.e.TinnFreqL = m.e.TinnFreqR = 250.0f;
  m.render(1);
  m.e.GeraeuschEin[5] = {0, 0};
  const auto quiet = m.render(12);
  EXPECT_EQ(quiet[0].back(), 0.0);
  EXPECT_EQ(quiet[1].back(), 0.0);
}

// The tone swept by its knob every block with the notch following across a strong 2 kHz
// tone in the sources, the notch switched off and on again while that tone is in its band:
// no jump between samples larger than the same sweep makes without the notch. (Cut or
// restored at once, the 2 kHz tone would jump by up to its whole amplitude.)
TEST(Notch, SweepsAndSwitchingAreClickFree) {
  auto largestJump = [](Mix& m, bool notch) {
    m.e.KerbModus = notch ? 1 : 0;
    m.e.TinnFreqVolL = 0.05f;
    double jump = 0, prev = 0;
    MixInputs in{m.e, m.tone, m.table, *m.slots, m.state};
    for (int b = 0; b < 60; ++b) {
      m.e.TinnFreqL = static_cast<float>(500 * std::pow(1.05, b));  // 500 Hz up to about 9 kHz
      m.tone.DeriveFromSetting(m.e);
      if (notch) m.e.KerbModus = b == 28 ? 0 : 1;  // off and on again around 1960 Hz
      MixBlock block;
      RenderSources(block, ToneMode::Live, in);
      for (int k = 0; k < kBlockFrames; ++k) {
        jump = std::max(jump, std::fabs(block[2 * k] - prev));
        prev = block[2 * k];
      }
    }
    return jump;
  };
  Mix plain(true), notched(true);
  const double without = largestJump(plain, false), with = largestJump(notched, true);
  EXPECT_LE(with, without * 1.02 + 2);
}

// Switching off fades from what the current filter makes to the plain sound: the off block
// is (1 - t) * notched + t * plain with the raised cosine t, the notched values coming from a
// twin that stays on. Once with the notch moved before (its previous design must not return).
TEST(Notch, SwitchingOffFadesFromTheCurrentFilterToThePlainSound) {
  for (const bool moved : {false, true}) {
    NotchState off, twin;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> white(-8000.0f, 8000.0f);
    std::vector<float> in(2 * kBlockFrames);
    for (int b = 0; b <= 12; ++b) {
      for (float& v : in) v = white(rng);
      std::vector<float> a = in, t = in;
      const float centre = moved && b >= 6 ? 2500.0f : 4000.0f;
      off.apply(a.data(), kBlockFrames, b < 12, centre, 1000.0f, 0.5f);
      twin.apply(t.data(), kBlockFrames, true, centre, 1000.0f, 0.5f);
      if (b < 12) continue;
      double worst = 0;
      for (int k = 0; k < 2 * kBlockFrames; ++k) {
        const double r = 0.5 - 0.5 * std::cos(M_PI * (k / 2 + 0.5) / kBlockFrames);
        worst = std::max(worst, std::fabs(a[k] - ((1 - r) * t[k] + r * in[k])));
      }
      EXPECT_LT(worst, 0.05) << (moved ? "moved" : "still");
    }
    EXPECT_FALSE(off.engaged());
  }
}

// A frequency that is no number leaves that ear's sound untouched (no filter designed for it
// block after block), while the other ear is notched.
TEST(Notch, ANonFiniteFrequencyLeavesThatEarUnnotched) {
  for (const float bad : {NAN, INFINITY, -INFINITY}) {
    NotchState state;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> white(-8000.0f, 8000.0f);
    std::vector<float> in(2 * kBlockFrames), out;
    bool leftPlain = true, rightChanged = false;
    for (int b = 0; b < 4; ++b) {
      for (float& v : in) v = white(rng);
      out = in;
      state.apply(out.data(), kBlockFrames, true, bad, 3000.0f, 1.0f);
      for (int k = 0; k < kBlockFrames; ++k) {
        leftPlain = leftPlain && out[2 * k] == in[2 * k];
        rightChanged = rightChanged || out[2 * k + 1] != in[2 * k + 1];
      }
    }
    EXPECT_TRUE(leftPlain) << bad;
    EXPECT_TRUE(rightChanged) << bad;
  }
}

TEST(Notch, TheRecordsWidthReadsAsUsed) {
  struct Case {
    int32_t mode;
    float width;
    bool on;
    float octaves;
  };
  const Case cases[] = {{0, 0.0f, false, 1.0f}, {1, 0.0f, true, 1.0f},   {1, 0.25f, true, 0.25f}, {1, 0.5f, true, 0.5f},
                        {1, 1.0f, true, 1.0f},  {1, 0.2f, true, 1.0f},   {1, 1.5f, true, 1.0f},   {1, NAN, true, 1.0f},
                        {2, 0.5f, false, 0.5f}, {-1, -0.5f, false, 1.0f}};
  for (const Case& c : cases) {
    TEinstellung e;
    e.KerbModus = c.mode;
    e.KerbBreite = c.width;
    EXPECT_EQ(e.kerbAn(), c.on) << c.mode;
    EXPECT_EQ(e.kerbBreiteOktaven(), c.octaves) << c.width;
  }
}

}  // namespace
}  // namespace sv
