// The bedtime starter's nature scene, measured: a sleeper should meet no event that rises out of
// the scene's bed. In each octave band from 63 Hz to 8 kHz, the level of every half second of the
// scene (the library's recording as a loop, and two of its ever-new takes) stays within 6 dB of
// the band's median, the bed. The summer rain, the scene the starter had before, is measured the
// same way to show what the figure catches: its low rumbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sounds/Dsp.h"
#include "sounds/Takes.h"
#include "sources/SoundLibrary.h"
#include "tests/support/TestSupport.h"
#include "userdata/Starters.h"

namespace sv {
namespace {

constexpr double kBands[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};

struct Rise {
  double db = 0, band = 0;
};

// The largest rise of a half second over its band's median, of interleaved stereo played as a loop
// (both channels summed). Each band: two band-passes of an octave's width (Q 1.414), warmed up on
// the loop's last two seconds.
Rise LargestRise(const std::vector<int16_t>& stereo) {
  const std::size_t frames = stereo.size() / 2, window = 22050;
  Rise largest;
  for (const double band : kBands) {
    auto a = gen::Biquad::bandpass(band, 1.414), b = gen::Biquad::bandpass(band, 1.414);
    auto mono = [&](std::size_t i) { return (stereo[2 * i] + stereo[2 * i + 1]) * 0.5; };
    for (std::size_t i = frames - 2 * 44100; i < frames; ++i) b(a(mono(i)));
    std::vector<double> levels;
    double sum = 0;
    for (std::size_t i = 0; i < frames; ++i) {
      const double y = b(a(mono(i)));
      sum += y * y;
      if ((i + 1) % window == 0) {
        levels.push_back(10 * std::log10(sum / window + 1e-9));
        sum = 0;
      }
    }
    std::sort(levels.begin(), levels.end());
    const double rise = levels.back() - levels[levels.size() / 2];
    if (rise > largest.db) largest = {rise, band};
  }
  return largest;
}

std::vector<int16_t> LibraryRecording(int nature) {
  LibraryFile library;
  std::vector<int16_t> samples;
  if (library.open(test::BinDir() + "/sv.dll") != LibraryFile::Open::Ok) return samples;
  if (!library.ReadEntry(library.header().n0 + nature, samples)) samples.clear();
  return samples;
}

TEST(BedtimeScene, ItsEventsStayWithinSixDecibelsOfItsBedInEveryBand) {
  TEinstellung current;
  EinstellungVorgaben(current);
  const TEinstellung night = StarterSetting(Starter::Einschlafen, current);
  ASSERT_EQ(night.NaturklangEinL, 1);
  const int scene = night.NaturklangNr;
  std::vector<std::pair<std::string, std::vector<int16_t>>> sounds;
  if (auto recording = LibraryRecording(scene); !recording.empty())
    sounds.emplace_back("the library's recording", std::move(recording));
  for (uint32_t number : {1u, 2u}) {
    const auto take = MakeTake(100 + scene, number, 0);
    ASSERT_NE(take, nullptr);
    sounds.emplace_back("take " + std::to_string(number), take->samples);
  }
  for (const auto& [what, samples] : sounds) {
    const Rise rise = LargestRise(samples);
    EXPECT_LE(rise.db, 6.0) << what << " at " << rise.band << " Hz";
    std::printf("nature %d, %s: at most %.1f dB over its bed (%.0f Hz band)\n", scene, what.c_str(), rise.db,
                rise.band);
  }
  // What the sleeper heard before: the summer rain's rumbles, far out of its bed at 125 Hz and below.
  const auto rain = MakeTake(100 + 3, 1, 0);
  ASSERT_NE(rain, nullptr);
  const Rise rainRise = LargestRise(rain->samples);
  EXPECT_GT(rainRise.db, 10.0);
  EXPECT_LE(rainRise.band, 125.0);
  std::printf("summer rain, take 1: %.1f dB over its bed (%.0f Hz band)\n", rainRise.db, rainRise.band);
}

}  // namespace
}  // namespace sv
