#include "core/Rtf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sv {

namespace {

// Decodes one code point at `i`, advancing it; U+FFFD for a malformed sequence.
char32_t nextCodePoint(const std::string& s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int length = 1;
  char32_t cp = 0xFFFD;
  if (b0 < 0x80) {
    cp = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    if (i + static_cast<std::size_t>(k) >= s.size() || (byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// The Windows-1252 byte of a character, or '?' where that code page has none.
unsigned char ansiOf(char32_t cp) {
  static constexpr char16_t k80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (cp >= 0xA0 && cp <= 0xFF) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (k80[i] != 0 && k80[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

// \uN with N a signed 16-bit number, followed by the one fallback character (\uc1) that
// readers without Unicode show. The fallback is written as a hex escape: some readers skip
// a whole word after \uN instead of one character.
void unicodeEscape(std::string& out, char32_t unit, unsigned char fallback) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit))) + "\\'";
  out += kHex[fallback >> 4];
  out += kHex[fallback & 15];
}

void escaped(std::string& out, const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = nextCodePoint(text, i);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\n') {
      out += "\\line ";
    } else if (cp == '\t') {
      out += "\\tab ";
    } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      // other control characters have no place in the text
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      unicodeEscape(out, cp, ansiOf(cp));
    } else {
      // Beyond the 16-bit plane: a surrogate pair.
      const char32_t v = cp - 0x10000;
      unicodeEscape(out, 0xD800 + (v >> 10), '?');
      unicodeEscape(out, 0xDC00 + (v & 0x3FF), '?');
    }
  }
}

template <class T>
std::size_t indexOf(std::vector<T>& table, const T& value) {
  const auto it = std::find(table.begin(), table.end(), value);
  if (it != table.end()) return static_cast<std::size_t>(it - table.begin());
  table.push_back(value);
  return table.size() - 1;
}

}  // namespace

std::string RtfText(const RtfDocument& document) {
  // The tables first: every font and colour in order of first use.
  std::vector<std::pair<std::string, bool>> fonts;
  std::vector<uint32_t> colours;
  for (const RtfParagraph& p : document.paragraphs)
    for (const RtfRun& r : p.runs) {
      indexOf(fonts, {r.family, r.fixedPitch});
      indexOf(colours, r.colour & 0xFFFFFFu);
    }
  if (fonts.empty()) fonts.push_back({"Courier New", true});

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + (fonts[i].second ? "\\fmodern" : "\\fnil") + "\\fcharset0 ";
    escaped(out, fonts[i].first);
    out += ";}";
  }
  out += "}\n{\\colortbl;";
  for (const uint32_t c : colours)
    out += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
           std::to_string(c & 0xFF) + ";";
  out += "}\n";

  for (std::size_t n = 0; n < document.paragraphs.size(); ++n) {
    const RtfParagraph& p = document.paragraphs[n];
    static constexpr const char* kAlign[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    out += "\\pard";
    out += kAlign[static_cast<int>(p.align)];
    for (const RtfRun& r : p.runs) {
      const long halfPoints = std::clamp(std::lround(r.pointSize * 2.0), 2L, 3276L);
      out += "\\plain\\f" + std::to_string(indexOf(fonts, {r.family, r.fixedPitch})) + "\\fs" +
             std::to_string(halfPoints) + "\\cf" + std::to_string(indexOf(colours, r.colour & 0xFFFFFFu) + 1);
      if (r.bold) out += "\\b";
      if (r.italic) out += "\\i";
      if (r.underline) out += "\\ul";
      out += ' ';
      escaped(out, r.text);
    }
    if (n + 1 < document.paragraphs.size()) out += "\\par";
    out += '\n';
  }
  out += "}\n";
  return out;
}

}  // namespace sv
