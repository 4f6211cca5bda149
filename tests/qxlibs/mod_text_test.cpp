/*
 * Checks how kit.modText turns a spaced title into separate text objects inside a group. The
 * parameterised suite feeds it a title, an alignment and a starting x, then compares each child's
 * text and left and right edges with numbers worked out by hand. A second test draws two titles
 * into one group and reads back font, size and colour. Both rely on the children standing in the
 * group in the order of the title's words.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/qxlibs/kit_fixture.hpp"

namespace {

using qx_testing::KitTest;

// One expected word with its left and right edges in content coordinates.
struct Drawn {
  std::string text;
  double xMin;
  double xMax;
};

struct TitleCase {
  const char* title;
  const char* align;
  double x;
  std::vector<Drawn> words;
};

// KitTest already derives from the gtest base, so the parameter comes in through
// WithParamInterface and not TestWithParam, which would bring a second one.
class ModTextTest : public KitTest, public ::testing::WithParamInterface<TitleCase> {};

// The fixed measurer makes each letter 0.5 x 14 = 7 units wide.
TEST_P(ModTextTest, PlacesEachWordAfterTheLastOneAndItsGap) {
  const TitleCase& c = GetParam();
  const engine::GroupPtr group = h.display().newGroup();
  kit.modText(*group, c.title, 14, c.x, 100, "Roboto-Thin", c.align);

  // Fatal, because the loop below uses the expected index on the children.
  ASSERT_EQ(group->numChildren(), c.words.size());
  for (std::size_t i = 0; i < c.words.size(); ++i) {
    const auto* text = dynamic_cast<const engine::Text*>(group->children()[i].get());
    ASSERT_NE(text, nullptr);
    const port::Rect box = text->contentBounds();
    EXPECT_EQ(text->text(), c.words[i].text) << i;
    EXPECT_DOUBLE_EQ(box.xMin, c.words[i].xMin) << i;
    EXPECT_DOUBLE_EQ(box.xMax, c.words[i].xMax) << i;
    EXPECT_DOUBLE_EQ(box.yMax, 100) << i;  // bottom edge on y
  }
}

INSTANTIATE_TEST_SUITE_P(
    Titles, ModTextTest,
    ::testing::Values(
        TitleCase{"S |2| I |2| G |2| N |10| I |2| N", "right", 10,
                  {{"S", 10, 17}, {"I", 19, 26}, {"G", 28, 35}, {"N", 37, 44}, {"I", 54, 61},
                   {"N", 63, 70}}},
        TitleCase{"S |2| I |2| G |2| N |10| I |2| N", "center", 10,
                  {{"S", 10, 17}, {"I", 19, 26}, {"G", 28, 35}, {"N", 37, 44}, {"I", 54, 61},
                   {"N", 63, 70}}},
        // Leftwards: right edges on the running x.
        TitleCase{"S |2| I |2| G |2| N |10| I |2| N", "left", 300,
                  {{"S", 293, 300}, {"I", 284, 291}, {"G", 275, 282}, {"N", 266, 273},
                   {"I", 249, 256}, {"N", 240, 247}}},
        // Words apart by a single blank touch; a gap without its closing blank is none.
        TitleCase{"AB CD |10|E", "right", 0, {{"AB", 0, 14}, {"CD", 14, 28}, {"E", 28, 35}}}));

TEST_F(KitTest, ModTextUsesFontSizeAndColourWhenGiven) {
  const engine::GroupPtr group = h.display().newGroup();
  kit.modText(*group, "E |2| V", 14, 0, 50, "Roboto-Thin", "right", qx::kAccent);
  kit.modText(*group, "X", 20, 0, 80, "FuturaLT", "right");

  ASSERT_EQ(group->numChildren(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    // The reference cast throws if a child is no Text, which fails the test.
    const auto& text = dynamic_cast<const engine::Text&>(*group->children()[i]);
    // Children 0 and 1 are E and V of the first title; child 2 is X, drawn without a colour and so
    // expected to have the default Color.
    const bool accent = i < 2;
    EXPECT_EQ(text.style().font, accent ? "Roboto-Thin" : "FuturaLT");
    EXPECT_EQ(text.style().fontSize, accent ? 14 : 20);
    EXPECT_EQ(text.style().color, accent ? qx::kAccent : port::Color{});
  }
}

}  // namespace
