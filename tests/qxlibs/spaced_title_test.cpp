#include "qxlibs/spaced_title.hpp"

#include <gtest/gtest.h>

namespace qx {
namespace {

struct Case {
  const char* title;
  std::vector<TitleWord> words;
};

class SpacedTitleTest : public ::testing::TestWithParam<Case> {};

TEST_P(SpacedTitleTest, SplitsWordsAndGaps) {
  EXPECT_EQ(parseSpacedTitle(GetParam().title), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, SpacedTitleTest,
    ::testing::Values(
        Case{"S |2| I |2| G |2| N |10| I |2| N",
             {{"S", 2}, {"I", 2}, {"G", 2}, {"N", 10}, {"I", 2}, {"N", 0}}},
        // A single blank is a separator of its own: the words touch.
        Case{"AB CD", {{"AB", 0}, {"CD", 0}}},
        // No closing blank after the gap: no gap.
        Case{"N |10|I", {{"N", 0}, {"I", 0}}},
        // Three digits are no gap: the third digit and the bar form a word.
        Case{"N |100| I", {{"N", 0}, {"0|", 0}, {"I", 0}}},
        // A bar with no blank before it belongs to the word.
        Case{"N|2| I", {{"N|2|", 0}, {"I", 0}}},
        // A title ending on a separator adds nothing.
        Case{"E |2| N |2| ", {{"E", 2}, {"N", 2}}},
        Case{"", {}},
        Case{"   ", {}}));

}  // namespace
}  // namespace qx
