#include "playback/Export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <memory>

#include "core/Format.h"
#include "core/LittleEndian.h"
#include "tests/playback/ExportWorld.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

TEST(Duration, TextsToFrames) {
  const struct {
    const char* text;
    long long frames;  // 0: refused
  } cases[] = {
      {"1", 2646000},  {"0,5", 1323000}, {"0.5", 1323000},    {"1,5 min", 3969000},
      {"+2", 5292000}, {",5", 1323000},  {"405", 1071630000}, {"", 0},
      {"abc", 0},      {"0", 0},         {"1,2,3", 0},        {"-1", 0},
      {"1-", 0},       {"500", 0},       {"406", 0},          {"0,0000001", 0},
      {",", 0},
  };
  for (const auto& c : cases) {
    const auto frames = ExportFrames(c.text);
    if (c.frames == 0) {
      EXPECT_FALSE(frames) << c.text;
    } else {
      ASSERT_TRUE(frames) << c.text;
      EXPECT_EQ(*frames, c.frames) << c.text;
    }
  }
  EXPECT_EQ(*ReadDurationMinutes("1,5 min"), 1.5L);
  EXPECT_EQ(*ReadDurationMinutes("x"), 0.0L);
  EXPECT_FALSE(ReadDurationMinutes("1,2,3"));
  // Only the first 100 characters count.
  EXPECT_EQ(*ReadDurationMinutes(std::string(100, ' ') + "7"), 0.0L);
}

// The field is read per UTF-16 unit, by its low 8 bits, as typed in the window or given
// to sonaveil-render in UTF-8.
TEST(Duration, FieldTextIsReadPerCharacterByItsLowEightBits) {
  using namespace std::string_literals;
  const struct {
    const char* utf8;
    std::string bytes;
  } cases[] = {
      {"1\u00bd", "1\xbd"s},            // one and a half: the fraction sign is no digit
      {"\u0131,5", "1,5"s},             // U+0131 is 0x131: its low 8 bits are the digit 1
      {"\u4e09", "\x09"s},              // a CJK numeral: a tab, dropped later
      {"\U0001F600 2", "\x3d\x00 2"s},  // a surrogate pair: two units
      {"\xff"
       "3",
       "\xfd"
       "3"s},  // malformed UTF-8: U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(DurationFieldBytes(Utf8ToUtf16(c.utf8)), c.bytes) << c.utf8;
  EXPECT_EQ(ExportFrames(DurationFieldBytes(u"\u0131,5 min")), 3969000u);
  EXPECT_EQ(ExportFrames(DurationFieldBytes(u"1\u00bd")), 2646000u);
  // 100 units, then a digit: the digit is past the field's limit.
  EXPECT_EQ(DurationFieldBytes(std::u16string(100, u'\u00e4') + u"7").size(), 100u);
}

TEST(Duration, ExportNameRule) {
  EXPECT_EQ(ExportFileNameRule("/x/mix"), "/x/mix.wav");
  EXPECT_EQ(ExportFileNameRule("/x/mix.WAV"), "/x/mix.WAV.wav");
  EXPECT_EQ(ExportFileNameRule("/x/mix.wav"), "/x/mix.wav");
  // The encoded formats keep their extension, in any case; anything else is a WAV name.
  for (const char* kept : {"/x/mix.mp3", "/x/mix.FLAC", "/x/mix.Opus"}) EXPECT_EQ(ExportFileNameRule(kept), kept);
  EXPECT_EQ(ExportFileNameRule("/x/mix.ogg"), "/x/mix.ogg.wav");
  EXPECT_EQ(ExportFormatOfExportName("/x/mix.FLAC"), ExportFormat::Flac);
  EXPECT_EQ(ExportFormatOfExportName("/x/mixwav"), ExportFormat::Wav);
  // The dialog's type adds its extension to a name that has none of the four.
  struct {
    const char* chosen;
    ExportFormat type;
    const char* name;
  } typed[] = {{"/x/mix", ExportFormat::Mp3, "/x/mix.mp3"},
               {"/x/mix.v2", ExportFormat::Opus, "/x/mix.v2.opus"},
               {"/x/mix.flac", ExportFormat::Mp3, "/x/mix.flac"},
               {"/x/mix", ExportFormat::Wav, "/x/mix"},
               {"/x/mixwav", ExportFormat::Flac, "/x/mixwav"}};
  for (const auto& c : typed) EXPECT_EQ(ExportNameForType(c.chosen, c.type), c.name) << c.chosen;
}

struct World : test::ExportWorld {
  MixExport job;
  MixExport::Start start(const std::string& duration, const std::string& name = "out.wav") {
    tone.DeriveFromSetting(e);
    return job.start(dir.file(name), duration, in(), m, e.Sprache);
  }
  int runToEnd() {
    int ticks = 0;
    bool clipped;
    while (job.tick(in(), clipped, m) == MixExport::Tick::Rendered) ++ticks;
    return ticks;
  }
  std::vector<int16_t> samples(const std::string& name = "out.wav") {
    const auto bytes = test::ReadAll(dir.file(name));
    std::vector<int16_t> s((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(le::get16(&bytes[44 + 2 * i]));
    return s;
  }
};

TEST(Export, OneMinuteFileHasTheCanonicalHeaderAndSizes) {
  World w;
  ASSERT_EQ(w.start("1"), MixExport::Start::Started);
  EXPECT_EQ(w.job.ExportTotal, 2 * 2646000);
  EXPECT_EQ(w.state.ToneFactor, 0.0f);
  EXPECT_TRUE(w.job.running());
  EXPECT_EQ(w.runToEnd(), (2 * 2646000 + 16383) / 16384);
  EXPECT_FALSE(w.job.running());
  const auto bytes = test::ReadAll(w.dir.file("out.wav"));
  const uint32_t n = 2646000;
  ASSERT_EQ(bytes.size(), 44 + 4u * n);
  const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 44);
  std::vector<uint8_t> expected{'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                ' ', 16,  0,   0,   0,  1, 0,   2,   0,   0x44, 0xAC, 0,   0,   0x10, 0xB1,
                                2,   0,   4,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};
  le::put32(&expected[4], 36 + 4 * n);
  le::put32(&expected[40], 4 * n);
  EXPECT_EQ(head, expected);
  EXPECT_EQ(w.job.progress(), 1000);
}

TEST(Export, ToneEntersWithTheSecondBlockAtItsFirstStep) {
  World w;
  w.e.TinnFreqL = w.e.TinnFreqR = 997;
  w.e.TinnFreqVolL = w.e.TinnFreqVolR = 1.0f;
  ASSERT_EQ(w.start("0,1"), MixExport::Start::Started);
  w.runToEnd();
  const auto s = w.samples();
  for (int k = 0; k < 16384; ++k) ASSERT_EQ(s[k], 0) << k;
  int peak = 0;
  for (int k = 16384; k < 2 * 16384; ++k) peak = std::max(peak, std::abs(static_cast<int>(s[k])));
  // 16384 steps of 0.000005: 0.08192 of full scale, the whole-mix fade being 1 by then.
  EXPECT_NEAR(peak, 0.08192 * 32767, 3);
}

TEST(Export, ShortExportEnvelopeRisesToAboutPoint9AndEndsNearPoint735) {
  World w;
  w.slots->nature.samples = {10000, 10000};
  w.slots->nature.frames = 1;
  w.e.NaturklangEinL = w.e.NaturklangEinR = 1;
  w.e.NaturklangVolL = w.e.NaturklangVolR = 1.0f;
  ASSERT_EQ(w.start("0,01"), MixExport::Start::Started);
  EXPECT_EQ(w.job.ExportTotal, 2 * 26460);
  w.runToEnd();
  const auto s = w.samples();
  ASSERT_EQ(s.size(), 52920u);
  // Each of the first 20000 values adds 0.00005 and takes 0.000005: 0.9 after them;
  // the remaining 32920 take 0.000005 each: 0.7354 at the end.
  const int top = *std::max_element(s.begin(), s.end());
  EXPECT_NEAR(top, 9000, 3);
  EXPECT_NEAR(s.back(), 7354, 3);
  EXPECT_NEAR(w.state.FadeFactor, 0.7354f, 0.0005f);
}

TEST(Export, StopLeavesAValidWavOfWhatWasWritten) {
  World w;
  ASSERT_EQ(w.start("1"), MixExport::Start::Started);
  bool clipped;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(w.job.tick(w.in(), clipped, w.m), MixExport::Tick::Rendered);
  w.job.stop();
  EXPECT_FALSE(w.job.running());
  w.job.stop();  // a second stop does nothing
  const auto bytes = test::ReadAll(w.dir.file("out.wav"));
  ASSERT_EQ(bytes.size(), 44u + 3 * 32768);
  EXPECT_EQ(le::get32(&bytes[4]), 36u + 3 * 32768);
  EXPECT_EQ(le::get32(&bytes[40]), 3u * 32768);
}

TEST(Export, RefusedDurationsAndUncreatableFiles) {
  World w;
  w.state.FadeFactor = 1.0f;
  w.state.MusikPos = 88;
  EXPECT_EQ(w.start("abc"), MixExport::Start::DurationRefused);
  EXPECT_EQ(w.state.FadeFactor, 0.0f);  // reset before the duration is read
  EXPECT_EQ(w.state.MusikPos, 0);
  w.e.Sprache = 2;
  EXPECT_EQ(w.start("0"), MixExport::Start::DurationRefused);
  EXPECT_EQ(w.job.start(w.dir.file("no/folder/x.wav"), "1", w.in(), w.m, 1), MixExport::Start::CannotCreate);
  EXPECT_EQ(w.m.texts,
            (std::vector<std::string>{"Bitte eine Zeitdauer ungleich 0 wählen.",
                                      "Please choose a duration not equal to zero.", "Could not write the file!"}));
  EXPECT_FALSE(w.job.running());
  EXPECT_FALSE(std::filesystem::exists(w.dir.file("out.wav")));
}

TEST(Export, WriteFailureStopsAndIsReported) {
  World w;
  ASSERT_EQ(w.start("1"), MixExport::Start::Started);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 200000;  // the disk fills up after about six blocks
  ::setrlimit(RLIMIT_FSIZE, &small);
  bool clipped;
  MixExport::Tick t;
  int ticks = 0;
  while ((t = w.job.tick(w.in(), clipped, w.m)) == MixExport::Tick::Rendered) ++ticks;
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(t, MixExport::Tick::WriteFailed);
  EXPECT_LT(ticks, 20);
  EXPECT_FALSE(w.job.running());
  EXPECT_EQ(w.m.texts, std::vector<std::string>{"Could not write the file!"});
  // The header tells exactly the whole frames on disk.
  const auto bytes = test::ReadAll(w.dir.file("out.wav"));
  ASSERT_GE(bytes.size(), 44u);
  const auto field = [&](std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
  };
  EXPECT_EQ(field(40), bytes.size() - 44);
  EXPECT_EQ(field(4), bytes.size() - 8);
  EXPECT_EQ((bytes.size() - 44) % 4, 0u);
}

}  // namespace
}  // namespace sv
