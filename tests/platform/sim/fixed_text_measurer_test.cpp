/*
 * Checks a text measurer that works by fixed rules, comparing both the size and the line breaks
 * for the same input.
 */
#include "platform/sim/fixed_text_measurer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sim::FixedTextMeasurer;

struct MeasureCase {
  std::string text;
  double fontSize;
  // 0 turns wrapping off; otherwise this width is reported even when the lines are shorter.
  double wrapWidth;
  port::Size expected;
  std::vector<std::string> lines;
};

const MeasureCase kCases[] = {
    {"Hello", 10, 0, {25, 12}, {"Hello"}},
    {"", 10, 0, {0, 12}, {""}},
    {"ab\ncdef", 20, 0, {40, 48}, {"ab", "cdef"}},
    {"h\xC3\xA9llo \xE2\x82\xAC", 10, 0, {35, 12}, {"h\xC3\xA9llo \xE2\x82\xAC"}},  // é, €: one each
    // 10 code points fit in 50 units at size 10.
    {"one two three four", 10, 50, {50, 24}, {"one two", "three four"}},
    {"abcdefghijklmnop", 10, 50, {50, 24}, {"abcdefghij", "klmnop"}},
    {"hi\n\nthere", 10, 100, {100, 36}, {"hi", "", "there"}},
};

TEST(FixedTextMeasurer, MeasuresByRuleAndWrapsAtSpaces) {
  const FixedTextMeasurer measurer;
  for (const MeasureCase& c : kCases) {
    SCOPED_TRACE(c.text);
    const port::Size size = measurer.measure("AnyFont", c.fontSize, c.text, c.wrapWidth);
    EXPECT_DOUBLE_EQ(size.width, c.expected.width);
    EXPECT_DOUBLE_EQ(size.height, c.expected.height);
    EXPECT_EQ(FixedTextMeasurer::lines(c.fontSize, c.text, c.wrapWidth), c.lines);
  }
}

}  // namespace
