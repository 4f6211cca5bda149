#pragma once

#include <string>
#include <vector>

#include <QFont>
#include <QString>

namespace desktop {

// Text broken into lines as the device draws it, in content units. Shared by
// the measurer and the renderer so that what is measured is what is drawn.
struct TextLayout {
  struct Line {
    QString text;
    double width = 0;
  };
  std::vector<Line> lines;
  double lineHeight = 0;
  double ascent = 0;
  double width = 0;   // the wrap width when wrapping, else the widest line
  double height = 0;  // lines times line height
};

// Lays out `text` in `font` (at FontBook's reference size) scaled to
// `fontSize`. With `wrapWidth` above 0, lines break between words, and inside
// a word too long for a line; "\n" always breaks.
TextLayout layoutText(const QFont& font, double fontSize, const std::string& text,
                      double wrapWidth);

}  // namespace desktop
