/*
 * Tells whether a field name counts as secret by comparing it, regardless of case, with one fixed
 * list, which is also handed out for others to read.
 */
#include "backend/secret_fields.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace backend {
namespace {

// The count is part of the type: a name added without raising it does not compile.
constexpr std::array<std::string_view, 9> kSecretFields{"password",  "sessionToken", "cardnum",
                                                        "cardcvc",   "cvc",          "token",
                                                        "cardtoken", "deviceToken",  "arrivalCode"};

bool sameLetters(std::string_view a, std::string_view b) {
  // The sizes must match first, since std::equal would read past a shorter `b`.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::span<const std::string_view> secretFieldNames() { return kSecretFields; }

bool isSecretField(std::string_view name) {
  return std::any_of(kSecretFields.begin(), kSecretFields.end(), [&](std::string_view s) { return sameLetters(s, name); });
}

}  // namespace backend
