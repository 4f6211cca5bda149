/*
 * Turns card data into the text a screen shows and typed text back into numbers, without keeping
 * state.
 */
#include "screens/client/card_text.hpp"

#include <algorithm>
#include <cctype>

namespace screens {

std::string maskedCardNumber(const std::string& last4) { return std::string(11, '*') + last4; }

std::string cardExpiry(std::int64_t month, std::int64_t year) {
  // May 2018 gives 518, so the lost leading zero is put back; December 2018 gives 1218.
  const std::int64_t e = month * 100 + (year - 2000);
  const std::string digits = std::to_string(e);
  return e < 1000 ? "0" + digits : digits;
}

std::optional<CardExpiry> parseCardExpiry(const std::string& typed) {
  if (typed.size() != 4 ||
      !std::all_of(typed.begin(), typed.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return std::nullopt;
  }
  // Four digits are certain here, so stoi cannot throw.
  const int e = std::stoi(typed);
  const int month = e / 100;
  return CardExpiry{month, e - month * 100 + 2000};
}

}  // namespace screens
