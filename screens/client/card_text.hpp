#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The card on file as the payment screen shows it, and the expiry as typed.
namespace screens {

// Eleven asterisks, then the last four digits.
std::string maskedCardNumber(const std::string& last4);
// MMYY from the expiry month and four-digit year: May 2018 gives "0518".
std::string cardExpiry(std::int64_t month, std::int64_t year);

struct CardExpiry {
  int month = 0;
  int year = 0;  // four digits
};
// An expiry typed as MMYY ("0518" gives 5 and 2018); nothing when it is not
// four digits.
std::optional<CardExpiry> parseCardExpiry(const std::string& typed);

}  // namespace screens
