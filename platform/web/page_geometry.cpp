/*
 * Turns content units into CSS pixels by way of the canvas's device pixels, and works out the
 * height of the on-screen keyboard in device pixels from the viewport reading. A ratio of zero or
 * less counts as 1 throughout.
 */
#include "platform/web/page_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace web {

port::Rect contentToPage(const engine::ContentMapping& mapping, double ratio, const port::Rect& content) {
  const double r = ratio > 0 ? ratio : 1;
  const port::Point topLeft = mapping.contentToPixel({content.xMin, content.yMin});
  const port::Point bottomRight = mapping.contentToPixel({content.xMax, content.yMax});
  return {topLeft.x / r, topLeft.y / r, bottomRight.x / r, bottomRight.y / r};
}

double pagePixelsPerUnit(const engine::ContentMapping& mapping, double ratio) {
  return mapping.pixelsPerUnit() / (ratio > 0 ? ratio : 1);
}

namespace {

// A layout height of 800 with a visual height of 500 at top 0 leaves 300 covered.
double coveredCss(const ViewportReading& reading) {
  return reading.layoutHeight - (reading.visualHeight + reading.visualTop);
}

}  // namespace

bool keyboardShown(const ViewportReading& reading) {
  return reading.touchScreen && coveredCss(reading) >= kLeastKeyboardCss;
}

port::ScreenKeyboard screenKeyboardOf(const ViewportReading& reading, int lastPixels, int screenPixels) {
  if (!reading.touchScreen) return {};
  if (keyboardShown(reading)) {
    // 300 covered CSS pixels at ratio 3 make 900 device pixels.
    return {true, static_cast<int>(std::lround(coveredCss(reading) * (reading.ratio > 0 ? reading.ratio : 1)))};
  }
  if (lastPixels > 0) return {true, lastPixels};
  // A screen 2000 pixels high gives an estimate of 800.
  return {true, static_cast<int>(std::lround(std::max(0, screenPixels) * kExpectedKeyboardShare))};
}

}  // namespace web
