/*
 * Measures text by laying it out with layoutText() and returning the size, so wrapping and line
 * heights match what QtPainter draws.
 */
#include "platform/qt/window/qt_text_measurer.hpp"

#include "platform/qt/window/text_layout.hpp"

namespace desktop {

port::Size QtTextMeasurer::measure(const std::string& font, double fontSize,
                                   const std::string& text, double wrapWidth) const {
  const TextLayout layout = layoutText(fonts_.font(font), fontSize, text, wrapWidth);
  return {layout.width, layout.height};
}

}  // namespace desktop
