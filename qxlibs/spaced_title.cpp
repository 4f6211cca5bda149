/*
 * Walks the title once, consuming a word and the separator after it in each pass. The parser only
 * marks how far the separator reaches; gapOf then judges that stretch, and a malformed one is
 * still skipped but counts as 0.
 */
#include "qxlibs/spaced_title.hpp"

#include <cctype>

namespace qx {
namespace {

bool isWordChar(char c) {
  // The cast keeps a byte above 127 from reaching the cctype calls as a negative value, for which
  // they are undefined.
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || std::ispunct(u) != 0;
}

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The gap a separator gives: its number when it reads blank, bar, digits,
// bar, blank; else 0.
int gapOf(std::string_view sep) {
  // Five characters is the least that leaves a digit between the bars, and it keeps the fixed
  // indexes in range.
  if (sep.size() < 5 || !isBlank(sep.front()) || sep[1] != '|' || sep[sep.size() - 2] != '|' ||
      !isBlank(sep.back())) {
    return 0;
  }
  const std::string_view digits = sep.substr(2, sep.size() - 4);
  int gap = 0;
  for (char c : digits) {
    if (!isDigit(c)) return 0;
    gap = gap * 10 + (c - '0');
  }
  return gap;
}

}  // namespace

std::vector<TitleWord> parseSpacedTitle(std::string_view title) {
  std::vector<TitleWord> words;
  std::size_t i = 0;
  const std::size_t n = title.size();
  while (i < n) {
    if (!isWordChar(title[i])) {  // what cannot start a word is passed over
      ++i;
      continue;
    }
    const std::size_t wordStart = i;
    while (i < n && isWordChar(title[i])) ++i;
    TitleWord word{std::string(title.substr(wordStart, i - wordStart)), 0};

    const std::size_t sepStart = i;
    if (i < n && isBlank(title[i])) ++i;
    if (i < n && title[i] == '|') ++i;
    // Two digits at most keeps the gap at 99 or below. In "A |123| B" the separator stops after
    // "12" and gives 0, and "3|" becomes the next word.
    for (int d = 0; d < 2 && i < n && isDigit(title[i]); ++d) ++i;
    if (i < n && title[i] == '|') ++i;
    if (i < n && isBlank(title[i])) ++i;
    word.gapAfter = gapOf(title.substr(sepStart, i - sepStart));
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace qx
