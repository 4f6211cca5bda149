/*
 * The file holds the token and the seq split by a space, and anything that does not read back as
 * that pair counts as 0.
 */
#include "platform/relay/relay_cursor.hpp"

#include <fstream>

namespace relay {

std::uint64_t RelayCursor::kept(const std::string& token) const {
  std::uint64_t since = 0;
  if (std::ifstream in(file_); in) {
    std::string keptToken;
    if (in >> keptToken >> since && keptToken == token) return since;
  }
  return 0;
}

void RelayCursor::keep(const std::string& token, std::uint64_t since) const {
  if (std::ofstream out(file_, std::ios::trunc); out) {
    out << token << ' ' << since << '\n';
  }
}

}  // namespace relay
