/*
 * Checks the "please wait" overlay of the kit: its place in the stage, its text and layout, its
 * spinner and its hold on touches. The fixture puts a tap-counting screen underneath and opens the
 * curtain first, so a tap that goes missing can be blamed on the overlay alone. waitOn and waitOff
 * switch the one overlay, and the tests then read its parts or the tap count.
 */
#include <gtest/gtest.h>

#include "tests/qxlibs/kit_fixture.hpp"

namespace {

using qx_testing::KitTest;
using qx_testing::TapCounter;

struct WaitOverlayTest : KitTest {
  TapCounter screen{h};

  WaitOverlayTest() {
    h.addScene("screen", screen.script);
    h.scenes().gotoScene("screen");
    kit.Init();
    // The curtain starts opaque and swallows taps. A fade of length 0 still needs the loop to move
    // before it is open, hence the advance.
    kit.FadeIn(0);
    h.advance(20);
  }
};

TEST_F(WaitOverlayTest, LiesAboveTheScreensAndBeneathTheCurtain) {
  engine::Stage& stage = h.runtime().stage();
  const int screens = stage.indexOf(h.runtime().sceneLayer());
  ASSERT_NE(kit.waitOverlay(), nullptr);
  ASSERT_NE(kit.curtain(), nullptr);
  // The order on the stage decides what covers what: screens, then the overlay, then the curtain,
  // with nothing in between.
  EXPECT_EQ(stage.indexOf(*kit.waitOverlay()->group()), screens + 1);
  EXPECT_EQ(stage.indexOf(*kit.curtain()->rect()), screens + 2);
  EXPECT_EQ(kit.wait_back, kit.waitOverlay()->box());
}

TEST_F(WaitOverlayTest, StartsHiddenAndShowsTheDefaultOrTheGivenText) {
  EXPECT_FALSE(kit.isWaiting());
  EXPECT_FALSE(kit.wait_back->isShown());
  EXPECT_FALSE(h.shows("Sending Data ..."));

  kit.waitOn();
  EXPECT_TRUE(kit.isWaiting());
  EXPECT_TRUE(h.shows("Sending Data ..."));
  EXPECT_TRUE(kit.wait_back->isShown());

  // A second waitOn without a waitOff replaces the text of the overlay already up.
  kit.waitOn("Logging In...");
  EXPECT_TRUE(h.shows("Logging In..."));
  EXPECT_FALSE(h.shows("Sending Data ..."));

  // Shows do not count: one waitOff hides it.
  kit.waitOff();
  EXPECT_FALSE(kit.isWaiting());
  EXPECT_FALSE(h.shows("Logging In..."));
  EXPECT_FALSE(kit.wait_back->isShown());
  EXPECT_FALSE(kit.waitOverlay()->spinner()->isShown());
}

TEST_F(WaitOverlayTest, LaysOutTheBoxSpinnerAndText) {
  const qx::WaitOverlay& overlay = *kit.waitOverlay();
  EXPECT_EQ(kit.wait_back->fill().name(), "info_box@2x");
  EXPECT_EQ(kit.wait_back->contentBounds().center(), (port::Point{160, 284}));
  EXPECT_EQ(overlay.spinner()->contentBounds().center(), (port::Point{160 + 124, 284}));
  kit.waitOn("Loading Events");
  EXPECT_EQ(overlay.text()->contentBounds().center(), (port::Point{160 - 70, 284}));
  EXPECT_EQ(overlay.text()->style().fontSize, 18);
  EXPECT_EQ(overlay.text()->style().font, "Roboto-Thin");
}

// The box spans 15.5 to 304.5 and the spinner starts at 273.5; the text
// keeps 10 units from the box's edge and 8 from the spinner.
TEST_F(WaitOverlayTest, ALongTextStaysOffTheBoxsEdgeAndClearOfTheSpinner) {
  const qx::WaitOverlay& overlay = *kit.waitOverlay();
  struct Case {
    const char* text;
    double fontSize;
  };
  // The limits are 15.5 + 10 = 25.5 and 273.5 - 8 = 265.5, which gives a text at most 240 units.
  // Centred at x = 90 it would cross the left limit once wider than 129, so a longer one cannot
  // keep that place. The last case no longer fits at size 18 and is set at about 14.
  for (const Case& c : {Case{"Loading Events", 18}, Case{"Refreshing Data...", 18},
                        Case{"Sending your message to support now", 14}}) {
    SCOPED_TRACE(c.text);
    kit.waitOn(c.text);
    const port::Rect box = overlay.text()->contentBounds();
    EXPECT_GE(box.xMin, 15.5 + 10 - 1e-9);
    EXPECT_LE(box.xMax, 273.5 - 8 + 1e-9);
    EXPECT_NEAR(overlay.text()->style().fontSize, c.fontSize, 0.5);
    EXPECT_DOUBLE_EQ((box.yMin + box.yMax) / 2, 284);
  }
  // A short text again: back at its place and size.
  kit.waitOn("Loading Events");
  EXPECT_EQ(overlay.text()->contentBounds().center(), (port::Point{160 - 70, 284}));
}

TEST_F(WaitOverlayTest, SpinnerLoopsOverItsEightFramesEverySecond) {
  const engine::Sprite& spinner = *kit.waitOverlay()->spinner();
  EXPECT_EQ(spinner.sequence().start, 20);
  EXPECT_EQ(spinner.sequence().count, 8);
  kit.waitOn();
  // Eight frames a second means 125 ms each. After 20 ms the first frame, 20, is showing; after
  // 520 ms four have passed, giving 24; after 1520 ms it is twelve, and 12 mod 8 is 4 again.
  h.advance(20);
  EXPECT_EQ(spinner.sheetFrame(), 20);
  h.advance(500);
  EXPECT_EQ(spinner.sheetFrame(), 24);
  h.advance(1000);  // a second later: the same frame of the next round
  EXPECT_EQ(spinner.sheetFrame(), 24);
  EXPECT_TRUE(spinner.isPlaying());
}

TEST_F(WaitOverlayTest, SwallowsTouchesWhileShown) {
  h.driver().tapAt({160, 284});
  EXPECT_EQ(screen.taps, 1);

  kit.waitOn();
  h.driver().tapAt({160, 284});
  // The point (5, 5) lies outside the box, which begins at x = 15.5, so this shows that the whole
  // screen is blocked and not just the box.
  h.driver().tapAt({5, 5});
  EXPECT_EQ(screen.taps, 1);

  kit.waitOff();
  h.driver().tapAt({5, 5});
  EXPECT_EQ(screen.taps, 2);
}

}  // namespace
