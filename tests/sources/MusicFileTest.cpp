/*
 * Imports WAV, scrambled, MP3, FLAC and Opus files as the user's own music and checks what is left
 * behind: the samples, the record, the messages and the progress calls. Most tests create an
 * Import, write a file into its temporary directory, often patch or shorten the bytes, then load
 * it and compare. A refused file must leave the earlier choice standing. The later tests build
 * sweeps as a known signal and also drive AudioDecoder and DecodeWithin directly, without the
 * record. Some tests run sox, ffmpeg and the library tool as commands, so these must be installed
 * or built where the tests run.
 */
#include "sources/MusicFile.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/LittleEndian.h"
#include "core/Wav.h"
#include "sources/AudioDecoder.h"
#include "tests/support/TestSupport.h"
#include "tools/LibraryWriter.h"

namespace sv {
namespace {

using test::CapturedMeldungen;
using test::Ramp;
using test::RecordedProgress;

// The expected messages are written out here in full, so a change of wording in the program shows
// up as a failed test.
constexpr const char* kFormatDe = "Es sind nur 16-Bit-Stereo-WAV-Dateien mit Abtastrate 44.1 kHz möglich.";
constexpr const char* kNotMusicDe =
    "Diese Datei kann Sonaveil nicht als Musik lesen. Sonaveil liest WAV-Dateien (16 Bit, Stereo, 44,1 kHz), "
    "Sonaveil-Dateien (VAS), MP3, FLAC, Ogg Vorbis und Opus.";

// What an import may touch, filled with an earlier choice: title 3, the path /old.wav, one frame
// of sound and position 1234. These differ from what a successful load leaves (title 10, the new
// path, position 0), so a change and a refusal can be told apart.
struct Import {
  test::TempDir dir;
  TEinstellung e;
  SoundSlot music;
  int32_t pos = 1234;
  CapturedMeldungen m;
  RecordedProgress p;
  Import() {
    // The defaults come first because they fill the record; the title and path set below must
    // outlast them.
    EinstellungVorgaben(e);
    e.MusikNr = 3;
    e.setMusikDatei("/old.wav");
    music.samples = {5, 5};
    music.frames = 1;
  }
  MusikImport load(const std::string& path) { return MusikDateiLaden(path, music, pos, e, m, p); }
  // Samples are interleaved stereo, so the frame count is half the number of words. EXPECT is used
  // since gtest's ASSERT macros cannot return from a function with a result.
  std::string wav(const std::string& name, const std::vector<int16_t>& samples) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(WriteStereoWav(path, samples.data(), samples.size() / 2));
    return path;
  }
  // For use after a refusal. `what` names the case in the failure text, as several tests call this
  // from a loop.
  void expectUnchanged(const char* what) {
    EXPECT_EQ(e.MusikNr, 3) << what;
    EXPECT_EQ(e.musikDateiText(), "/old.wav") << what;
    EXPECT_EQ(music.frames, 1) << what;
  }
};

TEST(MusicFile, PlainWavOf1000FramesLoadsInTenChunks) {
  Import t;
  const auto samples = Ramp(1000);
  const std::string path = t.wav("own.wav", samples);
  ASSERT_EQ(t.load(path), MusikImport::Loaded);
  EXPECT_EQ(t.music.samples, samples);
  EXPECT_EQ(t.music.frames, 1000);
  EXPECT_EQ(t.e.MusikNr, 10);
  EXPECT_EQ(t.e.musikDateiText(), path);
  EXPECT_EQ(t.pos, 0);
  EXPECT_TRUE(t.m.texts.empty());
  // The bar runs from 0 to 10 but is only moved to 0 through 9, then set back to 0 before the lamp
  // turns green and the bar hides. The list is compared whole, so the order of the calls counts
  // too.
  const std::vector<std::string> expected{"lamp red", "show",  "min 0", "max 10",     "pos 0", "pos 1",
                                          "pos 2",    "pos 3", "pos 4", "pos 5",      "pos 6", "pos 7",
                                          "pos 8",    "pos 9", "pos 0", "lamp green", "hide"};
  EXPECT_EQ(t.p.calls, expected);
}

TEST(MusicFile, ScrambledFileOf1003FramesEqualsItsWavUpToTheLastWord) {
  Import t;
  // 1003 frames are 2006 words. Split into ten chunks of 200 words they leave 6 over, which a
  // loader working only in whole chunks would lose.
  const auto samples = Ramp(1003, 31, -7, 5);
  for (const char* name : {"own.vas", "OWN.VAS"}) {
    const std::string path = t.dir.file(name);
    ASSERT_TRUE(WriteScrambledWav(path, samples));
    ASSERT_EQ(t.load(path), MusikImport::Loaded) << name;
    EXPECT_EQ(t.music.samples, samples) << name;  // the 6 remainder words included
  }
  const std::string upper = t.wav("UPPER.WAV", samples);
  ASSERT_EQ(t.load(upper), MusikImport::Loaded);
  EXPECT_EQ(t.music.samples, samples);
}

// Each case changes one field of a valid header: channels at byte 22, sample rate at 24, block
// align at 32, bits per sample at 34. The other fields stay as they were, so each check must
// refuse on its own.
TEST(MusicFile, OtherFormatsAreRefusedAndChangeNothing) {
  const struct {
    const char* what;
    std::size_t offset;
    uint16_t value;
    bool wide;
  } cases[] = {
      {"mono", 22, 1, false},
      {"48 kHz", 24, 48000 & 0xFFFF, true},
      {"8 bit", 34, 8, false},
      {"block align 0", 32, 0, false},
  };
  for (const auto& c : cases) {
    // A fresh Import for each case keeps the message list to the one text this file caused.
    Import t;
    const std::string path = t.wav("x.wav", Ramp(100));
    auto bytes = test::ReadAll(path);
    // The sample rate is a four-byte field; the other patched fields take two bytes.
    if (c.wide)
      le::put32(&bytes[c.offset], 48000);
    else
      le::put16(&bytes[c.offset], c.value);
    test::WriteAll(path, bytes);
    EXPECT_EQ(t.load(path), MusikImport::FormatRefused) << c.what;
    EXPECT_EQ(t.m.texts, std::vector<std::string>{kFormatDe}) << c.what;
    t.expectUnchanged(c.what);
  }
}

TEST(MusicFile, KindByLastLetterMissingFileIsSilent) {
  Import t;
  // No such file exists, yet the answer is KindRefused and not NotOpened: the name is judged
  // before the file is opened. A missing file with an accepted ending gets past that step and
  // fails silently below.
  EXPECT_EQ(t.load(t.dir.file("song.m4a")), MusikImport::KindRefused);
  EXPECT_EQ(t.load(""), MusikImport::KindRefused);
  EXPECT_EQ(t.m.texts, (std::vector<std::string>{kNotMusicDe, kNotMusicDe}));  // no kind of sound we read
  t.m.texts.clear();
  EXPECT_EQ(t.load(t.dir.file("gone.wav")), MusikImport::NotOpened);
  EXPECT_TRUE(t.m.texts.empty());
  t.expectUnchanged("kind and missing");
  t.e.Sprache = 2;
  t.load(t.dir.file("song.aac"));
  EXPECT_EQ(t.m.texts, std::vector<std::string>{"Sonaveil cannot read this file as music. Sonaveil reads WAV files "
                                                "(16-bit, stereo, 44.1 kHz), Sonaveil files (VAS), MP3, FLAC, Ogg "
                                                "Vorbis and Opus."});
}

TEST(MusicFile, FileCutShortPlaysSilenceForTheRestAsWavAndAsVas) {
  // The scrambled file is made by the tool users have: sonaveil-library scramble.
  for (const char* kind : {"wav", "vas"}) {
    Import t;
    const std::string wav = t.wav("cut.wav", Ramp(1000));
    std::string path = wav;
    if (std::string(kind) == "vas") {
      path = t.dir.file("cut.vas");
      ASSERT_EQ(test::RunCommand(test::BinDir() + "/sonaveil-library scramble " + wav + " -o " + path), 0);
    }
    auto bytes = test::ReadAll(path);
    // The header still promises 1000 frames, while 2445 bytes hold 600 of them. That is more than
    // half, so the file loads at its full length: words 0 to 1199 from the file, the other 800
    // zero. The stray byte must not turn up as half a word.
    bytes.resize(44 + 4 * 600 + 1);  // 600 frames and one stray byte of the next word
    test::WriteAll(path, bytes);
    ASSERT_EQ(t.load(path), MusikImport::Loaded) << kind;
    EXPECT_EQ(t.music.frames, 1000);
    const auto ramp = Ramp(1000);
    EXPECT_TRUE(std::equal(ramp.begin(), ramp.begin() + 1200, t.music.samples.begin())) << kind;
    EXPECT_TRUE(std::all_of(t.music.samples.begin() + 1200, t.music.samples.end(), [](int16_t v) { return v == 0; }))
        << kind << ": the missing tail must stay silent";
  }
}

TEST(MusicFile, FileHoldingLessThanHalfItsHeaderIsRefusedAsDamaged) {
  for (int sprache : {1, 2}) {
    Import t;
    t.e.Sprache = sprache;
    const std::string path = t.wav("cut.wav", Ramp(1000));
    auto bytes = test::ReadAll(path);
    // 499 of 1000 frames is just under half, where the result changes from a padded load to a
    // refusal.
    bytes.resize(44 + 4 * 499);
    test::WriteAll(path, bytes);
    EXPECT_EQ(t.load(path), MusikImport::Damaged);
    t.expectUnchanged("less than half");
    ASSERT_EQ(t.m.texts.size(), 1u);
    EXPECT_EQ(t.m.texts[0],
              sprache == 2 ? text::kMeldungMusikdateiBeschaedigt.english : text::kMeldungMusikdateiBeschaedigt.deutsch);
  }
}

// The RIFF size at byte 4 is 36 plus the data size in a WAV with a 44-byte header. So 10 would
// mean -26 bytes of data, and 0x80000000 is negative as a signed 32-bit number. 0x7FFFFFF0 is
// still positive but promises nearly 2 GiB in a file of 84 bytes. A 0 in `riff` or `keep` leaves
// that part of the file alone.
TEST(MusicFile, DamagedHeadersAreRefusedWithoutHugeAllocations) {
  const struct {
    const char* what;
    uint32_t riff;
    std::size_t keep;
    MusikImport result;
  } cases[] = {
      {"RIFF size of 2 GiB", 0x7FFFFFF0u, 0, MusikImport::Damaged},
      {"negative data size", 10, 0, MusikImport::FormatRefused},
      {"negative RIFF size", 0x80000000u, 0, MusikImport::FormatRefused},
      {"header cut short", 0, 30, MusikImport::FormatRefused},
  };
  for (const auto& c : cases) {
    Import t;
    const std::string path = t.wav("bad.wav", Ramp(10));
    auto bytes = test::ReadAll(path);
    if (c.riff) le::put32(&bytes[4], c.riff);
    if (c.keep) bytes.resize(c.keep);
    test::WriteAll(path, bytes);
    EXPECT_EQ(t.load(path), c.result) << c.what;
    t.expectUnchanged(c.what);
  }
}

TEST(MusicFile, PathLongerThanTheRecordHoldsIsRefused) {
  Import t;
  const std::string path = "/" + std::string(300, 'a') + ".wav";
  EXPECT_EQ(t.load(path), MusikImport::NotOpened);  // no such file: silent, as for any missing file
  // The file name has 254 characters, within the usual limit of 255 for one name, so the file can
  // really be written; the directory in front takes the whole path past 259. The length is thus
  // refused for a file that exists, whereas the missing one above stays silent.
  const std::string longPath = t.dir.path() + "/" + std::string(250, 'b') + ".wav";
  t.wav(std::string(250, 'b') + ".wav", Ramp(10));
  EXPECT_EQ(t.load(longPath), MusikImport::PathTooLong);
  ASSERT_EQ(t.m.texts.size(), 1u);
  EXPECT_NE(t.m.texts[0].find("259"), std::string::npos);
  t.expectUnchanged("long path");
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// A known signal with a spread spectrum: a sweep from 100 Hz to 8 kHz over the three
// seconds on the left, another sweep down on the right.
std::vector<int16_t> Sweeps(int frames) {
  std::vector<int16_t> s(2 * static_cast<std::size_t>(frames));
  // The left ear's frequency is 100 * 80^(t/T) Hz, hence k = ln 80: 100 Hz at the start, 8000 Hz
  // at the end. T follows `frames`, so a longer signal sweeps more slowly over the same range.
  const double T = frames / 44100.0, k = std::log(80.0);
  for (int n = 0; n < frames; ++n) {
    const double t = n / 44100.0;
    // The phase is the integral of the frequency. Putting the momentary frequency times t into the
    // sine would sweep too far.
    const double up = 2 * std::numbers::pi * 100.0 * T / k * (std::exp(k * t / T) - 1);
    // The derivative is 6000 - 5000 * t / T, so the right ear falls evenly from 6000 Hz to 1000
    // Hz. The ears differ, which lets a swap or a mix of them show.
    const double down = 2 * std::numbers::pi * (6000.0 * t - 2500.0 * t * t / T);
    s[2 * n] = static_cast<int16_t>(std::lrint(9000 * std::sin(up)));
    s[2 * n + 1] = static_cast<int16_t>(std::lrint(9000 * std::sin(down)));
  }
  return s;
}

// 44.1 kHz stereo as MP3, through libsndfile (written as floats).
bool WriteMp3(const std::string& path, const std::vector<int16_t>& samples) {
  SF_INFO info{};
  info.channels = 2;
  info.samplerate = 44100;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!sf) return false;
  std::vector<float> f(samples.begin(), samples.end());
  // libsndfile takes floats from -1 to 1, so the peak of 9000 becomes about 0.27.
  for (auto& v : f) v /= 32768.0f;
  const auto frames = static_cast<sf_count_t>(f.size() / 2);
  // The result is kept until after sf_close, which must run even after a short write to release
  // the handle. Closing may also write the last data, so its own result counts.
  const bool written = sf_writef_float(sf, f.data(), frames) == frames;
  return sf_close(sf) == 0 && written;
}

// The largest normalised correlation of one ear of `got` with `want` over lags of up to
// 3000 frames either way (codecs and resamplers may shift the start).
double BestCorrelation(const std::vector<int16_t>& want, const std::vector<int16_t>& got, int ear) {
  const long n = static_cast<long>(std::min(want.size(), got.size()) / 2);
  double best = 0;
  for (long lag = -3000; lag <= 3000; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    // Leaving out 3000 frames at both ends keeps i + lag inside the shorter signal for each lag.
    // One frame in three is enough here and saves time. Signals of 6000 frames or fewer give 0.
    for (long i = 3000; i < n - 3000; i += 3) {
      const double x = want[2 * i + ear], y = got[2 * (i + lag) + ear];
      xy += x * y, xx += x * x, yy += y * y;
    }
    // Dividing by both energies makes the figure independent of loudness: 1 means the same shape.
    // The small term avoids dividing by zero on silence.
    best = std::max(best, xy / std::sqrt(xx * yy + 1e-9));
  }
  return best;
}

TEST(MusicFile, CompressedFilesAreDecodedToTheSlotsFormat) {
  Import t;
  const auto known = Sweeps(3 * 44100);
  const std::string wav = t.wav("known.wav", known);
  // MP3, and a 48 kHz mono FLAC by sox's own converter.
  ASSERT_TRUE(WriteMp3(t.dir.file("known.mp3"), known));
  ASSERT_EQ(test::RunCommand("sox '" + wav + "' -r 48000 -c 1 '" + t.dir.file("mono48k.flac") + "'"), 0);

  ASSERT_EQ(t.load(t.dir.file("known.mp3")), MusikImport::Loaded);
  EXPECT_TRUE(t.m.texts.empty());
  EXPECT_EQ(t.e.MusikNr, 10);
  EXPECT_EQ(t.e.musikDateiText(), t.dir.file("known.mp3"));
  EXPECT_EQ(t.pos, 0);
  // An MP3 is made of frames of 1152 samples, so its length may be off by up to one of them.
  EXPECT_NEAR(t.music.frames, 3 * 44100, 1152);
  EXPECT_EQ(t.p.calls.front(), "lamp red");
  EXPECT_EQ(t.p.calls.back(), "hide");
  EXPECT_GT(BestCorrelation(known, t.music.samples, 0), 0.99);
  EXPECT_GT(BestCorrelation(known, t.music.samples, 1), 0.99);

  ASSERT_EQ(t.load(t.dir.file("mono48k.flac")), MusikImport::Loaded);
  // Three seconds at 48 kHz are 144,000 frames, which resampling brings to 132,300.
  EXPECT_NEAR(t.music.frames, 3 * 44100, 2);
  // sox made the mono file as the mean of the ears; both ears now hold it.
  std::vector<int16_t> mean(known.size());
  for (std::size_t i = 0; i < known.size(); i += 2)
    mean[i] = mean[i + 1] = static_cast<int16_t>((known[i] + known[i + 1]) / 2);
  EXPECT_GT(BestCorrelation(mean, t.music.samples, 0), 0.999);
  for (int32_t i = 0; i < t.music.frames; ++i) ASSERT_EQ(t.music.samples[2 * i], t.music.samples[2 * i + 1]) << i;
}

// The decoder reads files through a window of its own: what it decodes from files several
// windows long, MP3 (read a frame at a time) and FLAC (in large blocks), is word for word what
// libsndfile decodes reading the file itself.
TEST(MusicFile, DecodedFilesAreWhatLibsndfileReadsFromThem) {
  Import t;
  const std::string wav = t.wav("known.wav", Sweeps(40 * 44100));
  ASSERT_TRUE(WriteMp3(t.dir.file("known.mp3"), Sweeps(40 * 44100)));
  ASSERT_EQ(test::RunCommand("sox '" + wav + "' '" + t.dir.file("known.flac") + "'"), 0);
  for (const char* name : {"known.mp3", "known.flac"}) {
    const std::string path = t.dir.file(name);
    // Makes sure the files are long enough to test the crossing from one window to the next.
    ASSERT_GT(test::ReadAll(path).size(), 2u * 65536) << name;
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr) << name;
    ASSERT_EQ(info.samplerate, 44100);
    ASSERT_EQ(info.channels, 2);
    // The spare room is for a stream longer than its stated length; the vector then shrinks to the
    // frames really read.
    std::vector<float> f(2 * static_cast<std::size_t>(info.frames) + 4096);
    f.resize(2 * static_cast<std::size_t>(sf_readf_float(sf, f.data(), static_cast<sf_count_t>(f.size() / 2))));
    sf_close(sf);
    std::vector<int16_t> want(f.size());
    // Decoded sound can reach or pass full scale: 1.0 gives 32768, which does not fit 16 bits and
    // is held at 32767.
    for (std::size_t i = 0; i < f.size(); ++i)
      want[i] = static_cast<int16_t>(std::lrint(std::clamp(f[i] * 32768.0f, -32768.0f, 32767.0f)));

    auto decoder = AudioDecoder::Open(path);
    ASSERT_NE(decoder, nullptr) << name;
    std::vector<int16_t> got;
    // The stated size of 1 << 30 bytes is far above the real one, to keep the expansion limit out
    // of this comparison.
    EXPECT_EQ(DecodeWithin(*decoder, 1 << 30, got, [](int64_t) { return true; }), DecodeEnd::Whole) << name;
    EXPECT_FALSE(decoder->error()) << name;
    // Compared inside EXPECT_TRUE so that a failure prints two counts, not millions of words.
    EXPECT_TRUE(got == want) << name << ": " << got.size() << " words, libsndfile " << want.size();
  }
}

// A stream longer than the music kept is cut there (and says so); one that unpacks to more
// than its file's size can plausibly hold stops as implausible after little work; one whose
// progress answers "stop" ends there with nothing kept.
TEST(MusicFile, DecodingStopsAtTheLengthKeptAnImplausibleExpansionAndACancel) {
  test::TempDir dir;
  const std::string path = dir.file("silence.flac");
  ASSERT_EQ(
      test::RunCommand("ffmpeg -v error -y -f lavfi -i anullsrc=r=2757:cl=stereo -t 600 -c:a flac '" + path + "'"), 0);
  auto decoder = AudioDecoder::Open(path);
  ASSERT_TRUE(decoder);
  std::vector<int16_t> out;
  // The huge file size rules out the expansion limit, leaving only the length of five seconds to
  // end the decoding.
  EXPECT_EQ(DecodeWithin(
                *decoder, int64_t{1} << 40, out, [](int64_t) { return true; }, 5 * 44100),
            DecodeEnd::Cut);
  EXPECT_EQ(out.size(), 2u * 5 * 44100);
  // The reads' room: 4096 frames at 2757 Hz become at most 17 times as many.
  EXPECT_LE(out.capacity(), 2u * 6 * 44100 + 2u * 17 * 4096) << "memory only for what is kept";
  decoder = AudioDecoder::Open(path);
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  int64_t reached = 0;
  // Now the real size is given. `out` still holds the five seconds from before, so finding it
  // empty afterwards shows that it was cleared.
  EXPECT_EQ(DecodeWithin(*decoder, bytes, out,
                         [&](int64_t f) {
                           reached = f;
                           return true;
                         }),
            DecodeEnd::Implausible);
  EXPECT_TRUE(out.empty());
  // Stopped once the sound passed 400 bytes for each byte of the file (or ten seconds).
  EXPECT_LE(reached * 4, std::max<int64_t>(kMaxExpansion * bytes, 10 * 4 * 44100));
  decoder = AudioDecoder::Open(path);
  int calls = 0;
  // The comma counts the call first and then answers; the answer turns false once three seconds
  // are decoded.
  EXPECT_EQ(DecodeWithin(*decoder, int64_t{1} << 40, out, [&](int64_t f) { return ++calls, f < 3 * 44100; }),
            DecodeEnd::Cancelled);
  EXPECT_TRUE(out.empty());
  EXPECT_GE(calls, 2);
  EXPECT_LT(calls, 10) << "stopped when asked, long before the ten minutes";
}

TEST(MusicFile, CompressedNamesThatCannotBeReadChangeNothing) {
  Import t;
  // An MP3 frame starts with eleven set bits, which repeated 0x5A never contains. The name is
  // accepted here and the content fails, hence FormatRefused with the text that a wrong kind also
  // gets.
  test::WriteAll(t.dir.file("noise.mp3"), std::vector<uint8_t>(5000, 0x5A));
  test::WriteAll(t.dir.file("empty.opus"), {});
  for (const char* name : {"noise.mp3", "empty.opus"}) {
    t.m.texts.clear();
    EXPECT_EQ(t.load(t.dir.file(name)), MusikImport::FormatRefused) << name;
    EXPECT_EQ(t.m.texts, std::vector<std::string>{kNotMusicDe}) << name;
    t.expectUnchanged(name);
  }
  t.m.texts.clear();
  EXPECT_EQ(t.load(t.dir.file("gone.flac")), MusikImport::NotOpened);
  EXPECT_TRUE(t.m.texts.empty());
  t.expectUnchanged("missing");
}

// FLAC's metadata blocks: a large block that the file holds (padding left by a tagger) is
// read past; a block whose header claims more than the file holds makes the file refused.
TEST(MusicFile, FlacMetadataIsBelievedOnlyAsFarAsTheFileReaches) {
  Import t;
  const std::string wav = t.wav("known.wav", Sweeps(4410));
  const std::string flac = t.dir.file("known.flac");
  ASSERT_EQ(test::RunCommand("sox '" + wav + "' '" + flac + "'"), 0);
  const auto plain = test::ReadAll(flac);
  ASSERT_GT(plain.size(), 42u);
  ASSERT_EQ(std::string(plain.begin(), plain.begin() + 4), "fLaC");
  // A padding block of 100,000 bytes behind STREAMINFO (4 + 34 bytes), taking over its
  // "last block" flag.
  auto padded = plain;
  constexpr uint32_t kPadding = 100000;
  // A block header is one byte of flag and type (1 is padding), then the length in three bytes,
  // highest first: 100,000 is 01 86 A0.
  std::vector<uint8_t> block = {static_cast<uint8_t>(0x01 | (plain[4] & 0x80)), kPadding >> 16 & 0xFF,
                                kPadding >> 8 & 0xFF, kPadding & 0xFF};
  block.resize(4 + kPadding, 0);
  // STREAMINFO is no longer the last block once padding follows it. With the flag left set, a
  // reader would take the padding for sound.
  padded[4] &= 0x7F;
  padded.insert(padded.begin() + 42, block.begin(), block.end());
  test::WriteAll(t.dir.file("padded.flac"), padded);
  ASSERT_EQ(t.load(t.dir.file("padded.flac")), MusikImport::Loaded);
  EXPECT_NEAR(t.music.frames, 4410, 2);

  const struct {
    const char* what;
    std::size_t keep;
  } damaged[] = {{"a padding block cut short", padded.size() - plain.size() + 42 + 100},
                 {"the file ending in a block header", 44}};
  for (const auto& c : damaged) {
    Import d;
    const std::string path = d.dir.file("damaged.flac");
    // Keeping 44 bytes leaves two of the four header bytes behind STREAMINFO, which ends at byte
    // 42.
    test::WriteAll(path, std::vector<uint8_t>(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(c.keep)));
    EXPECT_EQ(d.load(path), MusikImport::FormatRefused) << c.what;
    EXPECT_EQ(d.m.texts, std::vector<std::string>{kNotMusicDe}) << c.what;
    d.expectUnchanged(c.what);
  }
}

}  // namespace
}  // namespace sv
