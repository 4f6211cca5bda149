/*
 * Writes a double as plain decimal text, without an exponent or trailing zeros after the point.
 * The value is rounded once, in scientific form, and its digits are then laid out around the point
 * by hand. NaN and the infinities give "0".
 */
#include "core/plain_decimal.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace core {
namespace {

constexpr int kSignificantDigits = 14;

}  // namespace

std::string plainDecimal(double value) {
  if (!std::isfinite(value)) return "0";
  // printf rounds to the digits wanted; the exponent says where the point goes.
  char scientific[40];
  // One digit stands before the point, hence the minus 1. The sum 0.1 + 0.2 becomes
  // 3.0000000000000e-01 and ends as "0.3".
  std::snprintf(scientific, sizeof scientific, "%.*e", kSignificantDigits - 1, value);
  std::string_view text(scientific);
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t e = text.find('e');
  std::string digits(1, text[0]);
  digits += text.substr(2, e - 2);
  const int exponent = std::atoi(text.data() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";  // also -0

  std::string plain;
  // 0.05 has the digit 5 and exponent -2, so one zero goes between the point and the 5.
  if (exponent < 0) {
    plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (digits.size() <= static_cast<std::size_t>(exponent) + 1) {
    // 1200 has the digits 12 and exponent 3: four places, the last two filled with zeros.
    plain = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    // 12.5 has the digits 125 and exponent 1, so the point follows the second digit.
    const auto point = static_cast<std::size_t>(exponent) + 1;
    plain = digits.substr(0, point) + "." + digits.substr(point);
  }
  return negative ? "-" + plain : plain;
}

}  // namespace core
