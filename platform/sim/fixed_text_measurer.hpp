#pragma once

#include <string>
#include <vector>

#include "platform/port/text_measurer.hpp"

namespace sim {

// Text measured by rule, the same on every machine, whatever the font:
// each UTF-8 code point is 0.5 x fontSize wide and each line 1.2 x fontSize
// high. With a wrap width, lines break at spaces (the space at a break is
// dropped); a word wider than the wrap width is cut between code points.
// "\n" always breaks; an empty text is one empty line.
class FixedTextMeasurer final : public port::TextMeasurer {
 public:
  static constexpr double kAdvance = 0.5;     // code point width per unit of font size
  static constexpr double kLineHeight = 1.2;  // line height per unit of font size

  port::Size measure(const std::string& font, double fontSize, const std::string& text,
                     double wrapWidth) const override;

  // The lines `text` is drawn in.
  static std::vector<std::string> lines(double fontSize, const std::string& text, double wrapWidth);
  static std::size_t codePoints(const std::string& text);
};

}  // namespace sim
