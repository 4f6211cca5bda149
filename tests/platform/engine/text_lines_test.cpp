#include "platform/engine/text_lines.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A font whose every character (a UTF-8 sequence counts once) is 10 units
// wide at its reference size of 20, with lines of 16 + 4.
FontMeasures tenPerCharacter() {
  return {.widthOf =
              [](const std::string& text) {
                double characters = 0;
                for (const char c : text) {
                  // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so they are skipped; a
                  // two-byte character counts once.
                  if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) characters += 1;
                }
                return characters * 10;
              },
          .ascent = 16,
          .descent = 4,
          .referenceSize = 20};
}

std::vector<std::string> texts(const TextLines& laid) {
  std::vector<std::string> out;
  for (const TextLines::Line& line : laid.lines) out.push_back(line.text);
  return out;
}

TEST(TextLines, BreaksBetweenWordsAtTheWrapWidthAndAlwaysAtNewLines) {
  struct Case {
    const char* name;
    std::string text;
    double wrapWidth;  // at font size 10: 5 units a character
    std::vector<std::string> lines;
  };
  // A line may fill the width exactly: "one two" is 7 * 5 = 35 units and stays whole at 35, and
  // the space at a break is dropped. At 20, "ij xy" would need 25, so "xy" moves down.
  const std::vector<Case> cases = {
      {"no wrapping: one line per new line", "one two three\nfour", 0, {"one two three", "four"}},
      {"words up to the width stay together", "one two three", 35, {"one two", "three"}},
      {"a word too long is cut where it overflows", "abcdefghij xy", 20, {"abcd", "efgh", "ij", "xy"}},
      {"a character is never cut apart", "\xc3\xa9\xc3\xa9\xc3\xa9", 10, {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
      {"narrower than one character: one a line", "abc", 1, {"a", "b", "c"}},
      {"an empty paragraph is an empty line", "a\n\nb", 50, {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(texts(layOutLines(tenPerCharacter(), 10, c.text, c.wrapWidth)), c.lines) << c.name;
  }
}

TEST(TextLines, SizesAreTheReferenceMeasuresScaledToTheFontSize) {
  const TextLines one = layOutLines(tenPerCharacter(), 10, "abc\nab", 0);
  EXPECT_DOUBLE_EQ(one.lines[0].width, 15);
  EXPECT_DOUBLE_EQ(one.lines[1].width, 10);
  EXPECT_DOUBLE_EQ(one.width, 15);  // the widest line
  EXPECT_DOUBLE_EQ(one.lineHeight, 10);
  EXPECT_DOUBLE_EQ(one.ascent, 8);
  EXPECT_DOUBLE_EQ(one.height, 20);

  const TextLines wrapped = layOutLines(tenPerCharacter(), 10, "ab", 40);
  EXPECT_DOUBLE_EQ(wrapped.width, 40);  // the wrap width, however short the lines
  // A font size of zero gives no lines at all, not one line of zero height.
  EXPECT_TRUE(layOutLines(tenPerCharacter(), 0, "ab", 0).lines.empty());
}

TEST(TextLines, ALineStartsWhereItsAlignmentPutsItInTheBox) {
  EXPECT_DOUBLE_EQ(alignedLineStart(TextAlign::Left, 100, 40), 0);
  EXPECT_DOUBLE_EQ(alignedLineStart(TextAlign::Center, 100, 40), 30);
  EXPECT_DOUBLE_EQ(alignedLineStart(TextAlign::Right, 100, 40), 60);
}

}  // namespace
}  // namespace engine
