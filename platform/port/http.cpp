/*
 * Finds a response header by a linear scan in stored order, ignoring ASCII case.
 */
#include "platform/port/http.hpp"

#include <algorithm>

namespace port {
namespace {

bool sameName(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Sizes are compared first, since this std::equal reads as many characters from b as a holds.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::string> HttpResponse::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (sameName(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace port
