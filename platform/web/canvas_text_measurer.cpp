/*
 * Answers how large a text is by laying it out in full and keeping only the width and height.
 */
#include "platform/web/canvas_text_measurer.hpp"

namespace web {

port::Size CanvasTextMeasurer::measure(const std::string& font, double fontSize, const std::string& text,
                                       double wrapWidth) const {
  const engine::TextLines layout = fonts_.layout(font, fontSize, text, wrapWidth);
  return {layout.width, layout.height};
}

}  // namespace web
