/*
 * Checks the arithmetic between content units, CSS pixels and device pixels. A rect in content
 * units becomes a rect on the page, and a reading of the browser's viewports becomes a keyboard
 * height in device pixels. The geometry tests build their mapping with on(), which stores the
 * screen in device pixels, and pass the pixel ratio separately so the result comes back in CSS
 * pixels. The keyboard cases are plain table rows with no state carried between them.
 */
#include "platform/web/page_geometry.hpp"

#include <string>

#include <gtest/gtest.h>

namespace web {
namespace {

struct Phone {
  std::string name;
  int cssWidth;
  int cssHeight;
  double ratio;
};

engine::ContentMapping on(const Phone& phone) {
  engine::ContentMapping mapping;  // 320 x 480 content units
  // The mapping wants device pixels, so the CSS size is multiplied by the ratio: 375 x 667 at 2
  // becomes 750 x 1334. The cast drops any fraction.
  mapping.screen = {static_cast<int>(phone.cssWidth * phone.ratio), static_cast<int>(phone.cssHeight * phone.ratio)};
  return mapping;
}

// A sign-in field (220 x 27 units, centred) lands on the page where the
// canvas draws its box: the content fills the width and stands in the
// middle of the height.
TEST(PageGeometry, AFieldLandsWhereTheCanvasDrawsItOnBothPhones) {
  const port::Rect field{50, 100, 270, 127};
  struct Case {
    Phone phone;
    double unit;  // CSS pixels per content unit
    port::Rect page;
  };
  // First row: 375 / 320 = 1.171875 CSS pixels per unit, so the 480 units of height take 562.5 and
  // leave (667 - 562.5) / 2 = 52.25 above. The field's top is then 52.25 + 100 * 1.171875 =
  // 169.4375.
  const Case cases[] = {
      {{"375x667@2x", 375, 667, 2}, 1.171875, {58.59375, 169.4375, 316.40625, 201.078125}},
      {{"390x844@3x", 390, 844, 3}, 1.21875, {60.9375, 251.375, 329.0625, 284.28125}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phone.name);
    EXPECT_DOUBLE_EQ(pagePixelsPerUnit(on(c.phone), c.phone.ratio), c.unit);
    const port::Rect page = contentToPage(on(c.phone), c.phone.ratio, field);
    EXPECT_NEAR(page.xMin, c.page.xMin, 1e-9);
    EXPECT_NEAR(page.yMin, c.page.yMin, 1e-9);
    EXPECT_NEAR(page.xMax, c.page.xMax, 1e-9);
    EXPECT_NEAR(page.yMax, c.page.yMax, 1e-9);
    // Centred across the page.
    EXPECT_NEAR((page.xMin + page.xMax) / 2, c.phone.cssWidth / 2.0, 1e-9);
  }
}

TEST(PageGeometry, ARatioOfNoneCountsAsOne) {
  const engine::ContentMapping mapping = on({"320x480@1x", 320, 480, 1});
  // With a ratio of 0 or below taken as 1, a 320 x 480 screen maps units to pixels one to one, and
  // the rect comes back unchanged.
  EXPECT_EQ(contentToPage(mapping, 0, {10, 20, 30, 40}), (port::Rect{10, 20, 30, 40}));
  EXPECT_DOUBLE_EQ(pagePixelsPerUnit(mapping, -1), 1);
}

TEST(ScreenKeyboard, ComesFromTheVisualViewportOnATouchScreenOnly) {
  struct Case {
    const char* what;
    ViewportReading reading;
    int lastPixels;
    port::ScreenKeyboard expected;
  };
  const int screen = 1334;  // 667 CSS pixels at 2x
  // The covered height is layoutHeight - visualHeight - visualTop, times the ratio: (667 - 317 -
  // 50) * 2 = 600, so panning does not change it. With no keyboard up, a non-zero lastPixels wins;
  // otherwise the answer is a share of the screen, 534 of 1334.
  const Case cases[] = {
      {"a desktop browser has none, whatever its viewport",
       {.touchScreen = false, .layoutHeight = 667, .visualHeight = 300, .visualTop = 0, .ratio = 2}, 0, {false, 0}},
      {"a keyboard covering 300 CSS pixels",
       {.touchScreen = true, .layoutHeight = 667, .visualHeight = 367, .visualTop = 0, .ratio = 2}, 0, {true, 600}},
      {"the same keyboard with the visual viewport panned down",
       {.touchScreen = true, .layoutHeight = 667, .visualHeight = 317, .visualTop = 50, .ratio = 2}, 0, {true, 600}},
      {"none up yet: the share expected of the screen",
       {.touchScreen = true, .layoutHeight = 667, .visualHeight = 667, .visualTop = 0, .ratio = 2}, 0, {true, 534}},
      {"none up now: the height it had the last time",
       {.touchScreen = true, .layoutHeight = 667, .visualHeight = 667, .visualTop = 0, .ratio = 2}, 580, {true, 580}},
      {"a browser's bar of 60 CSS pixels is no keyboard",
       {.touchScreen = true, .layoutHeight = 667, .visualHeight = 607, .visualTop = 0, .ratio = 2}, 580, {true, 580}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const port::ScreenKeyboard keyboard = screenKeyboardOf(c.reading, c.lastPixels, screen);
    EXPECT_EQ(keyboard.present, c.expected.present);
    EXPECT_EQ(keyboard.pixelHeight, c.expected.pixelHeight);
  }
  EXPECT_TRUE(keyboardShown({.touchScreen = true, .layoutHeight = 667, .visualHeight = 367, .visualTop = 0, .ratio = 2}));
  EXPECT_FALSE(keyboardShown({.touchScreen = true, .layoutHeight = 667, .visualHeight = 607, .visualTop = 0, .ratio = 2}));
}

}  // namespace
}  // namespace web
