#pragma once

#include <map>
#include <string>

#include "platform/engine/text_lines.hpp"

namespace web {

// The app's fonts as the page's canvas measures them (at 100 px, the
// reference size; a size is that scaled), asked once per font and text,
// laid out by the engine's rule: the measurer and the painter share it, so
// that what is measured is what is drawn.
class CanvasFonts {
 public:
  static constexpr double kReferencePixels = 100;

  CanvasFonts() = default;
  CanvasFonts(const CanvasFonts&) = delete;  // its measures point back at it
  CanvasFonts& operator=(const CanvasFonts&) = delete;

  engine::TextLines layout(const std::string& font, double fontSize, const std::string& text,
                           double wrapWidth) const;

 private:
  double width(const std::string& font, const std::string& text) const;
  const engine::FontMeasures& measures(const std::string& font) const;

  mutable std::map<std::string, engine::FontMeasures> fonts_;
  mutable std::map<std::string, double> widths_;  // font '\n' text -> width
};

}  // namespace web
