/*
 * Keeps what follows the last slash or backslash, so "a/b.png" gives "b.png" and "a/" gives an
 * empty name.
 */
#include "screens/onboarding/local_file_name.hpp"

namespace screens {

std::string localFileName(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last == "." || last == "..") return {};
  return last;
}

}  // namespace screens
