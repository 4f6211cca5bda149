#pragma once

#include <string>

#include "platform/port/geometry.hpp"

namespace port {

// Measures text as the device will draw it. Sizes are in content units; a
// font size is the height of a line's em box in content units. A seam
// because only the device knows its fonts: the simulated device measures with
// a fixed rule, the desktop with the fonts it draws.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // The size of `text` in `font` at `fontSize`. With a wrap width above 0 the
  // text is broken into lines no wider than it (the width returned is then the
  // wrap width); "\n" always starts a new line.
  virtual Size measure(const std::string& font, double fontSize, const std::string& text,
                       double wrapWidth) const = 0;
};

}  // namespace port
