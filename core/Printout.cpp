/*
 * Builds the whole table in one string, cell by cell; both pad helpers measure with Utf8Length, so
 * multi-byte letters do not shift the columns.
 */
#include "core/Printout.h"

namespace sv {

namespace {

constexpr const char* kIndent = "     ";

void padLeft(std::string& out, const std::string& text, std::size_t width) {
  const std::size_t n = Utf8Length(text);
  // Tested first because the subtraction is unsigned and would wrap for a text longer than width.
  if (n < width) out.append(width - n, ' ');
  out += text;
}

void padRight(std::string& out, const std::string& text, std::size_t width) {
  const std::size_t n = Utf8Length(text);
  out += text;
  if (n < width) out.append(width - n, ' ');
}

// 67 spans the three columns and their gaps: 25 + 1 + 20 + 1 + 20.
std::string rule() { return std::string(kIndent) + std::string(67, '_'); }

}  // namespace

std::size_t Utf8Length(const std::string& text) {
  std::size_t n = 0;
  // Continuation bytes (10xxxxxx) are skipped, so C3 A9 counts as one.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string PrintoutText(const std::vector<GridTexts>& grids) {
  std::string out = "\n\n\n\n";
  for (const GridTexts& grid : grids) {
    for (std::size_t r = 0; r < grid.size(); ++r) {
      if (r == 0) out += rule() + "\n\n";
      out += kIndent;
      padRight(out, grid[r][0], 25);
      out += ' ';
      padLeft(out, grid[r][1], 20);
      out += ' ';
      padLeft(out, grid[r][2], 20);
      out += '\n';
      if (r == 0) out += rule() + "\n";
    }
    out += "\n\n";
  }
  return out;
}

}  // namespace sv
