// The export in FLAC, MP3 and Opus beside WAV: the same rendered mix, read back by
// libsndfile and by independent decoders (sox, ffmpeg).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>

#include "core/Format.h"
#include "core/LittleEndian.h"
#include "playback/Export.h"
#include "sources/AudioDecoder.h"
#include "tests/playback/ExportWorld.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

// Pink noise (white noise through Paul Kellet's three-pole filter), independent per ear:
// energy in every third-octave band a codec has to keep.
std::vector<int16_t> PinkNoise(int frames, uint32_t seed) {
  std::vector<int16_t> s(2 * static_cast<std::size_t>(frames));
  for (int ch = 0; ch < 2; ++ch) {
    double b0 = 0, b1 = 0, b2 = 0;
    for (int n = 0; n < frames; ++n) {
      seed = seed * 1664525u + 1013904223u;
      const double white = (static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
      b0 = 0.99765 * b0 + white * 0.0990460;
      b1 = 0.96300 * b1 + white * 0.2965164;
      b2 = 0.57000 * b2 + white * 1.0526913;
      const double pink = b0 + b1 + b2 + white * 0.1848;
      s[2 * n + ch] = static_cast<int16_t>(std::lrint(std::clamp(pink * 4000.0, -32000.0, 32000.0)));
    }
  }
  return s;
}

// A tone on each ear and pink noise on both.
struct World : test::ExportWorld {
  World() {
    e.TinnFreqL = 1000;
    e.TinnFreqR = 3000;
    e.TinnFreqVolL = e.TinnFreqVolR = 0.1f;
    slots->noise[0].samples = PinkNoise(441000, 7);
    slots->noise[0].frames = 441000;
    e.GeraeuschEin[0] = {1, 1};
    e.GeraeuschVol[0] = {0.8f, 0.8f};
  }
  // The whole export into `name`, as the window's timer drives it, each from the same
  // start (the tone's phases run on from one export to the next).
  void render(const std::string& name, const std::string& minutes) {
    tone = TToneGenerator{};
    tone.DeriveFromSetting(e);
    MixExport job;
    ASSERT_EQ(job.start(dir.file(name), minutes, in(), m, 1), MixExport::Start::Started);
    bool clipped;
    MixExport::Tick t;
    while ((t = job.tick(in(), clipped, m)) == MixExport::Tick::Rendered) {
    }
    ASSERT_EQ(t, MixExport::Tick::Finished);
  }
};

std::vector<int16_t> WavSamples(const std::string& path) {
  const auto bytes = test::ReadAll(path);
  std::vector<int16_t> s((bytes.size() - 44) / 2);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(le::get16(&bytes[44 + 2 * i]));
  return s;
}

std::vector<int16_t> RawSamples(const std::string& path) {
  const auto bytes = test::ReadAll(path);
  std::vector<int16_t> s(bytes.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(le::get16(&bytes[2 * i]));
  return s;
}

// libsndfile's own reading, without any conversion.
std::vector<int16_t> SndfileSamples(const std::string& path, int* rate = nullptr) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
  if (!sf) return {};
  std::vector<int16_t> s(static_cast<std::size_t>(info.frames) * info.channels);
  s.resize(static_cast<std::size_t>(sf_readf_short(sf, s.data(), info.frames)) * info.channels);
  sf_close(sf);
  if (rate) *rate = info.samplerate;
  return s;
}

// ffmpeg's decoders as 16-bit stereo at 44100 Hz; `errors` gets what it complained of.
std::vector<int16_t> FfmpegSamples(const std::string& path, std::string* errors) {
  const std::string raw = path + ".ffmpeg.raw";
  std::string out;
  const int rc =
      test::RunCommand("ffmpeg -nostdin -v error -y -i '" + path + "' -f s16le -ac 2 -ar 44100 '" + raw + "'", &out);
  if (errors) *errors = rc == 0 ? out : "exit " + std::to_string(rc) + ": " + out;
  return RawSamples(raw);
}

// The energy of the two ears' mean in third-octave bands from 50 Hz to 12.5 kHz (the
// highest band ends at 14.3 kHz), in dB: two cascaded band-pass sections per band.
std::vector<double> ThirdOctaveLevels(const std::vector<int16_t>& s) {
  std::vector<double> levels;
  const double q = std::sqrt(std::cbrt(2.0)) / (std::cbrt(2.0) - 1.0);
  for (int k = -13; k <= 11; ++k) {
    const double fc = 1000.0 * std::pow(2.0, k / 3.0);
    const double w = 2 * std::numbers::pi * fc / 44100.0, alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha, b0 = alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {}, energy = 0;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      double x = 0.5 * (s[i] + s[i + 1]);
      for (int st = 0; st < 2; ++st) {
        const double y = b0 * x - b0 * x2[st] - a1 * y1[st] - a2 * y2[st];
        x2[st] = x1[st], x1[st] = x, y2[st] = y1[st], y1[st] = y;
        x = y;
      }
      energy += x * x;
    }
    levels.push_back(10 * std::log10(energy + 1e-9));
  }
  return levels;
}

TEST(ExportFormats, FlacIsTheWavExactlyMp3AndOpusKeepLengthSpectrumAndAFifthOfTheSize) {
  World w;
  for (const char* name : {"mix.wav", "mix.flac", "mix.mp3", "mix.opus"}) w.render(name, "2");
  const auto wav = WavSamples(w.dir.file("mix.wav"));
  ASSERT_EQ(wav.size(), 2u * 2 * 2646000);

  EXPECT_EQ(SndfileSamples(w.dir.file("mix.flac")), wav) << "FLAC through libsndfile";
  ASSERT_EQ(test::RunCommand("sox '" + w.dir.file("mix.flac") + "' -t s16 '" + w.dir.file("flac.raw") + "'"), 0);
  EXPECT_EQ(RawSamples(w.dir.file("flac.raw")), wav) << "FLAC through sox";

  const auto reference = ThirdOctaveLevels(wav);
  const auto wavBytes = std::filesystem::file_size(w.dir.file("mix.wav"));
  struct Lossy {
    const char* name;
    std::size_t frame;  // one codec frame at 44100 Hz
  } lossy[] = {{"mix.mp3", 1152}, {"mix.opus", 882}};
  for (const auto& c : lossy) {
    const std::string path = w.dir.file(c.name);
    EXPECT_LE(std::filesystem::file_size(path), wavBytes / 5) << c.name;
    std::string errors;
    const std::vector<int16_t> ff = FfmpegSamples(path, &errors);
    EXPECT_EQ(errors, "") << c.name;
    auto ours = AudioDecoder::Open(path);
    ASSERT_TRUE(ours) << c.name;
    std::vector<int16_t> decoded;
    while (ours->read(decoded, 65536)) {
    }
    EXPECT_FALSE(ours->error()) << c.name;
    for (const auto* d : std::array<const std::vector<int16_t>*, 2>{&ff, &decoded}) {
      const auto frames = static_cast<long>(d->size() / 2);
      EXPECT_LE(std::abs(frames - static_cast<long>(wav.size() / 2)), static_cast<long>(c.frame)) << c.name;
    }
    const auto levels = ThirdOctaveLevels(ff);
    double largest = 0;
    for (std::size_t b = 0; b < levels.size(); ++b) {
      EXPECT_NEAR(levels[b], reference[b], 1.0) << c.name << " band " << b;
      largest = std::max(largest, std::abs(levels[b] - reference[b]));
    }
    std::printf("%s: %.1f %% of the WAV's size, third-octave bands within %.2f dB\n", c.name,
                100.0 * static_cast<double>(std::filesystem::file_size(path)) / static_cast<double>(wavBytes), largest);
  }
}

// Whether an Ogg file ends exactly after its last page (27-byte header, segment table,
// body of the table's lengths).
bool EndsWithAWholeOggPage(const std::string& path) {
  const auto d = test::ReadAll(path);
  std::size_t at = 0;
  while (at + 27 <= d.size() && std::memcmp(&d[at], "OggS", 4) == 0) {
    const std::size_t segments = d[at + 26];
    if (at + 27 + segments > d.size()) return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += d[at + 27 + i];
    at += 27 + segments + body;
  }
  return at == d.size();
}

// Ticks an export of `minutes` until it ends; with `limit` bytes the file may grow no
// further (as on a full disk). Returns the last tick's outcome.
MixExport::Tick RunWithFileLimit(World& w, MixExport& job, rlim_t limit) {
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = limit;
  ::setrlimit(RLIMIT_FSIZE, &small);
  bool clipped;
  MixExport::Tick t;
  while ((t = job.tick(w.in(), clipped, w.m)) == MixExport::Tick::Rendered) {
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  return t;
}

TEST(ExportFormats, StoppedAndDiskFullFilesAreWholeStreamsOfWhatWasWritten) {
  struct Case {
    const char* name;
    long frame;  // one codec frame at 44100 Hz
  } cases[] = {{"stop.flac", 4608}, {"stop.mp3", 1152}, {"stop.opus", 882}};
  for (const auto& c : cases) {
    World w;
    w.tone.DeriveFromSetting(w.e);
    MixExport job;
    ASSERT_EQ(job.start(w.dir.file(c.name), "1", w.in(), w.m, 1), MixExport::Start::Started);
    bool clipped;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(job.tick(w.in(), clipped, w.m), MixExport::Tick::Rendered);
    job.stop();
    std::string errors;
    const auto frames = static_cast<long>(FfmpegSamples(w.dir.file(c.name), &errors).size() / 2);
    EXPECT_EQ(errors, "") << c.name;
    EXPECT_LE(std::abs(frames - 30L * kBlockFrames), c.frame) << c.name;
  }
  for (const auto& c : cases) {
    World w;
    w.tone.DeriveFromSetting(w.e);
    MixExport job;
    const std::string name = std::string("full") + (std::strchr(c.name, '.'));
    ASSERT_EQ(job.start(w.dir.file(name), "1", w.in(), w.m, 1), MixExport::Start::Started);
    EXPECT_EQ(RunWithFileLimit(w, job, 150000), MixExport::Tick::WriteFailed) << name;
    EXPECT_EQ(w.m.texts, std::vector<std::string>{"Could not write the file!"}) << name;
    EXPECT_FALSE(job.running());
    std::string errors;
    const auto decoded = FfmpegSamples(w.dir.file(name), &errors);
    EXPECT_EQ(errors, "") << name;
    EXPECT_GT(decoded.size(), 0u) << name;
    EXPECT_LE(std::filesystem::file_size(w.dir.file(name)), 150000u) << name;
    auto ours = AudioDecoder::Open(w.dir.file(name));
    ASSERT_TRUE(ours) << name;
    std::vector<int16_t> again;
    while (ours->read(again, 65536)) {
    }
    EXPECT_FALSE(ours->error()) << name;
    if (name == "full.opus") {
      EXPECT_TRUE(EndsWithAWholeOggPage(w.dir.file(name)));
    }
  }
}

// Tags in every format read back as written: umlauts, ß and the middle dot included (MP3's
// ID3 frames are Latin-1), and a length of one minute in the singular.
TEST(ExportFormats, EncodedFilesCarryTitleArtistAndLength) {
  World w;
  w.e.NaturklangNr = 5;
  w.e.NaturklangEinL = 1;
  w.e.NaturklangVolL = 0.1f;
  w.e.MusikNr = 3;
  w.e.MusikEinL = 1;
  w.e.MusikVolL = 0.1f;
  for (const char* name : {"mix.flac", "mix.mp3", "mix.opus"}) {
    w.render(name, "1");
    std::string tags;
    ASSERT_EQ(test::RunCommand(
                  "ffprobe -v error -show_entries format_tags:stream_tags -of default=nw=1 '" + w.dir.file(name) + "'",
                  &tags),
              0);
    for (auto& c : tags) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(tags.find("title=tinnitus 1000 hz / 3000 hz · spätsommerstimmung · blaues fließen\n"), std::string::npos)
        << name << tags;
    EXPECT_NE(tags.find("artist=sonaveil"), std::string::npos) << name << tags;
    EXPECT_NE(tags.find("comment=1 minute klangtherapie.\n"), std::string::npos) << name << tags;
  }
  EXPECT_EQ(SitzungLaengeText(90, 2), "2 minutes of sound therapy.");
  EXPECT_EQ(SitzungLaengeText(1, 1), "1 Sekunde Klangtherapie.");
  EXPECT_EQ(SitzungLaengeText(45, 2), "45 seconds of sound therapy.");
  EXPECT_EQ(Utf8ToLatin1("a\u00b7\u00df \u2013 \u4e2d\U0001F600"), "a\xb7\xdf - ??");
}

}  // namespace
}  // namespace sv
