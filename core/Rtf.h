// A writer of Rich Text Format (RTF 1.x) for the printout window's documents: paragraphs
// with alignment, runs with font, size, bold, italic, underline and colour. Characters
// beyond ASCII are written as \uN with a Windows-1252 fallback, so any reader shows them
// whatever its code page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sv {

struct RtfRun {
  std::string text;  // UTF-8; '\n' is a line break inside the paragraph, '\t' a tab
  std::string family = "Courier New";
  bool fixedPitch = true;
  double pointSize = 10.0;
  bool bold = false, italic = false, underline = false;
  uint32_t colour = 0x000000;  // 0xRRGGBB
  bool operator==(const RtfRun&) const = default;
};

enum class RtfAlign { Left, Right, Center, Justify };

struct RtfParagraph {
  RtfAlign align = RtfAlign::Left;
  std::vector<RtfRun> runs;
};

struct RtfDocument {
  std::vector<RtfParagraph> paragraphs;
};

// The whole file. Every paragraph but the last ends with \par, so a document of n lines
// reads back as n lines. Malformed UTF-8 becomes U+FFFD.
std::string RtfText(const RtfDocument& document);

}  // namespace sv
