// The printout of the settings overview: its four grids as one fixed-width text table for
// a monospaced font.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace sv {

// One grid as it is shown: row 0 holds the headers, each row three cell texts (UTF-8).
using GridTexts = std::vector<std::array<std::string, 3>>;

// The printout: four empty lines, then per grid a rule of 67 underscores, an empty line,
// the header line, a second rule, the data lines and two empty lines. A table line is
// "     %25s %20s %20s\n" with the first text left-aligned in its 25 characters and the
// others right-aligned; widths are minimums and count characters, not bytes.
std::string PrintoutText(const std::vector<GridTexts>& grids);

// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(const std::string& text);

}  // namespace sv
