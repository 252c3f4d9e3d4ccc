// Prints speed figures of the sound path, each as a ratio measured in one run:
// tone rendering and full mixing against real time and against a plain C loop doing the same
// work, heap allocations per block, the notch's design, library loading against plain reading,
// and what a take of "Immer neu" costs for each noise and scene (time and memory).
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EarGuard.h"
#include "engine/Mixer.h"
#include "playback/Export.h"
#include "sounds/Scenes.h"
#include "sounds/Takes.h"
#include "sources/Descrambler.h"
#include "sources/SoundLibrary.h"
#include "tools/LibraryWriter.h"

// Every heap allocation of the process is counted, so a block's can be read off, and the bytes
// held, so a take's peak of working memory can be.
namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_heldBytes{0}, g_peakBytes{0};
void Held(long change) {
  const long now = g_heldBytes.fetch_add(change, std::memory_order_relaxed) + change;
  long peak = g_peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}
}  // namespace

// The replacements pair with each other; GCC's check sees only free() after new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    Held(static_cast<long>(malloc_usable_size(p)));
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p) Held(-static_cast<long>(malloc_usable_size(p)));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Quiet : sv::Meldungen {
  void zeigen(std::string_view text) override { std::fprintf(stderr, "%.*s\n", int(text.size()), text.data()); }
};

std::vector<int16_t> noiseSamples(int frames, uint32_t seed) {
  std::vector<int16_t> s(2 * static_cast<std::size_t>(frames));
  for (auto& v : s) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<int16_t>(seed >> 16);
  }
  return s;
}

void benchTone(const sv::CosTable& table) {
  sv::TEinstellung e;
  sv::EinstellungVorgaben(e);
  e.FreqFaktorL = e.FreqFaktorR = 1;
  e.TinnFreqL = 4000;
  e.TinnFreqR = 6000;
  e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
  e.VibratoStaerkeL = e.VibratoStaerkeR = 0.3f;
  e.TremoloStaerkeL = e.TremoloStaerkeR = 0.4f;
  sv::TToneGenerator g;
  g.DeriveFromSetting(e);
  sv::MixBlock block;
  const int blocks = 400;
  const auto t0 = Clock::now();
  for (int i = 0; i < blocks; ++i) g.RenderTone(block.data(), sv::kBlockValues, false, 1.0f, e, table);
  const double wall = seconds(t0, Clock::now());
  const double audio = blocks * sv::kBlockFrames / 44100.0;
  std::printf("tone, both ears, vibrato and tremolo: %.1f x real time (%.3f ms per block)\n", audio / wall,
              wall * 1000 / blocks);
}

// The mix of the speed figures: a tone with vibrato and tremolo, all twelve noises, the
// nature sound and the music, each a loop of white noise.
struct BusyMix {
  sv::TEinstellung e;
  std::unique_ptr<sv::SoundSlots> slots = std::make_unique<sv::SoundSlots>();
  sv::TToneGenerator g;
  sv::MixerState state;
  explicit BusyMix(const sv::CosTable& table) : table_(table) {
    sv::EinstellungVorgaben(e);
    e.FreqFaktorL = e.FreqFaktorR = 1;
    e.TinnFreqVolL = e.TinnFreqVolR = 0.2f;
    e.VibratoStaerkeL = e.TremoloStaerkeR = 0.3f;
    for (int i = 0; i < 12; ++i) {
      slots->noise[i].samples = noiseSamples(20 * 44100 + i, 7 + i);
      slots->noise[i].frames = 20 * 44100 + i;
      e.GeraeuschEin[i] = {1, 1};
      e.GeraeuschVol[i] = {0.01f, 0.01f};
    }
    slots->nature.samples = noiseSamples(90 * 44100, 99);
    slots->nature.frames = 90 * 44100;
    slots->music.samples = noiseSamples(150 * 44100, 123);
    slots->music.frames = 150 * 44100;
    e.NaturklangEinL = e.NaturklangEinR = e.MusikEinL = e.MusikEinR = 1;
    e.NaturklangVolL = e.NaturklangVolR = e.MusikVolL = e.MusikVolR = 0.05f;
    g.DeriveFromSetting(e);
  }
  sv::MixInputs in() { return {e, g, table_, *slots, state}; }

 private:
  const sv::CosTable& table_;
};

// The floor the full block is measured against: the same work as one plain C loop over the
// frames, compiled like the rest: a sine per ear, fourteen 16-bit sources per ear weighted in
// extended precision and stored as floats, the fade factor and the clipping to 16 bits.
struct Floor {
  std::array<const int16_t*, 14> samples{};
  std::array<int32_t, 14> ends{}, pos{};
  std::array<float, 14> gainL{}, gainR{};
  float phaseL = 0, phaseR = 0, incL = 0, incR = 0, ampL = 0, ampR = 0;

  explicit Floor(const BusyMix& mix) {
    const sv::SoundSlot* slots[14];
    for (int i = 0; i < 12; ++i) slots[i] = &mix.slots->noise[i];
    slots[12] = &mix.slots->nature;
    slots[13] = &mix.slots->music;
    for (int i = 0; i < 14; ++i) {
      samples[i] = slots[i]->samples.data();
      ends[i] = 2 * slots[i]->frames;
      gainL[i] = gainR[i] = i < 12 ? 0.01f : 0.05f;
    }
    incL = 1000 * 6.28318f / 44100;
    incR = 6000 * 6.28318f / 44100;
    ampL = ampR = 0.2f * 32767;
  }
  bool block(sv::OutBlock& out) {
    bool clipped = false;
    for (int n = 0; n < sv::kBlockFrames; ++n) {
      float l = static_cast<float>(std::sin(double{phaseL}) * static_cast<long double>(ampL));
      float r = static_cast<float>(std::sin(double{phaseR}) * static_cast<long double>(ampR));
      phaseL += incL;
      phaseR += incR;
      if (phaseL > 6.283185307f) phaseL -= 6.283185307f;
      if (phaseR > 6.283185307f) phaseR -= 6.283185307f;
      for (int s = 0; s < 14; ++s) {
        const int16_t* p = samples[s] + pos[s];
        l = static_cast<float>(l + p[0] * static_cast<long double>(gainL[s]));
        r = static_cast<float>(r + p[1] * static_cast<long double>(gainR[s]));
        pos[s] = pos[s] + 2 >= ends[s] ? 0 : pos[s] + 2;
      }
      out[2 * n] = sv::ClipSample(1.0f, l, clipped);
      out[2 * n + 1] = sv::ClipSample(1.0f, r, clipped);
    }
    return clipped;
  }
};

void benchMix(const sv::CosTable& table) {
  BusyMix mix(table);
  sv::TEinstellung& e = mix.e;
  sv::MixerState& state = mix.state;
  state.FadeFactor = 1.0f;
  sv::MixInputs in = mix.in();
  sv::OutBlock out;
  const int blocks = 300;
  const double audio = blocks * sv::kBlockFrames / 44100.0;
  double plain = 0;
  // The floor, best of three rounds as the mix below.
  double floorWall = 1e9;
  {
    Floor f(mix);
    for (int round = 0; round < 3; ++round) {
      const auto t0 = Clock::now();
      for (int i = 0; i < blocks; ++i) f.block(out);
      floorWall = std::min(floorWall, seconds(t0, Clock::now()));
    }
  }
  // The same mix without and with the notch (one design at start, then steady filtering),
  // and with the notch following a knob that moves every block (a new design each block).
  for (const int mode : {0, 1, 2}) {
    e.KerbModus = mode == 0 ? 0 : 1;
    double wall = 1e9;
    long allocations = 0;
    for (int round = 0; round < 3; ++round) {
      state.resetPositions();
      for (int i = 0; i < 3; ++i) sv::RenderPlaybackBlock(out, in);  // warm-up
      const long before = g_allocations.load();
      const auto t0 = Clock::now();
      for (int i = 0; i < blocks; ++i) {
        if (mode == 2) e.TinnFreqL = static_cast<float>(1000 + 10 * i);
        sv::RenderPlaybackBlock(out, in);
      }
      wall = std::min(wall, seconds(t0, Clock::now()));
      allocations = g_allocations.load() - before;
    }
    if (mode == 0) plain = wall;
    const char* what[] = {"", " with the notch", " with the notch moving every block"};
    std::printf(
        "full block (tone, 12 noises, nature, music)%s rendered and converted: %.1f x real time "
        "(%.3f ms per block of 185.76 ms), %s, %.2f heap allocations a block\n",
        what[mode], audio / wall, wall * 1000 / blocks,
        mode == 0 ? ("speed " + std::to_string(floorWall / wall).substr(0, 4) + " x the plain C loop's").c_str()
                  : (std::to_string(plain / wall).substr(0, 4) + " x the speed without").c_str(),
        static_cast<double>(allocations) / blocks);
  }
  // The ear's guard on the block sent, holding it 20 dB down (every sample moved), against the
  // block's own rendering.
  {
    state.resetPositions();
    sv::RenderPlaybackBlock(out, in);
    sv::EarGuard guard;
    sv::OutBlock held = out;
    guard.process(held.data(), sv::kBlockFrames, -60.0);  // warm-up
    double wall = 1e9;
    long allocations = 0;
    for (int round = 0; round < 3; ++round) {
      const long before = g_allocations.load();
      const auto t0 = Clock::now();
      for (int i = 0; i < blocks; ++i) {
        held = out;
        guard.process(held.data(), sv::kBlockFrames, -60.0);
      }
      wall = std::min(wall, seconds(t0, Clock::now()));
      allocations = g_allocations.load() - before;
    }
    std::printf(
        "the ear's guard holding a block: %.3f ms per block, %.2f x the block's rendering, %.2f heap "
        "allocations a block\n",
        wall * 1000 / blocks, wall / plain, static_cast<double>(allocations) / blocks);
  }
  const auto t0 = Clock::now();
  for (int i = 0; i < 200; ++i) sv::DesignNotch(1000.0 + i, 1.0);
  std::printf("one notch design (elliptic band-stop, 16th order): %.1f microseconds\n",
              seconds(t0, Clock::now()) * 1e6 / 200);
}

// The export of two minutes of the busy mix into each format, as the window's timer drives
// it (one block a tick), on one core.
void benchExport(const sv::CosTable& table) {
  const auto dir = std::filesystem::temp_directory_path() / "sonaveil-bench-export";
  std::filesystem::create_directories(dir);
  Quiet m;
  double wavSpeed = 0;
  for (const char* name : {"mix.wav", "mix.flac", "mix.mp3", "mix.opus"}) {
    BusyMix mix(table);
    const std::string path = (dir / name).string();
    sv::MixExport job;
    const auto t0 = Clock::now();
    if (job.start(path, "2", mix.in(), m, 1) != sv::MixExport::Start::Started) return;
    bool clipped;
    while (job.tick(mix.in(), clipped, m) == sv::MixExport::Tick::Rendered) {
    }
    const double wall = seconds(t0, Clock::now());
    const double speed = 120.0 / wall;
    if (wavSpeed == 0) wavSpeed = speed;
    const double mbPerHour = static_cast<double>(std::filesystem::file_size(path)) * 30 / 1e6;
    std::printf(
        "export to %-9s %6.1f x real time (%.2f x the WAV export's speed), a 60-minute session %4.0f s and "
        "%5.1f MB\n",
        name, speed, speed / wavSpeed, 3600.0 / speed, mbPerHour);
  }
  std::filesystem::remove_all(dir);
}

// An export of the night (the twelve noises and a nature sound, no tone, no music) as the loops
// and "Immer neu", its takes made as the export makes them (on its own thread, one core), against
// real time and against the loops' export in the same run.
void benchEverNewExport(const sv::CosTable& table, int minutes) {
  const auto dir = std::filesystem::temp_directory_path() / "sonaveil-bench-evernew";
  std::filesystem::create_directories(dir);
  Quiet m;
  double loopSpeed = 0;
  for (const bool everNew : {false, true}) {
    BusyMix mix(table);
    mix.e.TinnFreqVolL = mix.e.TinnFreqVolR = 0;
    mix.e.MusikEinL = mix.e.MusikEinR = 0;
    mix.e.ImmerNeu = everNew ? 1 : 0;
    for (int i = 0; i < 12; ++i) {  // recordings as long as the library's, so the first joins come as they do
      const int frames = (i == 6 || i == 11 ? 30 : i == 7 ? 25 : 24) * 44100;
      mix.slots->noise[i].samples = noiseSamples(frames, 7 + i);
      mix.slots->noise[i].frames = frames;
    }
    mix.slots->nature.samples = noiseSamples(110 * 44100, 99);
    mix.slots->nature.frames = 110 * 44100;
    mix.g.DeriveFromSetting(mix.e);
    sv::TakesAtOnce takes;
    sv::EverNew ever(takes);
    mix.state.everNew = &ever;
    const std::string path = (dir / "night.wav").string();
    sv::MixExport job;
    const auto t0 = Clock::now();
    if (job.start(path, std::to_string(minutes), mix.in(), m, 1) != sv::MixExport::Start::Started) return;
    bool clipped;
    while (job.tick(mix.in(), clipped, m) == sv::MixExport::Tick::Rendered) {
    }
    const double speed = minutes * 60.0 / seconds(t0, Clock::now());
    if (!everNew) loopSpeed = speed;
    std::printf("export of %d minutes of the night %-10s %7.1f x real time%s", minutes,
                everNew ? "ever new:" : "as loops:", speed, everNew ? "" : "\n");
    if (everNew)
      std::printf(" (%.3f x the loops' speed), %ld takes joined: an hour %.0f s\n", speed / loopSpeed, ever.joins(),
                  3600 / speed);
  }
  std::filesystem::remove_all(dir);
}

void benchLoad() {
  const auto dir = std::filesystem::temp_directory_path() / "sonaveil-bench";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "sv.dll").string();
  const int frames = 120 * 44100;  // a two-minute music piece, 21 MB
  std::vector<sv::LibraryEntry> entries{{sv::EntryGroup::Nature, noiseSamples(frames, 5)}};
  for (int i = 0; i < 5; ++i) entries.push_back({sv::EntryGroup::Music, noiseSamples(10, i)});
  if (!sv::WriteLibrary(path, entries).empty()) return;
  Quiet m;
  sv::LoadProgress none;
  auto slots = std::make_unique<sv::SoundSlots>();
  const double bytes = 4.0 * frames;
  double loadBest = 1e9, readBest = 1e9, descrambleBest = 1e9;
  // Each kind five times in a row, the best of each: the rounds of one kind leave the caches
  // as the next round of that kind finds them.
  std::vector<int16_t> raw;
  for (int round = 0; round < 5; ++round) {
    // Plain reading into fresh memory, as a load that could not reuse the slot's memory must.
    const auto t0 = Clock::now();
    raw = std::vector<int16_t>(static_cast<std::size_t>(frames) * 2);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, sv::kLibraryHeaderBytes, SEEK_SET);
    if (std::fread(raw.data(), 2, raw.size(), f) != raw.size()) std::fprintf(stderr, "short read\n");
    std::fclose(f);
    readBest = std::min(readBest, seconds(t0, Clock::now()));
  }
  for (int round = 0; round < 5; ++round) {
    const auto t0 = Clock::now();
    sv::DescrambleWords(raw.data(), raw.size(), 0);
    descrambleBest = std::min(descrambleBest, seconds(t0, Clock::now()));
  }
  raw = {};
  for (int round = 0; round < 5; ++round) {
    const auto t0 = Clock::now();
    sv::TSoundLibrary(path, m, none).NaturklangLaden(0, *slots);
    loadBest = std::min(loadBest, seconds(t0, Clock::now()));
  }
  std::printf(
      "library entry of %.1f MB from the page cache: load (reserve, read, descramble) %.0f MB/s, "
      "plain read into fresh memory %.0f MB/s, ratio %.2f; descrambling alone %.0f MB/s\n",
      bytes / 1e6, bytes / 1e6 / loadBest, bytes / 1e6 / readBest, readBest / loadBest, bytes / 1e6 / descrambleBest);
  std::filesystem::remove_all(dir);
}

// A take of every noise and nature scene, made as the live maker makes it (one core): how long
// it takes against the least time a take plays (half its length, where its join may begin at the
// earliest), the memory it holds and the most its making held at once.
void benchTakes() {
  double worstShare = 0;
  for (int k = 0; k < sv::gen::kNoiseModels + sv::gen::kNatureModels; ++k) {
    const bool noise = k < sv::gen::kNoiseModels;
    const int scene = noise ? k : 100 + k - sv::gen::kNoiseModels;
    const char* name = noise ? sv::gen::NoiseModels()[static_cast<std::size_t>(k)].name
                             : sv::gen::NatureModels()[static_cast<std::size_t>(k - sv::gen::kNoiseModels)].name;
    const long before = g_heldBytes.load();
    g_peakBytes.store(before);
    const auto t0 = Clock::now();
    auto take = sv::MakeTake(scene, 1, 7);
    const double made = seconds(t0, Clock::now());
    const double held = static_cast<double>(take->samples.size() * sizeof(int16_t)) / 1e6;
    const double peak = static_cast<double>(g_peakBytes.load() - before) / 1e6;
    const double plays = take->frames / 2 / 44100.0;
    worstShare = std::max(worstShare, made / plays);
    std::printf(
        "take of %-26s %5.2f s to make, plays %5.1f s at the least (%4.1f %% of a core), holds %5.1f MB, "
        "%5.1f MB while made\n",
        name, made, plays, 100 * made / plays, held, peak);
  }
  std::printf("takes: at most %.1f %% of a core for one source playing ever new\n", 100 * worstShare);
}

}  // namespace

int main(int argc, char** argv) {
  sv::CosTable table;
  sv::BuildCosTable(table);
  // sonaveil-bench --ever-new-export MINUTES: that figure alone, for a longer export.
  if (argc > 2 && std::string_view(argv[1]) == "--ever-new-export") {
    benchEverNewExport(table, std::max(1, std::atoi(argv[2])));
    return 0;
  }
  benchTone(table);
  benchMix(table);
  benchExport(table);
  benchLoad();
  benchEverNewExport(table, 2);
  benchTakes();
  return 0;
}
