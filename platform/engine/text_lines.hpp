#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/text.hpp"

namespace engine {

// A font as a device measures it, at a reference size of its own: the
// advance of a text, and the ascent and descent of its lines.
struct FontMeasures {
  std::function<double(const std::string&)> widthOf;
  double ascent = 0;
  double descent = 0;
  double referenceSize = 100;
};

// A text broken into lines, in content units: what a device's measurer
// reports and its painter draws, so that the two agree.
struct TextLines {
  struct Line {
    std::string text;  // UTF-8
    double width = 0;
  };
  std::vector<Line> lines;
  double lineHeight = 0;  // ascent plus descent
  double ascent = 0;
  double width = 0;   // the wrap width when wrapping, else the widest line
  double height = 0;  // lines times line height
};

// Lays out `text` at `fontSize`. With `wrapWidth` above 0, lines break
// between words (greedily), and inside a word too long for a line, at least
// one character a line; "\n" always breaks.
TextLines layOutLines(const FontMeasures& font, double fontSize, const std::string& text, double wrapWidth);

// Where a line of `lineWidth` starts in a box of `boxWidth`, aligned so.
double alignedLineStart(TextAlign align, double boxWidth, double lineWidth);

}  // namespace engine
