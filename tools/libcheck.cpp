// sonaveil-libcheck: measures every item of a sound library and fails on a loop seam out of
// line with the item's own sample-to-sample changes (its second differences, which a
// click raises and a merely steep waveform does not), clipped samples, DC above -90 dBFS,
// loudness outside -23 +- 1 LUFS, a true peak above -1 dBTP, a loop below its minimum, or
// a nature scene whose loudness envelope repeats itself (repetition score above 0.5).
//   sonaveil-libcheck sv.dll
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/FileIo.h"
#include "sounds/Master.h"
#include "sources/SoundLibrary.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sonaveil-libcheck sv.dll\n");
    return 2;
  }
  sv::LibraryFile lib;
  const auto opened = lib.open(argv[1]);
  if (opened != sv::LibraryFile::Open::Ok) {
    std::fprintf(stderr, "sonaveil-libcheck: %s %s\n", argv[1],
                 opened == sv::LibraryFile::Open::CannotOpen ? "cannot be opened" : "is damaged");
    return 2;
  }
  const sv::LibraryHeader* h = &lib.header();
  std::printf("%-9s %7s %7s %9s %7s %8s %7s %7s %7s  %s\n", "item", "seconds", "LUFS", "dBTP", "clipped", "DC dBFS",
              "seam", "p99.99", "repeat", "verdict");
  int failures = 0;
  for (int k = 0; k < h->entryCount(); ++k) {
    const char* group = h->groupOf(k);
    const int index = h->indexInGroup(k);
    const bool noise = k < h->n0, nature = !noise && k < h->n0 + h->n1;
    const double minSeconds = noise ? 20 : nature ? 90 : 120;
    const long n = h->length[k];
    std::vector<int16_t> w;
    if (!lib.ReadEntry(k, w)) {
      std::printf("%s%02d cannot be read\n", group, index);
      ++failures;
      continue;
    }
    std::vector<float> l(n), r(n);
    long clipped = 0;
    double sumL = 0, sumR = 0;
    for (long i = 0; i < n; ++i) {
      l[i] = w[2 * i] / 32768.0f, r[i] = w[2 * i + 1] / 32768.0f;
      sumL += w[2 * i], sumR += w[2 * i + 1];
      for (int c = 0; c < 2; ++c)
        if (std::abs(static_cast<int>(w[2 * i + c])) >= 32767) ++clipped;
    }
    const double dc = n ? 20 * std::log10(std::max(std::fabs(sumL), std::fabs(sumR)) / n / 32768 + 1e-12) : 0;
    // The second difference across the seam against those inside the loop.
    auto x = [&](long i, int c) { return static_cast<int>(w[2 * ((i % n + n) % n) + c]); };
    auto d2 = [&](long i, int c) { return std::abs(x(i + 1, c) - 2 * x(i, c) + x(i - 1, c)); };
    std::vector<int> inner;
    inner.reserve(2 * static_cast<std::size_t>(n));
    for (long i = 1; i + 1 < n; ++i)
      for (int c = 0; c < 2; ++c) inner.push_back(d2(i, c));
    int seam = 0;
    for (int c = 0; c < 2 && n > 2; ++c) seam = std::max({seam, d2(0, c), d2(n - 1, c)});
    int p9999 = 0;
    if (!inner.empty()) {
      auto at = inner.begin() + static_cast<long>(inner.size() * 9999 / 10000);
      std::nth_element(inner.begin(), at, inner.end());
      p9999 = *at;
    }
    const auto m = n > 0 ? sv::gen::MeasureLoop(l, r) : sv::gen::Loudness{-1e9, -1e9};
    const double seconds = n / 44100.0;
    std::vector<const char*> why;
    if (seam > std::max(p9999, 8)) why.push_back("seam");
    if (clipped > 0) why.push_back("clipping");
    if (dc > -90) why.push_back("DC");
    if (std::fabs(m.lufs + 23) > 1) why.push_back("loudness");
    if (m.truePeakDb > -1.0) why.push_back("true peak");
    if (seconds < minSeconds) why.push_back("too short");
    // Nature scenes must not repeat a pattern within the loop; the noises are steady by design.
    const double repeat = sv::gen::RepetitionScore(l, r);
    if (nature && repeat > 0.5) why.push_back("repetition");
    std::printf("%s%02d %7.1f %7.2f %9.2f %7ld %8.1f %7d %7d %7.2f  ", group, index, seconds, m.lufs, m.truePeakDb,
                clipped, dc, seam, p9999, repeat);
    if (why.empty()) {
      std::printf("ok\n");
    } else {
      ++failures;
      for (std::size_t i = 0; i < why.size(); ++i) std::printf("%s%s", i ? ", " : "FAIL: ", why[i]);
      std::printf("\n");
    }
  }
  std::printf("%d passed, %d failed\n", h->entryCount() - failures, failures);
  return failures == 0 ? 0 : 1;
}
