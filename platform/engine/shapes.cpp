/*
 * Builds the short descriptions of rectangles and pictures: a rectangle by its fill and any
 * stroke, a picture by its sheet frame or file name.
 */
#include "platform/engine/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// "#rrggbb", with "aa" added when the colour is not opaque.
std::string hexColor(const port::Color& color) {
  // Clamping first keeps a channel to two hex digits: 0.5 gives 127.5, rounds to 128 and prints as
  // 80.
  auto channel = [](double v) {
    return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  char text[16];
  // Compared after rounding, so an alpha of 0.999 (254.7, rounded to 255) counts as opaque.
  if (channel(color.a) == 255) {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(color.r), channel(color.g),
                  channel(color.b));
  } else {
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", channel(color.r), channel(color.g),
                  channel(color.b), channel(color.a));
  }
  return text;
}

}  // namespace

std::string RectShape::describe() const {
  std::string text = hexColor(fill_);
  if (strokeWidth_ > 0) {
    char width[32];
    std::snprintf(width, sizeof width, " %g", strokeWidth_);
    text += " stroke " + hexColor(stroke_) + width;
  }
  return text;
}

std::string ImageFill::name() const {
  if (sheet) {
    const ImageSheet::Frame* f = sheet->frame(frame);
    return f != nullptr ? f->name : std::string();
  }
  return file.filename().string();
}

}  // namespace engine
