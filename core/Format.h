// Numbers as the program shows them: printf conversions with a decimal point, whatever
// locale the desktop runs in (Qt sets the C library's locale from the environment, and a
// German locale would print "0,50").
#pragma once

#include <cstddef>
#include <cstdint>

#include <string>
#include <string_view>

namespace sv {

std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The UTF-8 character at the front of `s` (not empty). A byte that starts no sequence, or a
// sequence cut short, is Malformed with length 1; a whole sequence that encodes an overlong
// form, a surrogate or a value above U+10FFFF is Invalid with its full length.
struct Utf8Char {
  enum Kind { Ok, Malformed, Invalid };
  char32_t code = 0xFFFD;
  std::size_t length = 1;
  Kind kind = Malformed;
};
Utf8Char NextUtf8(std::string_view s);

// UTF-8 as UTF-16 code units; a malformed or invalid sequence's first byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-8 as Latin-1 (ISO 8859-1) bytes, for formats that hold nothing else; a character beyond
// it becomes '?' (a dash "-", typographic quotes '"').
std::string Utf8ToLatin1(std::string_view text);

// Whether `name` ends in `ending` (given in lower case), ASCII letters compared in any case:
// the file kinds by their extension.
bool EndsWithNoCase(std::string_view name, std::string_view ending);

// Unix seconds as local time by strftime's `format`.
std::string LocalTimeText(int64_t unixSeconds, const char* format);

}  // namespace sv
