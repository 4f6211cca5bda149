/*
 * Checks the images and buttons that the kit's factories build from named sheet frames: their
 * size, anchor, label and look while pressed. The fixture opens a screen and clears the kit's
 * curtain first, because the presses go through the simulated touch path and the curtain would
 * take them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/qxlibs/kit_fixture.hpp"

namespace {

using qx_testing::KitTest;

struct KitFactories : KitTest {
  KitFactories() {
    h.addScene("buttons", {});
    h.scenes().gotoScene("buttons");
    // Can be read only after gotoScene has made the screen current. The view belongs to the
    // screen; the fixture just borrows it.
    view = &h.scenes().current()->view();
    kit.Init();
    // Init leaves the curtain opaque. A fade of 0 followed by 20 ms, longer than one frame, opens
    // it.
    kit.FadeIn(0);
    h.advance(20);
  }
  engine::Group* view = nullptr;
};

TEST_F(KitFactories, ImageRectIsTheFrameAtItsOwnSizeOutsideAnyGroup) {
  const engine::ImagePtr centred = kit.qxImageRect(1, 100, 200, "info_box@2x");
  EXPECT_EQ(centred->parent(), nullptr);
  EXPECT_EQ(centred->fill().name(), "info_box@2x");
  // No size is passed in: it comes from the frame.
  EXPECT_EQ(centred->size(), (port::Size{289, 43}));
  EXPECT_EQ(centred->x(), 100);
  EXPECT_EQ(centred->anchorX(), 0.5);
  EXPECT_EQ(centred->anchorY(), 0.5);

  // The last two arguments are the anchors; 0, 0 puts the top left corner at the position instead
  // of the centre.
  const engine::ImagePtr cornered = kit.qxImageRect(4, 10, 20, "list_up@2x", 0, 0);
  EXPECT_EQ(cornered->size(), (port::Size{60, 51}));  // sheet 4's frame of that name
  EXPECT_EQ(cornered->anchorX(), 0);
  EXPECT_EQ(cornered->anchorY(), 0);
}

TEST_F(KitFactories, ButtonIsCentredWithItsLabelAndReportsItselfOnRelease) {
  std::vector<std::string> released;
  const engine::ButtonPtr button = kit.buttonWidget(
      1, view, 160, 300, "sign_in_up@2x", "sign_in_down@2x",
      [&](engine::Button& b) { released.push_back(b.id()); }, {.id = "signin", .label = "GO"});

  EXPECT_EQ(button->parent(), view);
  const port::Rect box = button->image()->contentBounds();
  // The frame measures 125 x 34, so half of each lies on either side of (160, 300).
  EXPECT_EQ(box, (port::Rect{160 - 62.5, 300 - 17, 160 + 62.5, 300 + 17}));
  ASSERT_NE(button->label(), nullptr);
  EXPECT_EQ(button->label()->style().font, "FuturaLT");
  EXPECT_EQ(button->label()->style().fontSize, 32);
  // The label sits 3 units above the button's centre.
  EXPECT_EQ(button->label()->contentBounds().center(), (port::Point{160, 297}));

  ASSERT_TRUE(h.driver().press(*button->image()));
  EXPECT_EQ(button->image()->fill().name(), "sign_in_down@2x");
  // The label turns black while the button is held and white again on release.
  EXPECT_EQ(button->label()->style().color, (port::Color{0, 0, 0, 1}));
  h.driver().release();
  EXPECT_EQ(button->image()->fill().name(), "sign_in_up@2x");
  EXPECT_EQ(button->label()->style().color, (port::Color{1, 1, 1, 1}));
  EXPECT_EQ(released, (std::vector<std::string>{"signin"}));

  const engine::ButtonPtr loose =
      kit.buttonWidget(1, nullptr, 0, 0, "back_up@2x", "back_down@2x", {});
  EXPECT_EQ(loose->parent(), nullptr);
  // Without extras the id falls back to "button" and no label is made.
  EXPECT_EQ(loose->id(), "button");
  EXPECT_EQ(loose->label(), nullptr);
}

TEST_F(KitFactories, RowButtonStandsOnItsLeftEdgeWithALeftAlignedLabel) {
  struct Case {
    qx::ButtonExtras extras;
    double size;
    double labelLeft;
  };
  // The first case takes the defaults, size 15 and offset 50; the second overrides both. The
  // offset counts from the button's left edge at x = 10, so the labels start at 60 and 30.
  const std::vector<Case> cases{{{.label = "Profile"}, 15, 50},
                                {{.label = "Box", .fontSize = 12, .labelOffset = 20}, 12, 20}};
  for (const Case& c : cases) {
    const engine::ButtonPtr row =
        kit.buttonWidget2(1, view, 10, 100, "hire_up@2x", "hire_down@2x", {}, c.extras);
    const port::Rect box = row->image()->contentBounds();
    EXPECT_EQ(box.xMin, 10);
    EXPECT_EQ(box.center().y, 100);
    ASSERT_NE(row->label(), nullptr);
    EXPECT_EQ(row->label()->style().fontSize, c.size);
    EXPECT_EQ(row->label()->contentBounds().xMin, 10 + c.labelLeft);
    EXPECT_EQ(row->label()->contentBounds().center().y, 99);

    ASSERT_TRUE(h.driver().press(*row->image()));
    // Unlike buttonWidget's label, this one is white while pressed.
    EXPECT_EQ(row->label()->style().color, (port::Color{1, 1, 1, 1}));
    h.driver().release();
    // Both rows stand at the same place, so the first must go before the second is pressed.
    row->removeSelf();
  }
}

}  // namespace
