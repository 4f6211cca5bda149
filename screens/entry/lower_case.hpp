#pragma once

#include <string>

namespace screens {

// E-mail addresses are sent and stored in lower case (ASCII letters only;
// other bytes stay as they are).
inline std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace screens
