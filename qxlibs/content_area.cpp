#include "qxlibs/content_area.hpp"

namespace qx {

port::Size contentAreaFor(port::ScreenPixels screen) {
  const long long w = screen.width;
  const long long h = screen.height;
  if (w <= 0 || h <= 0) return {320, 480};
  // In integers, so that shapes of exactly 1.5 and exact quotients such as
  // 480 x 768 / 1024 do not pick up a rounding step.
  const long long width = 2 * h > 3 * w ? 320 : (480 * w + h - 1) / h;
  const long long height = 2 * h < 3 * w ? 480 : (320 * h + w - 1) / w;
  return {static_cast<double>(width), static_cast<double>(height)};
}

}  // namespace qx
