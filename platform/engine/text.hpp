#pragma once

#include <memory>
#include <string>

#include "platform/engine/display_object.hpp"
#include "platform/port/text_measurer.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string font = "Roboto-Thin";
  double fontSize = 14;
  TextAlign align = TextAlign::Left;  // of lines within the box
  double wrapWidth = 0;               // 0: one line per "\n", no wrapping
  port::Color color{1, 1, 1, 1};
};

// A text whose box is as large as the device draws it.
class Text : public DisplayObject {
 public:
  static std::shared_ptr<Text> create(const port::TextMeasurer& measurer, std::string text,
                                      TextStyle style);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const TextStyle& style() const { return style_; }
  void setColor(port::Color color) { style_.color = color; }
  void setFontSize(double size);

  port::Size size() const override { return size_; }

  const char* kind() const override { return "text"; }
  std::string describe() const override { return text_; }

 private:
  Text(const port::TextMeasurer& measurer, std::string text, TextStyle style);
  void remeasure();

  const port::TextMeasurer* measurer_;
  std::string text_;
  TextStyle style_;
  port::Size size_;
};

using TextPtr = std::shared_ptr<Text>;

}  // namespace engine
