#include "screens/entry/email_pattern.hpp"

namespace screens {
namespace {

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isAddressChar(char c) { return isAlnum(c) || c == '.' || c == '%' || c == '+' || c == '-'; }

}  // namespace

bool containsEmailAddress(std::string_view text) {
  const std::size_t n = text.size();
  for (std::size_t at = 1; at < n; ++at) {
    if (text[at] != '@' || !isAddressChar(text[at - 1])) continue;
    // The domain run after the "@": some "." in it with at least one
    // character before it (inside the run) and two letters or digits after.
    for (std::size_t dot = at + 2; dot < n && isAddressChar(text[dot - 1]); ++dot) {
      if (text[dot] == '.' && dot + 2 < n && isAlnum(text[dot + 1]) && isAlnum(text[dot + 2])) return true;
    }
  }
  return false;
}

}  // namespace screens
