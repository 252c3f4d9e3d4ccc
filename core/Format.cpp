/*
 * Formats numbers and times as text and converts UTF-8 to other encodings. The conversions form a
 * chain: NextUtf8 decodes one character, Utf8ToUtf16 loops over it, and Utf8ToLatin1 maps the
 * resulting units, so a change to what counts as valid reaches them all. FormatC switches the
 * thread's locale for one call, while LocalTimeText uses the locale in force.
 */
#include "core/Format.h"

#include <ctime>

#include <locale.h>
#include <clocale>
#include <cstdarg>
#include <cstdio>

namespace sv {

namespace {

// The "C" locale, made once; uselocale switches only this thread, for one call.
locale_t cLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

std::string FormatC(const char* format, ...) {
  // The previous locale must be put back before returning, so an early return added below would
  // leave the thread in the "C" locale.
  const locale_t previous = ::uselocale(cLocale());
  char buf[128];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  std::string out;
  // n leaves out the terminator, so 127 characters fit the buffer and 128 do not. A negative n, a
  // formatting error, gives an empty string.
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) {
    out.assign(buf, static_cast<std::size_t>(n));
  } else if (n > 0) {
    out.resize(static_cast<std::size_t>(n) + 1);
    // The first pass used up args, so the list is started again.
    va_start(args, format);
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(static_cast<std::size_t>(n));
  }
  ::uselocale(previous);
  return out;
}

Utf8Char NextUtf8(std::string_view s) {
  Utf8Char u;
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    return {lead, 1, Utf8Char::Ok};
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07;
  } else {
    return u;  // a continuation byte or 0xF8..0xFF: no sequence starts here
  }
  // The untouched u means U+FFFD with length 1, so a caller that advances by length can still find
  // a character starting inside the broken sequence.
  if (length > s.size()) return u;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[k]);
    if ((next & 0xC0) != 0x80) return u;
    c = (c << 6) | (next & 0x3F);
  }
  // Indexed by sequence length: the smallest code that needs that many bytes. The bytes 0xC0 0x80
  // decode to 0, below 0x80, and are Invalid with length 2.
  static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = c >= kSmallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  return {valid ? c : char32_t{0xFFFD}, length, valid ? Utf8Char::Ok : Utf8Char::Invalid};
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf8Char u = NextUtf8(text.substr(i));
    if (u.kind != Utf8Char::Ok) {
      out += u'\uFFFD';
      // Moves one byte even when an Invalid sequence is longer, so its continuation bytes each add
      // a U+FFFD of their own: 0xC0 0x80 gives two.
      ++i;
      continue;
    }
    char32_t c = u.code;
    i += u.length;
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string Utf8ToLatin1(std::string_view text) {
  std::string out;
  for (const char16_t c : Utf8ToUtf16(text)) {
    if (c < 0x100) {
      out += static_cast<char>(c);
    } else if (c == u'\u2013' || c == u'\u2014') {
      out += '-';
    } else if (c == u'\u201C' || c == u'\u201D' || c == u'\u201E') {
      out += '"';
    } else if (c < 0xDC00 || c > 0xDFFF) {  // one '?' for a pair of surrogates
      out += '?';
    }
  }
  return out;
}

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    // Only the name is folded, so a capital ASCII letter in the ending would never match.
    const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != ending[i]) return false;
  }
  return true;
}

std::string LocalTimeText(int64_t unixSeconds, const char* format) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  // strftime returns 0 when the text and its terminator exceed 64 bytes; the buffer is then
  // unspecified and must not be read.
  return std::strftime(text, sizeof text, format, &local) ? std::string(text) : std::string();
}

}  // namespace sv
