#pragma once

#include "platform/port/text_measurer.hpp"
#include "platform/qt/window/font_book.hpp"

namespace desktop {

// Measures with Qt's font metrics, through the same layout the renderer draws.
class QtTextMeasurer final : public port::TextMeasurer {
 public:
  explicit QtTextMeasurer(const FontBook& fonts) : fonts_(fonts) {}
  port::Size measure(const std::string& font, double fontSize, const std::string& text,
                     double wrapWidth) const override;

 private:
  const FontBook& fonts_;
};

}  // namespace desktop
