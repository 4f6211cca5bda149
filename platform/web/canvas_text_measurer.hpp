#pragma once

#include "platform/port/text_measurer.hpp"
#include "platform/web/canvas_text_layout.hpp"

namespace web {

// Sizes of texts as the canvas painter draws them (the same layout).
class CanvasTextMeasurer final : public port::TextMeasurer {
 public:
  explicit CanvasTextMeasurer(const CanvasFonts& fonts) : fonts_(fonts) {}
  port::Size measure(const std::string& font, double fontSize, const std::string& text,
                     double wrapWidth) const override;

 private:
  const CanvasFonts& fonts_;
};

}  // namespace web
