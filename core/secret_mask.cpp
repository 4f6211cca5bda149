/*
 * Blanks secrets in a line of text in two passes over one copy: first the texts the caller knows,
 * wherever they stand, then whatever follows the name of a secret field. The second pass searches
 * a lowercase copy but edits the line itself, which works because lowering goes byte by byte and
 * keeps every position.
 */
#include "core/secret_mask.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "backend/secret_fields.hpp"

namespace core {
namespace {

constexpr std::string_view kMask = "***";

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// The value after a secret field name that ends just before `at`, as the
// range [start, end) in `line`; start == end when no value follows.
std::pair<std::size_t, std::size_t> valueAfter(const std::string& line, std::size_t at) {
  // For `"name": "ab"` and `at` 5, this steps over the quote, the colon, the space and the opening
  // quote, and returns [9, 11), the two letters without their quotes.
  std::size_t i = at;
  if (i < line.size() && line[i] == '"') ++i;  // the name's closing quote
  while (i < line.size() && isSpace(line[i])) ++i;
  if (i >= line.size() || (line[i] != ':' && line[i] != '=')) return {at, at};
  ++i;
  while (i < line.size() && isSpace(line[i])) ++i;
  if (i < line.size() && line[i] == '"') {
    // A JSON text: up to the closing quote that is not escaped.
    const std::size_t start = i + 1;
    std::size_t j = start;
    while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
    // A backslash as the last character makes the scan jump one past the end, hence the cap.
    return {start, std::min(j, line.size())};
  }
  std::size_t j = i;
  while (j < line.size() && !isSpace(line[j]) && line[j] != ',' && line[j] != '&' && line[j] != '}' &&
         line[j] != ']' && line[j] != ')')
    ++j;
  return {i, j};
}

void maskFields(std::string& line) {
  for (std::string_view name : backend::secretFieldNames()) {
    const std::string field = lowered(name);
    std::size_t from = 0;
    while (true) {
      // Lowered afresh on every turn, since a replacement may have changed the length of the line.
      const std::string low = lowered(line);
      const std::size_t found = low.find(field, from);
      if (found == std::string::npos) break;
      const auto [start, end] = valueAfter(line, found + field.size());
      if (end > start && std::string_view(line).substr(start, end - start) != kMask) {
        line.replace(start, end - start, kMask);
      }
      // The search goes on right after the name, a position that stays valid because replacements
      // happen only behind it.
      from = found + field.size();
    }
  }
}

void maskKnown(std::string& line, const std::vector<std::string>& known) {
  for (const std::string& secret : known) {
    // An empty text would be found at every position.
    if (secret.empty()) continue;
    // Going on behind the mask keeps a secret such as "*" from being found in its own replacement
    // forever.
    for (std::size_t at = line.find(secret); at != std::string::npos; at = line.find(secret, at + kMask.size())) {
      line.replace(at, secret.size(), kMask);
    }
  }
}

}  // namespace

std::string maskSecretText(std::string_view text, const std::vector<std::string>& known) {
  std::string line(text);
  // Known texts go first, while they are still whole: an unquoted value is cut at its first space,
  // so "ab cd" would otherwise become "*** cd" and no longer be found.
  maskKnown(line, known);
  maskFields(line);
  return line;
}

}  // namespace core
