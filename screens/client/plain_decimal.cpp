#include "screens/client/plain_decimal.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace screens {
namespace {

bool readsBackAs(const std::string& text, double value) {
  return std::strtod(text.c_str(), nullptr) == value;
}

// The text one unit of its last digit further from zero: "1.49" -> "1.50",
// "-0.9" -> "-1.0".
std::string oneUnitFurther(std::string text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    char& digit = text[i];
    if (digit == '.') continue;
    if (digit == '-') break;
    if (digit != '9') {
      ++digit;
      return text;
    }
    digit = '0';
  }
  text.insert(text[0] == '-' ? 1 : 0, 1, '1');
  return text;
}

}  // namespace

// The fewest decimals that read back as the same number, at each count the
// text nearest to it (printf rounds the exact binary value correctly). As
// std::to_chars of a double in fixed form writes it, which the web build's
// library lacks.
std::string plainDecimal(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // no "-0"
  // A power of two lies nearer to the number below it than to the one above:
  // there the nearest text may not read back while the next one out does.
  int exponent = 0;
  const bool powerOfTwo = std::abs(std::frexp(value, &exponent)) == 0.5;
  // The longest: 309 integer digits, or the smallest subnormal's decimals.
  std::array<char, 400> buffer{};
  constexpr int kMostDecimals = 330;
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "0";
    const std::string text(buffer.data(), static_cast<std::size_t>(length));
    if (readsBackAs(text, value)) return text;
    if (powerOfTwo && std::abs(std::strtod(text.c_str(), nullptr)) < std::abs(value)) {
      const std::string further = oneUnitFurther(text);
      if (further.size() == text.size() && readsBackAs(further, value)) return further;
    }
  }
  return "0";
}

}  // namespace screens
