#pragma once

#include <array>

namespace screens {

// The frames of the five stars of a rating from 0 to 5, left to right:
// floor(r) full stars, one half star for any fraction, the rest empty. A
// rating outside 0..5 (or not a number) is taken at the nearer end.
std::array<const char*, 5> starFrames(double rating);

}  // namespace screens
