/*
 * Writes the number with std::to_chars in fixed notation; NaN and the infinities become "0".
 */
#include "screens/client/plain_decimal.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace screens {

std::string plainDecimal(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) value = 0;  // no "-0"
  // The largest double has 309 digits before the point, so 400 characters leave room.
  std::array<char, 400> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (written.ec != std::errc{}) return "0";
  return std::string(text.data(), written.ptr);
}

}  // namespace screens
