/*
 * Checks the setting record as a 624-byte image and the rules that act on its fields. Records go
 * through toBytes and fromBytes, and the tests read the image at fixed offsets, so a field that
 * moves shows up even where a round trip would still succeed. The defaults, the multiplier rule
 * and the length limit of the music path are then tested on records built here. The tests share
 * two small helpers but no state.
 */
#include "core/Einstellung.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace sv {
namespace {

// Puts the value together from single bytes, so the result does not depend on the byte order of
// the machine. Widening before the shift keeps a high top byte out of signed arithmetic.
uint32_t word(const TEinstellung::Bytes& b, std::size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

TEST(Einstellung, FieldsLieAtTheirOffsetsLittleEndian) {
  TEinstellung e;
  e.EinfuehrungGelesen = 1;
  e.Sprache = 2;
  e.TinnFreqL = 1000.0f;
  e.TremFreqR = 5.0f;
  e.GeraeuschVol[0][1] = 0.25f;
  e.GeraeuschVol[11][0] = 0.5f;
  e.NaturklangVolR = 0.75f;
  e.NaturklangNr = 14;
  e.MusikNr = 10;
  e.GeraeuschEin[11][1] = 1;
  e.NaturklangEinL = 1;
  e.MusikEinR = 1;
  e.FreqFaktorR = 2;
  e.FreqFaktorL = -7;
  e.setMusikDatei("/m.wav");
  e.KerbModus = 1;
  e.KerbBreite = 0.5f;
  e.AbgleichVonL = 1000.0f;
  e.AbgleichBisR = 5.0f;
  e.TonAusR = 1;
  const auto b = e.toBytes();
  // The right multiplier lies before the left one, at 356 and 360; -7 is stored in two's
  // complement as 0xFFFFFFF9.
  const std::pair<std::size_t, uint32_t> expected[] = {
      {0, 1},
      {4, 2},
      {8, 1},              // the notch on
      {12, 0x447A0000u},   // 1000.0f
      {56, 0x40A00000u},   // TremFreqR 5.0f
      {64, 0x3E800000u},   // noise 0 right 0.25f
      {148, 0x3F000000u},  // noise 11 left at 60 + 8*11
      {156, 0x3F000000u},  // the notch half an octave wide
      {160, 0x447A0000u},  // the left ear's matches from 1000 Hz
      {172, 0x40A00000u},  // the right ear's up to 5 Hz
      {180, 1},            // the right tone out of the mix
      {192, 0x3F400000u},
      {196, 14},
      {208, 10},
      {304, 1},  // noise 11 right on at 216 + 88
      {340, 1},
      {352, 1},
      {356, 2},
      {360, 0xFFFFFFF9u},
  };
  for (auto [at, value] : expected) EXPECT_EQ(word(b, at), value) << "offset " << at;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[364])), "/m.wav");
  EXPECT_EQ(bits(1000.0f), 0x447A0000u);
}

TEST(Einstellung, AllBytesRoundTripIncludingReservedAndPathTail) {
  std::mt19937 rng(42);
  TEinstellung::Bytes in;
  // The fixed seed gives the same bytes on each run. Images are compared rather than fields, since
  // random bits may form a NaN, which does not equal itself.
  for (auto& b : in) b = static_cast<uint8_t>(rng());
  in[364 + 3] = 0;  // a short path with garbage after its terminator
  EXPECT_EQ(TEinstellung::fromBytes(in).toBytes(), in);
}

TEST(Einstellung, DefaultsKeepIntroductionMultipliersAndPath) {
  TEinstellung::Bytes raw;
  // 0xAB marks what the defaults leave alone: such bytes still hold it afterwards.
  raw.fill(0xAB);
  TEinstellung e = TEinstellung::fromBytes(raw);
  EinstellungVorgaben(e);
  const auto b = e.toBytes();
  EXPECT_EQ(word(b, 0), 0xABABABABu);
  EXPECT_EQ(e.Sprache, 1);
  EXPECT_EQ(word(b, 8), 0u);
  EXPECT_EQ(e.TinnFreqL, 1000.0f);
  EXPECT_EQ(e.TinnFreqR, 1000.0f);
  for (std::size_t at = 20; at < 44; at += 4) EXPECT_EQ(word(b, at), 0u) << at;
  for (std::size_t at = 44; at < 60; at += 4) EXPECT_EQ(word(b, at), bits(2.0f)) << at;
  for (std::size_t at = 60; at < 356; ++at) EXPECT_EQ(b[at], 0) << at;
  // From 356 on lie the two multipliers and, from 364, the 260 bytes of the path.
  for (std::size_t at = 356; at < 624; ++at) EXPECT_EQ(b[at], 0xAB) << at;
}

TEST(Einstellung, MultipliersNormalisedRightThenLeft) {
  // Only a stored 2 stays 2; other values, negative ones too, become 1.
  const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {3, 1}, {7, 1}};
  for (auto [stored, expected] : cases) {
    TEinstellung e;
    e.FreqFaktorL = stored;
    e.FreqFaktorR = stored;
    FreqFaktorenNormalisieren(e);
    EXPECT_EQ(e.FreqFaktorL, expected) << stored;
    EXPECT_EQ(e.FreqFaktorR, expected) << stored;
  }
}

// The field has 260 bytes and one is needed for the terminator. A refused path leaves the former
// one in place.
TEST(Einstellung, MusicPathOfAtMost259BytesFitsLongerIsRefused) {
  TEinstellung e;
  EXPECT_TRUE(e.setMusikDatei(std::string(259, 'x')));
  EXPECT_EQ(e.musikDateiText().size(), 259u);
  EXPECT_FALSE(e.setMusikDatei(std::string(260, 'y')));
  EXPECT_EQ(e.musikDateiText(), std::string(259, 'x'));
  // A field without a terminator (a damaged file) reads as 260 bytes and no further.
  e.MusikDatei.fill('z');
  EXPECT_EQ(e.musikDateiText(), std::string(260, 'z'));
}

}  // namespace
}  // namespace sv
