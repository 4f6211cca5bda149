/*
 * Turns a text into measured lines and gives the start of a line for its alignment. The text is
 * split into paragraphs at newlines, each is wrapped greedily if a wrap width is set, and the
 * finished lines are then measured. Breaking works in the font's reference units, while the result
 * is scaled to the requested size.
 */
#include "platform/engine/text_lines.hpp"

#include <algorithm>

namespace engine {
namespace {

// Bytes in the UTF-8 character that starts at `at`.
std::size_t characterLength(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  // A character cut short by the end of the text counts only the bytes left, so a cut stays within
  // the string.
  return std::min(length, text.size() - at);
}

// Empty parts are kept: "a\n\nb" split at newlines gives "a", "" and "b", so a blank line still
// takes up its height.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Greedy breaking of one paragraph at `limit` (reference units).
void breakParagraph(const FontMeasures& font, const std::string& paragraph, double limit,
                    std::vector<std::string>& out) {
  auto fits = [&](const std::string& s) { return font.widthOf(s) <= limit; };
  std::string line;
  for (const std::string& word : split(paragraph, ' ')) {
    const std::string joined = line.empty() ? word : line + ' ' + word;
    if (fits(joined)) {
      line = joined;
      continue;
    }
    if (!line.empty()) out.push_back(line);
    line.clear();
    std::string rest = word;
    while (!rest.empty() && !fits(rest)) {
      // The first character is taken without measuring it, so every pass shortens the word and the
      // loop ends even at a tiny limit.
      std::size_t cut = characterLength(rest, 0);
      while (cut < rest.size()) {
        const std::size_t next = cut + characterLength(rest, cut);
        if (!fits(rest.substr(0, next))) break;
        cut = next;
      }
      // A last character wider than a line stands on the line as it is.
      if (cut >= rest.size()) break;
      out.push_back(rest.substr(0, cut));
      rest = rest.substr(cut);
    }
    // The tail of a broken word stays open, so the next word can still join it.
    line = rest;
  }
  out.push_back(line);
}

}  // namespace

TextLines layOutLines(const FontMeasures& font, double fontSize, const std::string& text, double wrapWidth) {
  TextLines laid;
  if (fontSize <= 0 || font.referenceSize <= 0) return laid;
  const double scale = fontSize / font.referenceSize;
  std::vector<std::string> lines;
  for (const std::string& paragraph : split(text, '\n')) {
    if (wrapWidth > 0) {
      // With size 50 and reference size 100 the scale is 0.5, so a wrap width of 200 becomes a
      // limit of 400.
      breakParagraph(font, paragraph, wrapWidth / scale, lines);
    } else {
      lines.push_back(paragraph);
    }
  }
  laid.lineHeight = (font.ascent + font.descent) * scale;
  laid.ascent = font.ascent * scale;
  for (std::string& line : lines) {
    const double width = font.widthOf(line) * scale;
    laid.width = std::max(laid.width, width);
    laid.lines.push_back({std::move(line), width});
  }
  if (wrapWidth > 0) laid.width = wrapWidth;
  laid.height = laid.lineHeight * static_cast<double>(laid.lines.size());
  return laid;
}

// In a box of 100, a line of 60 starts at 20 when centred and at 40 when right-aligned; a line
// wider than the box gets a negative start.
double alignedLineStart(TextAlign align, double boxWidth, double lineWidth) {
  switch (align) {
    case TextAlign::Center:
      return (boxWidth - lineWidth) / 2;
    case TextAlign::Right:
      return boxWidth - lineWidth;
    case TextAlign::Left:
      break;
  }
  return 0;
}

}  // namespace engine
