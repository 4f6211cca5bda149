/*
 * Keeps a text's box in step with its content by measuring at construction and whenever the text
 * or font size changes.
 */
#include "platform/engine/text.hpp"

#include <utility>

namespace engine {

std::shared_ptr<Text> Text::create(const port::TextMeasurer& measurer, std::string text,
                                   TextStyle style) {
  return std::shared_ptr<Text>(new Text(measurer, std::move(text), std::move(style)));
}

// The measurer is kept by pointer for later measurements, so it must outlive the text.
Text::Text(const port::TextMeasurer& measurer, std::string text, TextStyle style)
    : measurer_(&measurer), text_(std::move(text)), style_(std::move(style)) {
  remeasure();
}

void Text::setText(std::string text) {
  // An equal text leaves the box valid.
  if (text == text_) return;
  text_ = std::move(text);
  remeasure();
}

void Text::setFontSize(double size) {
  if (size == style_.fontSize) return;
  style_.fontSize = size;
  remeasure();
}

void Text::remeasure() {
  size_ = measurer_->measure(style_.font, style_.fontSize, text_, style_.wrapWidth);
}

}  // namespace engine
