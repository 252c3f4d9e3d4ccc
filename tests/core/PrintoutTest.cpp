// The printout text of the overview's grids and the RTF writer.
#include <gtest/gtest.h>

#include <sstream>

#include "core/Printout.h"
#include "core/Rtf.h"

namespace sv {
namespace {

// A newline ends a line and starts none, so "6300\n\n\n" gives the line with 6300 and two empty
// ones, not three.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Expected lines made with Python's ljust and "%25s %20s %20s".
TEST(PrintoutText, FixedWidthTableWithLongTextsPushingTheLine) {
  // The 28 characters of the whale's name overflow their column of 20 and push "dto." 8 places to
  // the right; nothing is cut. The two labels of the second grid lie on and just past the limit of
  // 25: the one with 27 moves its values by 2.
  const std::vector<GridTexts> grids = {
      {{"Naturklänge", "L", "R"},
       {"Pegel [dB] (0..1):", "-8.9 (0.36)", "-8.9 (0.36)"},
       {"Beschreibung:", "Buckelwale - Plettenberg Bay", "dto."}},
      {{"exactly twenty-five chars", "L", "R"}, {"twenty-seven characters now", "1000", "6300"}},
  };
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      "",
      "     ___________________________________________________________________",
      "",
      "     Naturklänge                                  L                    R",
      "     ___________________________________________________________________",
      "     Pegel [dB] (0..1):                 -8.9 (0.36)          -8.9 (0.36)",
      "     Beschreibung:             Buckelwale - Plettenberg Bay                 dto.",
      "",
      "",
      "     ___________________________________________________________________",
      "",
      "     exactly twenty-five chars                    L                    R",
      "     ___________________________________________________________________",
      "     twenty-seven characters now                 1000                 6300",
      "",
      "",
  };
  const std::string text = PrintoutText(grids);
  EXPECT_EQ(linesOf(text), expected);
  EXPECT_TRUE(text.ends_with("6300\n\n\n"));
  // The table is 72 characters wide, counted in characters, not bytes.
  EXPECT_EQ(Utf8Length(expected[6]), 72u);
  // The ä takes two bytes in UTF-8, hence 73 bytes for 72 characters (5 of indent, 25 + 1 + 20 + 1
  // + 20). Padding by bytes would shift the columns of this line.
  EXPECT_EQ(expected[6].size(), 73u);
}

TEST(PrintoutText, NoiseGridBlockHasSixteenLinesAndTwoEmptyOnes) {
  GridTexts noise(13, {"Zikade:", "---", "---"});
  noise[0] = {"Tinnitus-Geräusch", "L", "R"};
  const auto lines = linesOf(PrintoutText({noise}));
  ASSERT_EQ(lines.size(), 4u + 16u + 2u);
  EXPECT_EQ(lines[4].find_first_not_of(' '), 5u);
  EXPECT_EQ(lines[19], "     Zikade:                                    ---                  ---");
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "");
}

TEST(RtfText, EscapesFormatsAndTables) {
  RtfDocument d;
  d.paragraphs.push_back({RtfAlign::Left, {RtfRun{.text = "a{b}\\c"}}});
  RtfRun fancy{.text = "Größe €😀\tx\nnew line",
               .family = "DejaVu Sans",
               .fixedPitch = false,
               .pointSize = 14,
               .bold = true,
               .italic = true,
               .underline = true,
               .colour = 0xC80000};
  // The second run starts with \plain, which ends the bold, italic and underline of the first. The
  // space after \cf1 belongs to the control word, so the text's own space makes it two.
  d.paragraphs.push_back({RtfAlign::Center, {fancy, RtfRun{.text = " plain"}}});
  // The stray 0xC3 becomes U+FFFD, while the control character 0x01 is dropped and leaves the
  // spaces on both sides of it. 10.3 points are 20.6 half points, rounded to 21.
  d.paragraphs.push_back({RtfAlign::Right, {RtfRun{.text = "bad \xC3 \x01 byte", .pointSize = 10.3}}});
  // U+1F600 is the surrogate pair D83D DE00, as signed numbers -10179 and -8704; U+FFFD is -3.
  const std::string expected =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
      "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}{\\f1\\fnil\\fcharset0 DejaVu Sans;}}\n"
      "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}\n"
      "\\pard\\ql\\plain\\f0\\fs20\\cf1 a\\{b\\}\\\\c\\par\n"
      "\\pard\\qc\\plain\\f1\\fs28\\cf2\\b\\i\\ul Gr\\u246\\'f6\\u223\\'dfe \\u8364\\'80\\u-10179\\'3f\\u-8704\\'3f"
      "\\tab x\\line new line\\plain\\f0\\fs20\\cf1  plain\\par\n"
      "\\pard\\qr\\plain\\f0\\fs21\\cf1 bad \\u-3\\'3f  byte\n"
      "}\n";
  EXPECT_EQ(RtfText(d), expected);
}

TEST(RtfText, EmptyDocumentIsStillAFile) {
  // Courier New is listed as font 0 even when no run uses it, whereas the colour table keeps just
  // its empty first entry: black, too, is added only with a run.
  EXPECT_EQ(RtfText({}),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n"
            "{\\colortbl;}\n}\n");
}

}  // namespace
}  // namespace sv
