#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

// One word of a spaced title and the gap, in content units, that follows it.
struct TitleWord {
  std::string text;
  int gapAfter = 0;
  friend bool operator==(const TitleWord&, const TitleWord&) = default;
};

// Splits a spaced title such as "S |2| I |2| G |2| N |10| I |2| N" into its
// words and gaps. A word is a run of letters, digits and punctuation (the
// bar counts as punctuation, so "N|2|" is one word). After a word comes a
// separator, taken greedily as: an optional blank, an optional bar, up to two
// digits, an optional bar, an optional blank. Only a separator of exactly
// blank, bar, digits, bar, blank gives a gap (its number); any other gives 0.
std::vector<TitleWord> parseSpacedTitle(std::string_view title);

}  // namespace qx
