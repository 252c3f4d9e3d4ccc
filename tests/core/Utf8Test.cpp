#include <gtest/gtest.h>

#include <string>

#include "core/Format.h"

namespace sv {
namespace {

// The one decoder every text path uses (RTF, diary notes, programme names, UTF-16): each case's
// code point and length worked out by hand from the encoding's bit patterns.
TEST(Utf8, EachSequenceIsReadOrRefusedWithItsLength) {
  struct Case {
    std::string bytes;
    char32_t code;
    std::size_t length;
    Utf8Char::Kind kind;
  };
  const Case cases[] = {
      {"A", U'A', 1, Utf8Char::Ok},
      {"\xC3\xA4rger", 0xE4, 2, Utf8Char::Ok},                   // ä: 110 00011, 10 100100
      {"\xE2\x82\xAC", 0x20AC, 3, Utf8Char::Ok},                 // €
      {"\xF0\x9F\x8E\xB5", 0x1F3B5, 4, Utf8Char::Ok},            // a musical note, beyond the BMP
      {"\x80", 0xFFFD, 1, Utf8Char::Malformed},                  // a continuation byte alone
      {"\xF8\x88\x80\x80\x80", 0xFFFD, 1, Utf8Char::Malformed},  // five-byte forms are gone
      {"\xE2\x82", 0xFFFD, 1, Utf8Char::Malformed},              // cut short
      {"\xE2(\xAC", 0xFFFD, 1, Utf8Char::Malformed},             // a continuation missing
      {"\xC0\x80", 0xFFFD, 2, Utf8Char::Invalid},                // overlong NUL
      {"\xE0\x80\xAF", 0xFFFD, 3, Utf8Char::Invalid},            // overlong '/'
      {"\xED\xA0\x80", 0xFFFD, 3, Utf8Char::Invalid},            // a surrogate, U+D800
      {"\xF4\x90\x80\x80", 0xFFFD, 4, Utf8Char::Invalid},        // U+110000
  };
  for (const Case& c : cases) {
    const Utf8Char u = NextUtf8(c.bytes);
    EXPECT_EQ(u.code, c.code) << c.bytes;
    EXPECT_EQ(u.length, c.length) << c.bytes;
    EXPECT_EQ(u.kind, c.kind) << c.bytes;
  }
  EXPECT_EQ(Utf8ToUtf16("a\xC0\x80"
                        "b\xF0\x9F\x8E\xB5"),
            u"a\uFFFD\uFFFDb\U0001F3B5");
}

}  // namespace
}  // namespace sv
