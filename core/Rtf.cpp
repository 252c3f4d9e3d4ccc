#include "core/Rtf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Format.h"

namespace sv {

namespace {

// Decodes one code point at `i`, advancing it; U+FFFD for a malformed sequence (one byte) or
// an invalid one (the whole sequence).
char32_t nextCodePoint(const std::string& s, std::size_t& i) {
  const Utf8Char u = NextUtf8(std::string_view(s).substr(i));
  i += u.length;
  return u.code;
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
