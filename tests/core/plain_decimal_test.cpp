/*
 * Checks how a double becomes plain text: fourteen significant digits, no exponent, and "0" for
 * minus zero, infinity and NaN.
 */
#include "core/plain_decimal.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

TEST(PlainDecimal, RoundsToFourteenDigitsWithoutExponentOrTrailingZeros) {
  // 123456789012345678 keeps 12345678901235, its last digit rounded up from 4, and zeros fill the
  // other four places.
  const std::pair<double, const char*> rows[] = {
      {600, "600"},
      {112.5, "112.5"},
      {33.33 * 3 * 3, "299.97"},  // 299.96999999999997 in binary
      {0.1 + 0.2, "0.3"},
      {34.0, "34"},
      {-118.123456789012345, "-118.12345678901"},
      {0.00001, "0.00001"},
      {-0.000123, "-0.000123"},
      {1e20, "100000000000000000000"},
      {123456789012345678.0, "123456789012350000"},
      {99999999999999.5, "100000000000000"},  // rounding carries into a new digit
      {0, "0"},
      {-0.0, "0"},
      {std::numeric_limits<double>::infinity(), "0"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (const auto& [value, text] : rows) EXPECT_EQ(core::plainDecimal(value), text) << value;
}

}  // namespace
