/*
 * Breaks text into lines and measures them for both the measurer and the painter. Widths are
 * compared in the font's reference units, and the results are scaled to content units.
 */
#include "platform/qt/window/text_layout.hpp"

#include <algorithm>

#include <QFontMetricsF>
#include <QStringList>

#include "platform/qt/window/font_book.hpp"

namespace desktop {
namespace {

// Greedy breaking of one paragraph at `limit` (reference units).
void breakParagraph(const QFontMetricsF& metrics, const QString& paragraph, double limit,
                    std::vector<QString>& out) {
  QString line;
  auto fits = [&](const QString& s) { return metrics.horizontalAdvance(s) <= limit; };
  // Two spaces in a row give an empty word, which keeps the double space inside a line; spaces at
  // the start of a line are dropped.
  for (const QString& word : paragraph.split(QLatin1Char(' '))) {
    const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (fits(joined)) {
      line = joined;
      continue;
    }
    if (!line.isEmpty()) out.push_back(line);
    line.clear();
    // The word alone: cut it where it overflows, at least one character a line.
    QString rest = word;
    while (!rest.isEmpty() && !fits(rest)) {
      // Starting at 1 makes the loop end even when one character is wider than the limit.
      qsizetype n = 1;
      while (n < rest.size() && fits(rest.left(n + 1))) ++n;
      out.push_back(rest.left(n));
      rest = rest.mid(n);
    }
    // The remainder stays open for the next word. With a limit of 50 and characters 10 wide,
    // "abcdefgh" gives the line "abcde" and goes on with "fgh".
    line = rest;
  }
  // An empty paragraph adds an empty line too, so blank lines take up height.
  out.push_back(line);
}

}  // namespace

TextLayout layoutText(const QFont& font, double fontSize, const std::string& text,
                      double wrapWidth) {
  TextLayout layout;
  // Also keeps the scale above zero for the division below.
  if (fontSize <= 0) return layout;
  const double scale = fontSize / FontBook::kReferencePixels;
  const QFontMetricsF metrics(font);

  std::vector<QString> lines;
  for (const QString& paragraph : QString::fromStdString(text).split(QLatin1Char('\n'))) {
    if (wrapWidth > 0) {
      breakParagraph(metrics, paragraph, wrapWidth / scale, lines);
    } else {
      lines.push_back(paragraph);
    }
  }
  layout.lineHeight = metrics.height() * scale;
  layout.ascent = metrics.ascent() * scale;
  for (QString& line : lines) {
    const double width = metrics.horizontalAdvance(line) * scale;
    layout.width = std::max(layout.width, width);
    layout.lines.push_back({std::move(line), width});
  }
  if (wrapWidth > 0) layout.width = wrapWidth;
  layout.height = layout.lineHeight * static_cast<double>(layout.lines.size());
  return layout;
}

}  // namespace desktop
