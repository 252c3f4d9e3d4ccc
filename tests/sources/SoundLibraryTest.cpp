/*
 * Checks the reading of a sound library file, from the word-by-word descrambling up to whole
 * entries landing in the slots. Most tests write a small library with the library writer, load it
 * through a reader and compare the slots with the samples that went in. Messages and progress
 * calls are recorded by test doubles, so their order is checked too. The later tests take the file
 * away, damage it or ask for numbers it does not hold, and expect messages and no newly filled
 * slots.
 */
#include "sources/SoundLibrary.h"

#include <gtest/gtest.h>

#include "core/LittleEndian.h"
#include "sources/Descrambler.h"
#include "tests/support/TestSupport.h"
#include "tools/LibraryWriter.h"

namespace sv {
namespace {

using test::CapturedMeldungen;
using test::Ramp;
using test::RecordedProgress;

TEST(Descrambler, FirstWordsByHand) {
  // Start 677: the register runs 1354, 2708, 5416; the toggle 1, 0, 1 at bit 13.
  // Masks 0x254A, 0x0A94, 0x3528; a stored word is the masked sample with its bytes swapped.
  Descrambler d;
  d.reset();
  EXPECT_EQ(d.next(0x4A25), 0);
  EXPECT_EQ(d.next(0x940A), 0);
  // Mask 0x3528 is stored as 0x2835. Flipping bit 8 of the stored word flips bit 0 of the sample
  // once the bytes are swapped back, hence 0x0001.
  EXPECT_EQ(d.next(static_cast<uint16_t>(0x2835 ^ 0x0100)), 0x0001);
  // The register is reduced by the modulus once it reaches it: 677 * 2^6 = 43328 - 32749.
  d.reset();
  for (int i = 0; i < 5; ++i) d.next(0);
  Descrambler e;
  e.reset();
  for (int i = 0; i < 5; ++i) e.scramble(0);
  // The sixth step is the first to reach the modulus, since 677 * 2^5 is 21664. The toggle is 0
  // there, so the mask is the bare register 10579 = 0x2953, stored as 0x5329.
  EXPECT_EQ(e.scramble(0), static_cast<uint16_t>(((43328 - 32749) >> 8) | (((43328 - 32749) & 0xFF) << 8)));
}

// A small library: noises of 10 and 3 frames, nature entries of 1000 and 5 frames, and
// five music entries.
struct Library {
  test::TempDir dir;
  std::string path = dir.file("sv.dll");
  // One flat list in group order, which the tests index directly: nature number k is entries[2 +
  // k], music number n is entries[3 + n].
  std::vector<LibraryEntry> entries{
      {EntryGroup::Noise, Ramp(10, 3, 1, 2)},      {EntryGroup::Noise, Ramp(3, -5, 100, 7)},
      {EntryGroup::Nature, Ramp(1000, 11, -9, 4)}, {EntryGroup::Nature, Ramp(5, 1, 1, 1)},
      {EntryGroup::Music, Ramp(7, 2, 2, 2)},       {EntryGroup::Music, Ramp(1003, 13, 0, 0)},
      {EntryGroup::Music, Ramp(2, 9, 9, 9)},       {EntryGroup::Music, Ramp(4, 8, 8, 8)},
      {EntryGroup::Music, Ramp(6, 6, 6, 6)},
  };
  // An empty string means the file was written. A constructor cannot use ASSERT_EQ, so a failure
  // here is recorded and the test runs on.
  Library() { EXPECT_EQ(WriteLibrary(path, entries), ""); }
};

TEST(SoundLibrary, LoadsEveryGroupSampleExact) {
  Library lib;
  CapturedMeldungen m;
  RecordedProgress p;
  auto slots = std::make_unique<SoundSlots>();
  TSoundLibrary reader(lib.path, m, p);
  reader.GeraeuscheLaden(*slots);
  EXPECT_EQ(slots->noise[0].samples, lib.entries[0].samples);
  EXPECT_EQ(slots->noise[1].samples, lib.entries[1].samples);
  EXPECT_EQ(slots->noise[1].frames, 3);
  EXPECT_TRUE(slots->noise[2].empty());
  // Nature numbers count from 0, so 1 is the second entry; music numbers count from 1.
  reader.NaturklangLaden(1, *slots);
  EXPECT_EQ(slots->nature.samples, lib.entries[3].samples);
  reader.MusikLaden(2, *slots);
  EXPECT_EQ(slots->music.samples, lib.entries[5].samples);
  reader.MusikLaden(0, *slots);  // no music chosen yet: the first piece
  EXPECT_EQ(slots->music.samples, lib.entries[4].samples);
  reader.MusikLaden(5, *slots);
  EXPECT_EQ(slots->music.samples, lib.entries[8].samples);
  EXPECT_TRUE(m.texts.empty());
  EXPECT_TRUE(p.calls.empty() || p.calls.front() == "show");
}

// A mask depends on how many words went through since the last reset, so state carried over from
// an earlier entry would garble the next one.
TEST(SoundLibrary, EntryDescramblesTheSameWhateverWasLoadedBefore) {
  Library lib;
  CapturedMeldungen m;
  RecordedProgress p;
  auto fresh = std::make_unique<SoundSlots>();
  TSoundLibrary(lib.path, m, p).NaturklangLaden(0, *fresh);
  auto used = std::make_unique<SoundSlots>();
  TSoundLibrary reader(lib.path, m, p);
  reader.GeraeuscheLaden(*used);
  reader.MusikLaden(3, *used);
  reader.NaturklangLaden(0, *used);
  EXPECT_EQ(used->nature.samples, fresh->nature.samples);
  EXPECT_EQ(fresh->nature.samples, lib.entries[2].samples);
}

TEST(SoundLibrary, NatureEntryOf1000FramesFills4000BytesWithTheProgressSequence) {
  Library lib;
  CapturedMeldungen m;
  RecordedProgress p;
  auto slots = std::make_unique<SoundSlots>();
  TSoundLibrary(lib.path, m, p).NaturklangLaden(0, *slots);
  EXPECT_EQ(slots->nature.frames, 1000);
  EXPECT_EQ(slots->nature.samples.size() * sizeof(int16_t), 4000u);
  // 2000 words, step 200: the position moves past words 200, 400, ... 1800.
  const std::vector<std::string> expected{"show",  "min 0", "pos 1", "max 12", "pos 2",  "pos 3",  "pos 4", "pos 5",
                                          "pos 6", "pos 7", "pos 8", "pos 9",  "pos 10", "pos 11", "hide"};
  // The nine steps inside the data lead from position 1 to 10, and a last one to 11 precedes
  // hiding. Comparing the whole list also fixes the order, such as "pos 1" before "max 12".
  EXPECT_EQ(p.calls, expected);
}

TEST(SoundLibrary, MissingFileGivesItsMessagesAndKeepsSlots) {
  test::TempDir dir;
  const std::string path = dir.file("sv.dll");
  CapturedMeldungen m;
  RecordedProgress p;
  auto slots = std::make_unique<SoundSlots>();
  // Filled beforehand, so a failed load that cleared or replaced the slot would be noticed.
  slots->nature.samples = {1, 2};
  slots->nature.frames = 1;
  TSoundLibrary reader(path, m, p);
  reader.GeraeuscheLaden(*slots);
  reader.NaturklangLaden(0, *slots);
  reader.MusikLaden(1, *slots);
  // Three loads give four messages; the one naming the path comes third.
  EXPECT_EQ(m.texts,
            (std::vector<std::string>{"File-Error", "File-Error", "Could not open: " + path + " ", "File-Error"}));
  EXPECT_EQ(slots->nature.frames, 1);
  EXPECT_TRUE(slots->music.empty());
  EXPECT_EQ(p.calls, (std::vector<std::string>{"show", "hide", "show", "hide"}));
}

// Damaged containers: each is refused with "File-Error" and nothing is read out of bounds.
TEST(SoundLibrary, DamagedContainersAreRefused) {
  Library lib;
  const auto good = test::ReadAll(lib.path);
  // Works on a fresh copy of the good bytes, so each patched case differs from a valid library in
  // one 32-bit field only.
  auto patched = [&](std::size_t at, uint32_t value) {
    auto b = good;
    le::put32(&b[at], value);
    return b;
  };
  // Byte offset of the lengths, four bytes each: table + 4 * 8 is the one with index 8.
  const std::size_t table = 416;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"N0 above 100", patched(0, 101)},
      {"negative N0", patched(0, 0xFFFFFFFF)},
      {"negative N1", patched(4, 0x80000000)},
      {"negative length", patched(table + 4, 0xFFFFFFF0)},
      {"length past the end", patched(table + 4 * 8, 1000000)},
      {"huge length", patched(table, 0x7FFFFFFF)},
      {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 5000)},
      {"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 4)},
      {"empty file", {}},
  };
  for (const auto& c : cases) {
    test::WriteAll(lib.path, c.bytes);
    CapturedMeldungen m;
    RecordedProgress p;
    auto slots = std::make_unique<SoundSlots>();
    TSoundLibrary reader(lib.path, m, p);
    reader.GeraeuscheLaden(*slots);
    reader.NaturklangLaden(0, *slots);
    reader.MusikLaden(1, *slots);
    // One damaged length or a cut at the very end must make all three loads refuse, not just the
    // load of the entry concerned.
    EXPECT_EQ(m.texts, (std::vector<std::string>{"File-Error", "File-Error", "File-Error"})) << c.what;
    EXPECT_TRUE(slots->noise[0].empty() && slots->nature.empty() && slots->music.empty()) << c.what;
  }
}

TEST(SoundLibrary, NumbersWithoutATableEntryAreRefused) {
  Library lib;
  // 2 is one past the last nature entry; 1 << 30 times four bytes would wrap to 0 in 32 bits.
  for (int32_t k : {2, 15, -1, 1 << 30}) {
    CapturedMeldungen m;
    RecordedProgress p;
    auto slots = std::make_unique<SoundSlots>();
    TSoundLibrary reader(lib.path, m, p);
    reader.NaturklangLaden(k, *slots);
    // 2 is a valid music number, so 6, one past the last piece, takes its place.
    reader.MusikLaden(k == 2 ? 6 : k, *slots);
    EXPECT_EQ(m.texts, (std::vector<std::string>{"File-Error", "File-Error"})) << k;
    EXPECT_TRUE(slots->nature.empty() && slots->music.empty());
  }
}

}  // namespace
}  // namespace sv
