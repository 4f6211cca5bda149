#pragma once

#include <string_view>

namespace screens {

// Whether the text holds, anywhere in it, an address of the form
// NAME "@" DOMAIN "." END: NAME and DOMAIN one or more of the letters, digits,
// ".", "%", "+" and "-"; END two letters or digits (more may follow, as may
// any other text). One linear pass, no backtracking.
bool containsEmailAddress(std::string_view text);

}  // namespace screens
