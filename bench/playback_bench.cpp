// Live playback through the real sound output: dropouts in a steady 997 Hz tone, and the
// window thread's time per refill with all fourteen sources on.
//   sonaveil-playbench [SECONDS] [--ever-new]   (needs a sound server; see bench/playback_dropouts.sh)
// With --ever-new the twelve noises and the nature sound play "Immer neu" on the right ear beside
// the tone on the left, so new takes are made all along while the tone is measured.
//   sonaveil-playbench SECONDS --night [--ever-new]   (see bench/night.sh)
// A night: the twelve noises and the nature sound on both ears, no tone, the window hidden; prints
// the process's processor time (every thread) per minute of sound, its memory, and how the joins
// of "Immer neu" went (those late: the take was not there when its join was due).
#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/BenchNight.h"
#include "core/SettingFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Capture.h"
#include "tools/LibraryWriter.h"
#include "ui/MainWindow.h"

namespace {

double ProcessorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 300;
  bool everNew = false, night = false;
  for (int a = 2; a < argc; ++a) {
    everNew = everNew || std::string_view(argv[a]) == "--ever-new";
    night = night || std::string_view(argv[a]) == "--night";
  }
  sv::test::TempDir dir;
  sv::TEinstellung e;
  sv::EinstellungVorgaben(e);
  e.EinfuehrungGelesen = 1;
  e.TinnFreqL = e.TinnFreqR = 997;
  e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
  if (night) {
    sv::bench::Night(e, everNew);
  } else if (everNew) {
    e.ImmerNeu = 1;
    e.TinnFreqVolR = 0;
    for (int i = 0; i < 12; ++i) {
      e.GeraeuschEin[static_cast<std::size_t>(i)] = {0, 1};
      e.GeraeuschVol[static_cast<std::size_t>(i)] = {0, 0.05f};
    }
    e.NaturklangEinR = 1;
    e.NaturklangVolR = 0.05f;
  }
  sv::test::CapturedMeldungen messages;
  sv::SetupDatSchreiben(dir.path(), e, messages);
  std::vector<sv::LibraryEntry> entries;
  for (int i = 0; i < 12; ++i) entries.push_back({sv::EntryGroup::Noise, sv::bench::Noise(20 * 44100 + i, i + 1)});
  entries.push_back({sv::EntryGroup::Nature, sv::bench::Noise(90 * 44100, 77)});
  for (int i = 0; i < 5; ++i) entries.push_back({sv::EntryGroup::Music, sv::bench::Noise(150 * 44100, 90 + i)});
  sv::WriteLibrary(dir.file("sv.dll"), entries);

  sv::test::MonitorRecording rec(dir.file("capture.wav"));
  if (!rec.running()) {
    std::fprintf(stderr, "no sound server\n");
    return 1;
  }
  sv::TForm1Deps deps;
  deps.programFolder = dir.path();
  deps.meldungen = &messages;
  auto form = std::make_unique<sv::TForm1>(deps);
  QTest::qWait(300);
  form->playback()->KnopfSeite2MinEndlosClick();
  if (night) {
    const double before = ProcessorSeconds();
    QTest::qWait(seconds * 1000);
    const double used = ProcessorSeconds() - before;
    const sv::EverNew& joins = form->playback()->everNew();
    std::printf(
        "night %s: %.3f s of processor time per minute of sound (%.1f %% of a core), memory %.0f MB (at most "
        "%.0f MB), %ld joins of which %ld late\n",
        everNew ? "ever new" : "as loops", used * 60 / seconds, 100 * used / seconds, StatusMb("VmRSS"),
        StatusMb("VmHWM"), joins.joins(), joins.lateJoins());
    form.reset();
    return joins.lateJoins() == 0 ? 0 : 3;
  }
  QTest::qWait(seconds * 1000);
  const auto x = rec.stopLeft();
  // The tone's steady height: the ear's guard may hold it under the setting's level (and moves it
  // by a few tenths of a dB), so it is read off the middle of the recording rather than assumed.
  int peak = 0;
  for (std::size_t n = x.size() / 2; n < std::min(x.size(), x.size() / 2 + 44100); ++n)
    peak = std::max(peak, std::abs(int{x[n]}));
  const double tone = 997 * 6.28318 / (2 * M_PI);
  int dropouts = 0;
  double steadySeconds = 0;
  for (const auto& s : sv::test::Stretches(x, peak * 97 / 100, peak + 8, 44100)) {
    steadySeconds += static_cast<double>(s.end - s.begin) / 44100;
    // Count each place where the continuity breaks, and each gap.
    const double c = 2 * std::cos(2 * M_PI * tone / 44100);
    std::size_t last = 0;
    for (std::size_t n = s.begin + 1; n + 1 < s.end; ++n)
      if (std::fabs(x[n + 1] + x[n - 1] - c * x[n]) > 12 && n > last + 441) ++dropouts, last = n;
    dropouts += sv::test::Gaps(x, s);
  }
  std::printf(
      "steady 997 Hz tone: %.1f s of %d s played, %d dropouts in the recording, %d underruns reported by "
      "the sink\n",
      steadySeconds, seconds, dropouts, form->audioUnderruns());

  // All fourteen sources on: the window thread's time per refill.
  auto& st = form->session().einstellung;
  for (int i = 0; i < 12; ++i) {
    st.GeraeuschEin[i] = {1, 1};
    st.GeraeuschVol[i] = {0.01f, 0.01f};
  }
  st.NaturklangEinL = st.NaturklangEinR = st.MusikEinL = st.MusikEinR = 1;
  st.NaturklangVolL = st.NaturklangVolR = st.MusikVolL = st.MusikVolR = 0.02f;
  st.VibratoStaerkeL = st.TremoloStaerkeR = 0.3f;
  form->playback()->resetRefillStats();
  QTest::qWait(20000);
  const auto& r = form->playback()->refillStats();
  std::printf(
      "refill with tone, 12 noises, nature and music: %.2f ms mean, %.2f ms max over %ld blocks "
      "(a block plays 185.76 ms)\n",
      r.count ? r.totalMs / static_cast<double>(r.count) : 0.0, r.maxMs, r.count);
  form.reset();
  return dropouts == 0 ? 0 : 3;
}
