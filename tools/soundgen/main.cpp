// sonaveil-soundgen: makes the 32 sounds of the library and a manifest for
// sonaveil-library.  sonaveil-soundgen OUTDIR [NAME...]  (names: a part of the file stem)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "core/Wav.h"
#include "sounds/Master.h"
#include "tools/soundgen/Items.h"

int main(int argc, char** argv) {
  using namespace sv::gen;
  if (argc < 2) {
    std::fprintf(stderr, "usage: sonaveil-soundgen OUTDIR [NAME...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  const auto& items = AllItems();
  // Without names every item is wanted; with names none is until a part matches, so "klang" picks
  // music1-silberklang and music2-mondklang.
  std::vector<bool> wanted(items.size(), argc == 2);
  for (int a = 2; a < argc; ++a)
    for (std::size_t k = 0; k < items.size(); ++k)
      if (std::string(items[k].name).find(argv[a]) != std::string::npos) wanted[k] = true;

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex print;
  auto worker = [&] {
    // The atomic increment hands each index to exactly one worker, so items need no lock; a worker
    // ends once the index passes the last item.
    for (std::size_t k; (k = next++) < items.size();) {
      if (!wanted[k]) continue;
      const auto t0 = std::chrono::steady_clock::now();
      // An exception leaving a thread's function would terminate the program; caught here, it
      // costs one item and the worker takes the next.
      try {
        Loudness m{};
        Stereo made = items[k].make(items[k].seed);
        // Has to come before Master, which is given the buffers by move.
        const double repeat = RepetitionScore(made.L, made.R);
        const auto pcm = Master(std::move(made), items[k].seed, &m);
        const auto path = out / (std::string(items[k].name) + ".wav");
        if (!sv::WriteStereoWav(path.string(), pcm.data(), pcm.size() / 2)) throw std::runtime_error("cannot write");
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::lock_guard lock(print);
        std::printf("%-28s %6.1f s  %6.2f LUFS  %6.2f dBTP  repeat %4.2f  made in %.1f s\n", items[k].name,
                    static_cast<double>(pcm.size() / 2) / kRate, m.lufs, m.truePeakDb, repeat, secs);
      } catch (const std::exception& e) {
        std::lock_guard lock(print);
        std::fprintf(stderr, "%s: %s\n", items[k].name, e.what());
        failed = true;
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; one worker still runs then.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  // Read after the joins, so every worker's result counts; a failure leaves the manifest
  // unwritten, though finished WAVs stay.
  if (failed) return 1;

  std::ofstream manifest(out / "manifest");
  // Indexed by the Group value, so the order must match that enum.
  const char* group[] = {"noise", "nature", "music"};
  // Lists all items, also those not wanted in this run, whose WAVs must then exist from an earlier
  // one.
  for (std::size_t k = 0; k < items.size(); ++k)
    manifest << group[static_cast<int>(items[k].group)] << ' ' << (out / (std::string(items[k].name) + ".wav")).string()
             << '\n';
  return 0;
}
