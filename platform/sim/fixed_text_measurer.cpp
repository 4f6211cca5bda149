/*
 * Measures text by counting code points, without any font data. measure has lines lay the text
 * out, then turns the number of lines and the longest one into a size. lines splits at newlines,
 * then at spaces, and cuts words that are too long.
 */
#include "platform/sim/fixed_text_measurer.hpp"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Keeps empty parts: two spaces between a and b give "a", "" and "b", so repeated spaces survive
// when a line is joined again.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Cuts `word` into pieces of at most `limit` code points.
std::vector<std::string> cut(const std::string& word, std::size_t limit) {
  std::vector<std::string> pieces(1);
  std::size_t count = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (!isContinuationByte(word[i])) {
      // A new piece opens only when another code point follows, so a word of exactly `limit` stays
      // whole.
      if (count == limit) {
        pieces.emplace_back();
        count = 0;
      }
      ++count;
    }
    pieces.back() += word[i];
  }
  return pieces;
}

}  // namespace

std::size_t FixedTextMeasurer::codePoints(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

// At font size 20 and wrap width 100 a code point is 10 wide, so 10 fit, and "hi hello bye"
// becomes "hi hello" and "bye". The tiny addend keeps a quotient rounded just below a whole number
// from losing a place.
std::vector<std::string> FixedTextMeasurer::lines(double fontSize, const std::string& text,
                                                  double wrapWidth) {
  std::vector<std::string> paragraphs = split(text, '\n');
  if (wrapWidth <= 0 || fontSize <= 0) return paragraphs;

  // How many code points fit on a line (at least one, so every text ends).
  const auto fit = static_cast<std::size_t>(
      std::max(1.0, std::floor(wrapWidth / (kAdvance * fontSize) + 1e-9)));
  std::vector<std::string> result;
  for (const std::string& paragraph : paragraphs) {
    std::string line;
    std::size_t lineLength = 0;
    bool lineStarted = false;
    for (const std::string& word : split(paragraph, ' ')) {
      for (const std::string& piece : cut(word, fit)) {
        const std::size_t length = codePoints(piece);
        // The 1 is the joining space. Every piece of a cut word but the last fills a line, so the
        // next one starts a new line and no space lands inside the word.
        if (lineStarted && lineLength + 1 + length > fit) {
          result.push_back(line);
          line.clear();
          lineLength = 0;
          lineStarted = false;
        }
        if (lineStarted) {
          line += ' ';
          ++lineLength;
        }
        line += piece;
        lineLength += length;
        lineStarted = true;
      }
    }
    result.push_back(line);
  }
  return result;
}

port::Size FixedTextMeasurer::measure(const std::string& /*font*/, double fontSize,
                                      const std::string& text, double wrapWidth) const {
  const std::vector<std::string> drawn = lines(fontSize, text, wrapWidth);
  std::size_t widest = 0;
  for (const std::string& line : drawn) widest = std::max(widest, codePoints(line));
  // A wrap width is returned as given, even when the text is narrower.
  const double width = wrapWidth > 0 ? wrapWidth : static_cast<double>(widest) * kAdvance * fontSize;
  return {width, static_cast<double>(drawn.size()) * kLineHeight * fontSize};
}

}  // namespace sim
