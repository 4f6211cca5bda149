#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "screens/client/plain_decimal.hpp"

namespace screens {
namespace {

TEST(PlainDecimal, ShortestExactTextWithoutExponent) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{600, "600"}, Case{112.5, "112.5"}, Case{0.1, "0.1"}, Case{-61.875, "-61.875"},
                        Case{1.0 / 3, "0.3333333333333333"}, Case{0.1 + 0.2, "0.30000000000000004"},
                        Case{1e21, "1000000000000000000000"}, Case{1152921504606846976.0, "1152921504606846976"},
                        Case{0.0009765625, "0.0009765625"}, Case{-0.0, "0"},
                        Case{std::numeric_limits<double>::quiet_NaN(), "0"},
                        Case{std::numeric_limits<double>::infinity(), "0"}}) {
    EXPECT_EQ(plainDecimal(c.value), c.text) << c.text;
  }
  const std::string tiny = plainDecimal(std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(tiny.size(), 2u + 324u);
  EXPECT_EQ(tiny.substr(0, 4), "0.00");
  EXPECT_EQ(tiny.back(), '5');
  EXPECT_EQ(plainDecimal(std::numeric_limits<double>::max()).size(), 309u);
}

// The same text as the standard library's shortest fixed form, for every
// power of two (where the nearest text is not always the one that reads
// back) and for numbers of every magnitude.
TEST(PlainDecimal, WritesWhatToCharsWrites) {
  const auto expected = [](double value) {
    if (value == 0) return std::string("0");
    std::array<char, 400> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return std::string(text.data(), written.ptr);
  };
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double value = std::ldexp(1.0, exponent);
    ASSERT_EQ(plainDecimal(value), expected(value)) << "2^" << exponent;
    ASSERT_EQ(plainDecimal(-value), expected(-value)) << "-2^" << exponent;
  }
  std::mt19937_64 random(20270101);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(plainDecimal(value), expected(value)) << bits;
  }
  // Prices: cents and fractions of them, as the totals are.
  for (int cents = 0; cents < 200000; cents += 7) {
    const double value = cents / 100.0 * 1.5;
    ASSERT_EQ(plainDecimal(value), expected(value)) << value;
  }
}

}  // namespace
}  // namespace screens
