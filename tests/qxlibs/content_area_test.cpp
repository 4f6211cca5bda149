/*
 * Checks how the content area is chosen from the screen's shape, how the kit derives its screen
 * edges and centre from the stage mapping, and that the kit's numbered sheets match their frame
 * tables. The first two are tables of cases run through one test body each. The metrics cases pass
 * the content size in directly, so they can pair a screen with an area that does not fit its
 * shape.
 */
#include "qxlibs/content_area.hpp"

#include <gtest/gtest.h>

#include "qxlibs/qx.hpp"
#include "tests/qxlibs/kit_fixture.hpp"

namespace {

struct AreaCase {
  port::ScreenPixels screen;
  port::Size content;
};

class ContentAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(ContentAreaTest, FollowsTheScreensShape) {
  EXPECT_EQ(qx::contentAreaFor(GetParam().screen), GetParam().content);
}

// Screens taller than 1.5 times their width keep 320 across and grow in height: 320 * 2688 / 1242
// = 692.6, rounded up to 693. Wider ones keep 480 in height and grow in width: 480 * 800 / 1000 =
// 384. A screen of no size falls back to 320 x 480.
INSTANTIATE_TEST_SUITE_P(Screens, ContentAreaTest,
                         ::testing::Values(AreaCase{{640, 960}, {320, 480}},     // exactly 1.5
                                           AreaCase{{640, 1136}, {320, 568}},
                                           AreaCase{{750, 1334}, {320, 570}},    // 569.2 rounds up
                                           AreaCase{{768, 1024}, {360, 480}},    // exact quotient
                                           AreaCase{{1242, 2688}, {320, 693}},
                                           AreaCase{{1536, 2048}, {360, 480}},
                                           AreaCase{{800, 1000}, {384, 480}},
                                           AreaCase{{0, 0}, {320, 480}}));

// top and left are the expected screen origin in content units, negative where the screen shows
// more than the content area.
struct MetricsCase {
  port::ScreenPixels screen;
  port::Size content;
  double top;
  double left;
};

class ScreenMetricsTest : public ::testing::TestWithParam<MetricsCase> {};

// The visible area reaches past the content area where the screen's shape
// leaves a margin: the edges are the screen origin and the content size
// minus it; the centre stays the content area's.
TEST_P(ScreenMetricsTest, ComeFromTheStageMapping) {
  const MetricsCase& c = GetParam();
  sim::SimConfig config;
  config.screen = c.screen;
  testing_support::Harness h(config, c.content);
  const qx::QX kit(h.runtime(), {});
  EXPECT_NEAR(kit.ScreenTop, c.top, 1e-9);
  EXPECT_NEAR(kit.ScreenLeft, c.left, 1e-9);
  EXPECT_NEAR(kit.ScreenBottom, c.content.height - c.top, 1e-9);
  EXPECT_NEAR(kit.ScreenRight, c.content.width - c.left, 1e-9);
  EXPECT_EQ(kit.ScreenCenterX, c.content.width / 2);
  EXPECT_EQ(kit.ScreenCenterY, c.content.height / 2);
  EXPECT_EQ(kit.dCW, c.content.width);
  EXPECT_EQ(kit.dCH, c.content.height);
}

// In the second case the scale is 2, so 568 units of height are visible for 480 of content, and
// the spare 88 split into 44 above and below. In the third the scale is 1024 / 480, so 360 units
// of width are visible and 20 spare lie on each side.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenMetricsTest,
                         ::testing::Values(MetricsCase{{640, 1136}, {320, 568}, 0, 0},
                                           MetricsCase{{640, 1136}, {320, 480}, -44, 0},
                                           MetricsCase{{768, 1024}, {320, 480}, 0, -20}));

TEST(KitSheets, LoadsTheNineSheetsByNumber) {
  testing_support::Harness h;
  const qx::QX kit(h.runtime(), {});
  // Slot 0 stays empty so that a sheet's number is its index. The constructor alone loads the
  // sheets; Init is not needed.
  EXPECT_EQ(kit.mySheets[0], nullptr);
  for (std::size_t n = 1; n <= 9; ++n) {
    ASSERT_NE(kit.mySheets.at(n), nullptr) << n;
    ASSERT_NE(kit.mySheetsInfo.at(n), nullptr) << n;
    EXPECT_EQ(kit.mySheetsInfo.at(n)->number(), static_cast<int>(n));
    // Sheet images are the app's own resources.
    EXPECT_EQ(kit.mySheets.at(n)->file(),
              h.device().directories().resources / ("gfx/sheet" + std::to_string(n) + "gfx.png"));
    EXPECT_EQ(kit.mySheets.at(n)->frameCount(),
              static_cast<int>(kit.mySheetsInfo.at(n)->getSheet().frames.size()));
  }
}

}  // namespace
