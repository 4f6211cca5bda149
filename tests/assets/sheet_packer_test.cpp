/*
 * Checks where packSheet places frames on a sheet of a given size. Positions come back in the
 * order of the items, whatever order they were placed in, and one frame that cannot be placed or
 * measured makes the whole result empty. The rules give the margin at the sheet's edge and the
 * spacing between frames.
 */
#include "assets/sheet_packer.hpp"

#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace assets {
namespace {

using Positions = std::vector<Position>;

TEST(SheetPacker, LargestFrameGoesToTheCornerInsideTheMargin) {
  const std::vector<PackItem> items = {{10, 10, std::nullopt}, {40, 30, std::nullopt}};
  // The second item is larger and takes the corner at the margin, 2,2. The first goes to its right
  // at x = 2 + 40 + 2 = 44: margin plus width plus spacing.
  EXPECT_EQ(packSheet(items, 100, 100, {.margin = 2, .spacing = 2}), (Positions{{44, 2}, {2, 2}}));
}

// The gap is kept between frames but not needed at the far edges.
TEST(SheetPacker, SpacingDecidesWhetherFramesFit) {
  struct Row {
    int width;
    int spacing;
    bool fits;
  };
  // The frames are as high as the sheet, so they can stand only side by side: 49 + 2 + 49 = 100
  // fits, 50 + 2 + 50 = 102 does not.
  const Row rows[] = {{49, 2, true}, {50, 2, false}, {50, 0, true}, {51, 0, false}};
  for (const Row& row : rows) {
    const std::vector<PackItem> items(2, PackItem{row.width, 100, std::nullopt});
    const auto placed = packSheet(items, 100, 100, {.margin = 0, .spacing = row.spacing});
    EXPECT_EQ(placed.has_value(), row.fits) << row.width << " wide, spacing " << row.spacing;
    if (placed) {
      EXPECT_EQ(*placed, (Positions{{0, 0}, {row.width + row.spacing, 0}}));
    }
  }
}

TEST(SheetPacker, PinnedFramesStayAndOthersKeepTheGapToThem) {
  const std::vector<PackItem> items = {
      {20, 20, std::nullopt}, {50, 50, Position{0, 0}}, {20, 20, std::nullopt}};
  // The free frames line up right of the pinned one at x = 50 + 3 = 53, the second below the first
  // at y = 20 + 3 = 23.
  EXPECT_EQ(packSheet(items, 80, 80, {.margin = 0, .spacing = 3}),
            (Positions{{53, 0}, {0, 0}, {53, 23}}));
}

TEST(SheetPacker, TooManyFramesDoNotFit) {
  const std::vector<PackItem> items(5, PackItem{50, 50, std::nullopt});
  EXPECT_EQ(packSheet(items, 100, 100, {.margin = 0, .spacing = 0}), std::nullopt);
}

// Found by fuzzing: sizes near the int limits overflowed the sums of edges
// and areas. What cannot be measured does not fit; large sheets still pack.
TEST(SheetPacker, SizesBeyondTheLimitDoNotFit) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Row {
    const char* what;
    std::vector<PackItem> items;
    int width;
    int height;
    PackRules rules;
  };
  const Row rows[] = {
      {"the fuzzer's input: pinned at the int minimum, negative width",
       {{-kMax, 1, Position{kMin, 0}}},
       100,
       100,
       {}},
      {"width at the int maximum", {{kMax, 1, std::nullopt}}, kMax, 100, {}},
      {"negative height", {{10, -5, std::nullopt}}, 100, 100, {}},
      {"negative sheet", {{10, 10, std::nullopt}}, -100, 100, {}},
      {"spacing past the limit", {{10, 10, std::nullopt}}, 100, 100, {.margin = 0, .spacing = kMax}},
      {"negative margin", {{10, 10, std::nullopt}}, 100, 100, {.margin = -1, .spacing = 0}},
      {"frame past 2^20", {{(1 << 20) + 1, 1, std::nullopt}}, 1 << 20, 1 << 20, {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(packSheet(row.items, row.width, row.height, row.rules), std::nullopt) << row.what;
  }

  // Two frames of 2^39 units each: their areas are compared without overflow.
  const std::vector<PackItem> halves(2, PackItem{1 << 20, 1 << 19, std::nullopt});
  // Stacked, the two heights of 2^19 add up to the full 2^20, so a sheet right at the limit still
  // packs, with no gap or margin under the default rules.
  EXPECT_EQ(packSheet(halves, 1 << 20, 1 << 20, {}), (Positions{{0, 0}, {0, 1 << 19}}));
}

}  // namespace
}  // namespace assets
